// Ending the game from outside, end to end through the game binary: SIGTERM and SIGINT end it
// through its frame loop, a stuck loop is cut off a second later or at once on a second signal,
// and a windowed game whose display goes away saves and ends instead of hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/render/VirtualDisplay.h"
#include "support/Runner.h"

extern char** environ;

using namespace kokoro::test;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// True once the game's log holds `line`; the log is written line by line as the game runs.
bool WaitForLog(const std::string& dir, const std::string& line, double seconds) {
    auto start = Clock::now();
    for (;;) {
        if (ReadText(dir + "/kokoro.log").find(line) != std::string::npos) return true;
        if (SecondsSince(start) >= seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CrashReportIn(const std::string& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("crash-", 0) == 0) return true;
    return false;
}

// An X server of the test's own, which the test can take away from under the game.
class OwnDisplay {
public:
    bool Start(std::string& why) { return SpawnXvfb("640x480x24", pid_, name_, why); }
    const std::string& name() const { return name_; }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~OwnDisplay() { Stop(); }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A game that is asked once ends as Quit ends it: the frame loop stops and the way out is the
// usual one (exit code 0, the store saved), well within the second after which it is cut off.
TEST(Quitting, ASignalEndsAHeadlessGameThroughItsFrameLoop) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        std::string dir = TempDir();
        RunningGame game({"--headless", "--scene", "Sample", "--frames", "100000000", "--data-dir", dir});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(WaitForLog(dir, "scene Sample loaded", 30));
        auto asked = Clock::now();
        game.Signal(sig);
        int code = game.Wait(5);
        double took = SecondsSince(asked);
        EXPECT_EQ(code, 0) << game.err();
        EXPECT_LT(took, 1.0);
        EXPECT_TRUE(WaitForLog(dir, sig == SIGTERM ? "quitting on SIGTERM" : "quitting on SIGINT", 0));
        EXPECT_FALSE(CrashReportIn(dir));
    }
}

// A frame that never ends cannot hear the first signal: the game is cut off one second after
// it (still running just before, gone just after), or at once by a second signal.
TEST(Quitting, AStuckGameEndsASecondAfterTheSignalOrAtOnceOnASecond) {
    std::string dir = TempDir();
    {
        RunningGame game({"--headless", "--scene", "Sample", "--data-dir", dir, "--crash-for-test", "hang"});
        ASSERT_TRUE(WaitForLog(dir, "scene Sample loaded", 30));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the frame that hangs
        auto asked = Clock::now();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(0.85), -1) << "ended before its second was up";
        int code = game.Wait(2);
        double took = SecondsSince(asked);
        EXPECT_EQ(code, 128 + SIGTERM) << game.err();
        EXPECT_LT(took, 1.25);
        EXPECT_NE(game.err().find("kokoro: the game did not answer being asked to quit; ending at once"),
                  std::string::npos)
            << game.err();
    }
    std::string twice = TempDir();
    {
        RunningGame game({"--headless", "--scene", "Sample", "--data-dir", twice, "--crash-for-test", "hang"});
        ASSERT_TRUE(WaitForLog(twice, "scene Sample loaded", 30));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        game.Signal(SIGINT);
        EXPECT_EQ(game.Wait(0.2), -1) << "one signal ended a stuck game before its second was up";
        auto again = Clock::now();
        game.Signal(SIGINT);
        int code = game.Wait(2);
        EXPECT_LT(SecondsSince(again), 0.25);
        EXPECT_EQ(code, 128 + SIGINT) << game.err();
        EXPECT_NE(game.err().find("kokoro: asked to quit twice; ending at once"), std::string::npos) << game.err();
    }
    EXPECT_FALSE(CrashReportIn(dir));
    EXPECT_FALSE(CrashReportIn(twice));
}

// In a window: a signal ends the game through its loop; an X server that dies under it ends it
// too (exit code 1, one line), the settings file kept, no crash and no hang.
TEST(Quitting, AWindowedGameEndsOnASignalAndWhenItsDisplayGoes) {
    OwnDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << "no display server: " << why;
    const char* had = std::getenv("DISPLAY");
    std::string before = had ? had : "";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::vector<std::string> windowed = {"--windowed", "160x120", "--scene", "MainMenu", "--data-dir"};

    std::string dir = TempDir();
    {
        std::vector<std::string> args = windowed;
        args.push_back(dir);
        RunningGame game(args);
        ASSERT_TRUE(WaitForLog(dir, "scene MainMenu loaded", 60)) << game.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a few frames drawn
        auto asked = Clock::now();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(5), 0) << game.err();
        EXPECT_LT(SecondsSince(asked), 1.0);
    }

    std::string lost = TempDir();
    {
        std::vector<std::string> args = windowed;
        args.push_back(lost);
        RunningGame game(args);
        ASSERT_TRUE(WaitForLog(lost, "scene MainMenu loaded", 60)) << game.err();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto gone = Clock::now();
        display.Stop();
        int code = game.Wait(10);
        EXPECT_EQ(code, 1) << game.err();
        EXPECT_LT(SecondsSince(gone), 1.0);
        EXPECT_NE(game.err().find("kokoro: the display was lost; the game ended"), std::string::npos) << game.err();
        EXPECT_TRUE(WaitForLog(lost, "warn window: the display was lost; ending the game", 0));
        EXPECT_NO_THROW(ReadJson(lost + "/settings.json"));
        EXPECT_FALSE(CrashReportIn(lost));
    }
    if (before.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", before.c_str(), 1);
}

}  // namespace
