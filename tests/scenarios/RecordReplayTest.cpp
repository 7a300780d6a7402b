// A session played in a real window (under Xvfb, keys and the mouse sent to it with xdotool, as
// a player would) and recorded replays headless to the same dump, byte for byte; the recording
// reads back what was written, and one cut short by a crash still plays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/render/VirtualDisplay.h"
#include "scenarios/Dump.h"
#include "support/Runner.h"

extern char** environ;

using namespace kokoro::test;
using nlohmann::json;

namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& cwd = "") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Runs a tool to its end; its output, or nothing when it failed.
std::string Tool(const std::vector<std::string>& args) {
    std::string out = TempDir() + "/tool.txt";
    pid_t pid = Spawn(args, out);
    if (pid < 0) return "";
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadText(out) : "";
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The first line where two dumps part, with its number, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        bool ga = bool(std::getline(ia, la)), gb = bool(std::getline(ib, lb));
        if (!ga && !gb) return "none";
        if (la != lb || ga != gb) return "line " + std::to_string(n) + ": '" + la + "' against '" + lb + "'";
    }
}

bool HasXdotool() { return system("command -v xdotool >/dev/null 2>&1") == 0; }

TEST(RecordReplay, ASessionInARealWindowReplaysHeadlessToTheSameDump) {
    if (!HasXdotool()) GTEST_SKIP() << "xdotool is missing (tools/setup installs it)";
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;

    // A machine without a sound card says so in the session's log; the replay is always silent.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = TempDir();
    std::string rec = dir + "/session.rec";
    std::filesystem::create_directories(dir + "/data");
    pid_t game = Spawn({KOKORO_GAME_BINARY, "--windowed", "480x270", "--scene", "School", "--seed", "5", "--data-dir",
                        dir + "/data", "--record", rec},
                       dir + "/game.txt");
    ASSERT_GT(game, 0);
    std::string window;
    for (int i = 0; i < 200 && window.empty(); ++i) {
        Sleep(100);
        window = Tool({"xdotool", "search", "--name", "^Kokoro$"});
    }
    if (window.empty()) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        FAIL() << "the game's window never showed: " << ReadText(dir + "/game.txt");
    }
    window = window.substr(0, window.find('\n'));
    // Let the school settle, then play: walk forward, turn right, crouch, pause and resume,
    // drag the camera round.
    Sleep(800);
    Tool({"xdotool", "windowfocus", "--sync", window});
    Tool({"xdotool", "keydown", "w"});
    Sleep(700);
    Tool({"xdotool", "keydown", "d"});
    Sleep(300);
    Tool({"xdotool", "keyup", "d", "keyup", "w"});
    Tool({"xdotool", "key", "c"});
    Sleep(200);
    Tool({"xdotool", "key", "Escape"});
    Sleep(300);
    Tool({"xdotool", "key", "Escape"});
    Tool({"xdotool", "mousemove", "--window", window, "300", "200", "mousedown", "1", "mousemove", "--window", window,
          "360", "180", "mouseup", "1"});
    Sleep(400);
    // The player closes the game (SDL hears the signal as a quit).
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir + "/game.txt");

    std::string recording = ReadText(rec);
    for (const char* line : {"hold W", "release W", "hold D", "hold C", "hold Escape", "pointer down 0"})
        EXPECT_NE(recording.find(line), std::string::npos) << line << " missing from\n" << recording.substr(0, 2000);

    RunResult r = RunGame({"--headless", "--replay", rec, "--dump", dir + "/replay.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string windowed = ReadText(rec + ".dump.json"), replayed = ReadText(dir + "/replay.json");
    ASSERT_FALSE(windowed.empty());
    EXPECT_TRUE(windowed == replayed) << "the replay's dump differs from the session's: "
                                      << FirstDifference(windowed, replayed);

    // The input is what made the state: the same steps without it end elsewhere.
    std::string still;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("at ", 0) != 0) still += line + "\n";
    WriteText(dir + "/still.rec", still);
    ASSERT_EQ(RunGame({"--headless", "--replay", dir + "/still.rec", "--dump", dir + "/still.json"}).exitCode, 0);
    json moved = json::parse(replayed), stood = ReadJson(dir + "/still.json");
    EXPECT_EQ(moved["frame"], stood["frame"]);
    EXPECT_GT(Distance(Obj(moved, "Player")["position"], Obj(stood, "Player")["position"]), 0.5f);
}

// The format read back: header, steps, each input command; a file cut mid-line still plays, and
// bad lines are refused with their number.
TEST(RecordReplay, ARecordingReadsBackAndACutOneStillPlays) {
    std::string dir = TempDir();
    std::string head =
        "recording 1\nseed 9\nscene School\nscreen 640 360 window keep native 1920 1080\n"
        "store {\"Money\":{\"type\":\"int\",\"value\":55}}\n";
    std::string body;
    for (int f = 1; f <= 90; ++f) {
        body += "step " + std::to_string(f) + " 0.02\n";
        if (f == 10) body += "at frame 10 hold W\nat frame 10 stick look 0.25 0\nat frame 10 mouse 100 50\n";
        if (f == 60) body += "at frame 60 release W\nat frame 60 pad Y down\n";
        if (f == 61) body += "at frame 61 pad Y up\n";
    }
    WriteText(dir + "/whole.rec", head + body);
    // A crash in the middle of writing frame 91's line.
    WriteText(dir + "/cut.rec", head + body + "step 91 0.0");
    ASSERT_EQ(RunGame({"--headless", "--replay", dir + "/whole.rec", "--dump", dir + "/whole.json"}).exitCode, 0);
    RunResult cut = RunGame({"--headless", "--replay", dir + "/cut.rec", "--dump", dir + "/cut.json"});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    json whole = ReadJson(dir + "/whole.json");
    EXPECT_EQ(ReadText(dir + "/whole.json"), ReadText(dir + "/cut.json"));
    EXPECT_EQ(whole["frame"], 90);
    EXPECT_NEAR(whole["time"].get<double>(), 1.8, 1e-6);
    EXPECT_EQ(whole["screen"]["width"], 640);
    EXPECT_EQ(whole["screen"]["keepsWindow"], true);
    EXPECT_EQ(whole["store"]["Money"]["value"], 55);
    EXPECT_EQ(whole["statics"]["Money"]["_money"], 55);
    EXPECT_TRUE(Comp(whole, "Player", "PlayerController")["isCrouch"]) << "the pad's Y crouched";

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"seed 1\nscene School\n", "not a recording"},
        {"recording 2\nscene School\n", ":1: not a recording this game can play"},
        {"recording 1\nstep 1 0.1\n", "names no scene"},
        {"recording 1\nscene School\nstep 2 0.1\n", ":3: step 2 after step 0"},
        {"recording 1\nscene School\nstep 1 -1\n", ":3: '-1' is not a time step"},
        {"recording 1\nscene School\nstep 1 0.1\nat frame 1 pad Z down\n", ":4: unknown gamepad button 'Z'"},
        {"recording 1\nscene School\nstore {oops\n", ":3: the store line is not JSON"},
    };
    for (const Bad& b : bad) {
        WriteText(dir + "/bad.rec", b.text);
        RunResult r = RunGame({"--headless", "--replay", dir + "/bad.rec"});
        EXPECT_EQ(r.exitCode, 2) << b.text;
        EXPECT_NE(r.err.find(b.error), std::string::npos) << b.text << " gave " << r.err;
    }
    RunResult both = RunGame({"--headless", "--replay", dir + "/whole.rec", "--script", dir + "/whole.rec"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(RunGame({"--replay", dir + "/whole.rec"}).exitCode, 2);
    EXPECT_EQ(RunGame({"--headless", "--record", dir + "/x.rec"}).exitCode, 2);
}

}  // namespace

namespace {

// The number of steps a recording holds so far.
int Steps(const std::string& rec) {
    std::string text = ReadText(rec);
    int n = 0;
    for (size_t at = text.find("\nstep "); at != std::string::npos; at = text.find("\nstep ", at + 1)) ++n;
    return n;
}

bool WaitForSteps(const std::string& rec, int steps) {
    for (int i = 0; i < 300; ++i, Sleep(50))
        if (Steps(rec) >= steps) return true;
    return false;
}

// A windowed session on Xvfb recorded to DIR/session.rec and closed by the player after a while
// (`midway` runs half way through); then replayed headless from another folder. The replay's
// dump must be the session's, byte for byte. Returns the recording's text.
std::string RecordAndReplay(const std::string& dir, std::vector<std::string> args, const std::string& cwd,
                            const std::function<void(pid_t)>& midway = {}) {
    std::string rec = dir + "/session.rec";
    std::vector<std::string> all = {KOKORO_GAME_BINARY, "--windowed", "320x200", "--seed", "3", "--record", rec};
    all.insert(all.end(), args.begin(), args.end());
    pid_t game = Spawn(all, dir + "/game.txt", cwd);
    EXPECT_GT(game, 0);
    if (game <= 0) return "";
    bool ran = WaitForSteps(rec, 30);
    if (ran && midway) midway(game);
    ran = ran && WaitForSteps(rec, Steps(rec) + 30);
    kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(ran) << "the session never got going: " << ReadText(dir + "/game.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir + "/game.txt");
    RunResult r = RunGame({"--headless", "--replay", rec, "--dump", dir + "/replay.json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string session = ReadText(rec + ".dump.json"), replayed = ReadText(dir + "/replay.json");
    EXPECT_FALSE(session.empty());
    EXPECT_TRUE(session == replayed) << "the replay's dump differs from the session's: "
                                     << FirstDifference(session, replayed);
    return ReadText(rec);
}

struct Xvfb {
    VirtualDisplay display;
    std::string why;
    bool ok = false;
    Xvfb() {
        ok = display.Start(why);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

// The first start after a crash tells of the report on screen and in the log: so does its replay.
TEST(RecordReplay, TheFirstStartAfterACrashReplaysToTheSessionsDump) {
    Xvfb x;
    if (!x.ok) GTEST_SKIP() << x.why;
    std::string dir = TempDir(), data = dir + "/data";
    std::filesystem::create_directories(data);
    RunGame({"--headless", "--scene", "Sample", "--data-dir", data, "--frames", "5", "--crash-for-test", "abort"});
    std::string rec = RecordAndReplay(dir, {"--scene", "Sample", "--data-dir", data}, "");
    EXPECT_NE(rec.find("\nnotice The%20game%20closed%20unexpectedly"), std::string::npos) << rec.substr(0, 800);
    json session = ReadJson(dir + "/session.rec.dump.json");
    ASSERT_EQ(session["notices"].size(), 1u) << session["notices"];
}

// A settings file with bad entries (a text for "Money", an unknown control) is mended at the
// start, and says so in the log: the replay's log says the same.
TEST(RecordReplay, AStartWithBadSettingsEntriesReplaysToTheSessionsDump) {
    Xvfb x;
    if (!x.ok) GTEST_SKIP() << x.why;
    std::string dir = TempDir(), data = dir + "/data";
    std::filesystem::create_directories(data);
    WriteText(data + "/settings.json",
              R"({"keys": {"Money": {"type": "string", "value": "lots"},)"
              R"( "Controls": {"type": "string", "value": "Jump=J/A"}, "Name": {"type": "string", "value": "Hana"}}})");
    std::string rec = RecordAndReplay(dir, {"--scene", "Sample", "--data-dir", data}, "");
    EXPECT_NE(rec.find("\nlog warn "), std::string::npos) << rec.substr(0, 800);
    json session = ReadJson(dir + "/session.rec.dump.json");
    EXPECT_TRUE(Logged(session, "warn: controls: unknown action 'Jump'")) << session["log"];
    EXPECT_EQ(session["store"]["Name"]["value"], "Hana");
}

// A scene file in a folder with a space, named relative to the folder the session started in,
// replays from any other folder.
TEST(RecordReplay, ASceneFileWithASpaceNamedFromAnotherFolderReplays) {
    Xvfb x;
    if (!x.ok) GTEST_SKIP() << x.why;
    std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/my scenes");
    std::filesystem::create_directories(dir + "/play");
    std::filesystem::copy_file(std::string(KOKORO_ASSETS_DIR) + "/scenes/Sample.json", dir + "/my scenes/Sample.json");
    std::string rec =
        RecordAndReplay(dir, {"--scene", "../my scenes/Sample.json", "--data-dir", dir + "/data"}, dir + "/play");
    EXPECT_NE(rec.find("\nscene /"), std::string::npos) << "the scene by its absolute path: " << rec.substr(0, 400);
    EXPECT_EQ(ReadJson(dir + "/replay.json")["scene"], "Sample");
}

// A session that stalled (the laptop suspended, the game stopped in a debugger) records one long
// step; the engine clamps it, and so does the replay.
TEST(RecordReplay, ASessionThatStalledElevenSecondsReplays) {
    Xvfb x;
    if (!x.ok) GTEST_SKIP() << x.why;
    std::string dir = TempDir();
    std::string rec = RecordAndReplay(dir, {"--scene", "Sample", "--data-dir", dir + "/data"}, "", [](pid_t game) {
        kill(game, SIGSTOP);
        Sleep(11000);
        kill(game, SIGCONT);
    });
    double longest = 0;
    std::istringstream in(rec);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("step ", 0) == 0) longest = std::max(longest, std::stod(line.substr(line.rfind(' ') + 1)));
    EXPECT_GT(longest, 11.0) << "the stall is in the recording";
}

// A "bug report" is data: one that carries a script's commands is refused whole, and writes
// nothing, not even the files it names.
TEST(RecordReplay, ARecordingCarryingScriptCommandsIsRefusedAndWritesNothing) {
    std::string dir = TempDir();
    std::string head = "recording 1\nseed 1\nscene Sample\nstore {}\nstep 1 0.02\n";
    struct Case {
        std::string line, refusal;
    } cases[] = {
        {"at frame 1 dump " + dir + "/victim.txt", ":6: 'dump' is a script's command"},
        {"at frame 1 call @Clock:Blinker SetPeriod 2", ":6: 'call' is a script's command"},
        {"at frame 1 ads fail init", ":6: 'ads' is a script's command"},
    };
    WriteText(dir + "/victim.txt", "the player's own file\n");
    for (const Case& c : cases) {
        WriteText(dir + "/bug.rec", head + c.line + "\nstep 2 0.02\n");
        RunResult r = RunGame({"--headless", "--replay", dir + "/bug.rec", "--dump", dir + "/state.json"});
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/state.json"));
    }
    EXPECT_EQ(ReadText(dir + "/victim.txt"), "the player's own file\n");
    // Its store is the session's: it is never saved over a folder's own.
    RunResult r = RunGame({"--headless", "--replay", dir + "/bug.rec", "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--replay keeps to a folder of its own: not with --data-dir"), std::string::npos) << r.err;
}

}  // namespace
