// Spawning the game for scenario tests.
#include "support/Runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

// Starts the game binary as a child process, collects its exit code and stderr, and handles the
// files the tests exchange with it. RunGame and RunningGame both launch through Spawn, which sends
// stderr to a file in a fresh folder. RunScenario builds on RunGame: it writes the script, runs
// the game and parses the dump left behind. The folders all come from TempDir and sit under one
// root, removed when the test program exits normally.
extern char** environ;

namespace kokoro::test {

namespace {
struct TempRoot {
    std::string path;
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kokoro-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempRoot() {
        // With an error_code a failed removal is ignored; a throw from this destructor would end
        // the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
TempRoot& Root() {
    static TempRoot r;
    return r;
}
}  // namespace

std::string TempDir() {
    static int n = 0;
    std::string d = Root().path + "/" + std::to_string(++n);
    std::filesystem::create_directories(d);
    return d;
}

namespace {
int Spawn(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> all = {KOKORO_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not change or go away before
    // posix_spawn has returned.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns an error number, not -1, so failure is turned into a pid no child can
    // have.
    return rc == 0 ? pid : -1;
}
}  // namespace

RunResult RunGame(const std::vector<std::string>& args) {
    std::string errFile = TempDir() + "/stderr.txt";
    RunResult r;
    pid_t pid = Spawn(args, errFile);
    if (pid < 0) {
        r.err = std::string("could not start ") + KOKORO_GAME_BINARY;
        return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by SIGKILL (9) gives 128 + 9 = 137, the way shells report it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadText(errFile);
    return r;
}

RunningGame::RunningGame(const std::vector<std::string>& args) : errFile_(TempDir() + "/stderr.txt") {
    pid_ = Spawn(args, errFile_);
}

RunningGame::~RunningGame() {
    // A negative exitCode_ means the child has not been reaped. Once it has, the system may give
    // its pid to another process, so it must not be signalled.
    if (pid_ > 0 && exitCode_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void RunningGame::Signal(int sig) const {
    if (pid_ > 0 && exitCode_ < 0) kill(pid_, sig);
}

int RunningGame::Wait(double seconds) {
    // A child can be reaped only once, so later calls repeat the stored code.
    if (pid_ <= 0 || exitCode_ >= 0) return exitCode_;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Checking before the deadline means even Wait(0)
        // notices a game that has ended.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string RunningGame::err() const { return ReadText(errFile_); }

std::string ReadText(const std::string& path) {
    // A file that cannot be opened reads as empty text, on which ReadJson's parse throws.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(ReadText(path)); }

std::vector<std::string> ReturningPlayer() {
    std::string dir = TempDir();
    WriteText(dir + "/settings.json", "{\"keys\": {\"Name\": {\"type\": \"string\", \"value\": \"Sakura\"}}}\n");
    return {"--data-dir", dir};
}

nlohmann::json RunScenario(const std::string& scene, const std::string& script, int frames,
                           const std::vector<std::string>& extra) {
    std::string dir = TempDir();
    WriteText(dir + "/script.txt", script);
    std::vector<std::string> args = {
        "--headless", "--scene",         scene, "--script", dir + "/script.txt", "--frames", std::to_string(frames),
        "--dump",     dir + "/dump.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // EXPECT_EQ lets the test go on, so a failed run returns an empty object instead of parsing a
    // dump that may not exist.
    if (r.exitCode != 0) return nlohmann::json::object();
    return ReadJson(dir + "/dump.json");
}

}  // namespace kokoro::test
