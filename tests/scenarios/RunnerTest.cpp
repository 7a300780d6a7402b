// The headless runner end to end on the sample scene: scripts, dumps, determinism, refusals.
#include <gtest/gtest.h>

#include "support/Runner.h"

using namespace kokoro::test;

namespace {
// Played by two of the tests below. Times in seconds and frame numbers mix freely, and the lines
// need not stand in time order: at 60 frames a second the presses at frames 10 and 20 come at
// about 0.17 s and 0.33 s, long before the release written above them.
const char* kWalk = R"(# walk right, press E twice, turn the top the other way
at 0.2 hold D
at 1.2 release D
at frame 10 press E
at frame 20 press E
at 1.0 call @Props/Top:Spinner Reverse
at 1.5 call @Clock:Blinker SetPeriod 10
)";

TEST(Runner, PlaysAScriptAndDumpsTheScene) {
    auto d = RunScenario("Sample", kWalk, 120);
    // Stops here when the run gave no scene: indexing a missing key would only yield nulls, and
    // reading a number from one throws.
    ASSERT_TRUE(d.contains("objects"));
    EXPECT_EQ(d["frame"], 120);
    // Exact, not near: 120 frames of 1/60 s. The position check further down leaves 0.06 for the
    // frame on which a key takes effect, since one frame of walking is 3 / 60 = 0.05 units.
    EXPECT_EQ(d["time"], 2.0);
    EXPECT_EQ(d["scene"], "Sample");
    auto& player = d["objects"]["Player"];
    EXPECT_EQ(player["components"]["Walker"]["presses"], 2);
    // Held D from 0.2 s to 1.2 s at 3 units a second.
    EXPECT_NEAR(player["position"][0].get<double>(), 3.0, 0.06);
    EXPECT_EQ(player["layer"], "Player");
    EXPECT_EQ(d["objects"]["Props/Top"]["components"]["Spinner"]["degreesPerSecond"], -45.0);
    // Blinks at 0.5, 1.0 and 1.5 s (that wait began before the change), then every 10 s.
    EXPECT_EQ(d["objects"]["Clock"]["components"]["Blinker"]["blinks"], 3);
    EXPECT_EQ(d["statics"]["Blinker"]["totalBlinks"], 3);
    // The whole array is compared, so order and count matter: both presses are over by 0.34 s,
    // ahead of the first blink at 0.5 s, and a stray line would fail the test.
    EXPECT_EQ(d["log"], nlohmann::json::array({"Take", "Take", "Blink", "Blink", "Blink"}));
    EXPECT_EQ(d["objects"]["Props/Lamp"]["active"], false);
}

TEST(Runner, WarpFaceAndMidRunDumps) {
    std::string dir = TempDir();
    // Two commands share the time 0.5 and must run in the order written: the angle checked at the
    // end is measured from where the warp put the player, so facing first would turn it from the
    // wrong spot.
    auto d = RunScenario("Sample",
                         "at 0.5 warp Player @Props/Top 0 0 -1\n"
                         "at 0.5 face Player @Props/Lamp\n"
                         "at frame 40 dump " +
                             dir + "/mid.json\n",
                         60);
    auto mid = ReadJson(dir + "/mid.json");
    EXPECT_EQ(mid["frame"], 39);  // written at the start of frame 40
    auto p = d["objects"]["Player"]["position"];
    EXPECT_NEAR(p[0].get<double>(), 2, 1e-4);
    EXPECT_NEAR(p[2].get<double>(), 1, 1e-4);
    // The angle is kept between 0 and 360: atan2(-4, -1) is -104.036 degrees, and adding 360 gives
    // 255.964.
    EXPECT_NEAR(d["objects"]["Player"]["rotation"][1].get<double>(), 255.964, 0.01);  // toward the lamp: atan2(-4, -1)
}

TEST(Runner, SameSeedAndScriptGiveTheSameDumpByteForByte) {
    std::string a = TempDir(), b = TempDir();
    WriteText(a + "/s.txt", kWalk);
    // Both runs read the one script in the first folder, so only the dump's path differs. 150
    // frames last 2.5 s, which takes in the last command at 1.5 s.
    for (const std::string& dir : {a, b}) {
        auto r = RunGame({"--headless", "--scene", "Sample", "--script", a + "/s.txt", "--frames", "150", "--seed", "9",
                          "--dump", dir + "/dump.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // Compared as text rather than parsed, so a change in key order or in how a number is printed
    // also fails.
    EXPECT_EQ(ReadText(a + "/dump.json"), ReadText(b + "/dump.json"));
}

TEST(Runner, BadInputExitsTwoWithOneClearLine) {
    std::string dir = TempDir();
    WriteText(dir + "/bad.txt", "at 1.0 hold E\nat 2.0 jump\n");
    // Well formed, so it passes the reading of the script and is refused only when the call looks
    // for its object.
    WriteText(dir + "/late.txt", "at 0.1 call @Nobody:Spinner Reverse\n");
    WriteText(dir + "/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "speed": 1}]}]})");
    // Headless runs hear nothing, but a misspelt sound is refused all the same.
    WriteText(dir + "/hush.json",
              R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "Kil"}]}]})");
    // The expected text is searched for anywhere in the error output. An entry that ends in a
    // newline also pins the end of the message; the others leave the rest of it open.
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Some entries fix which complaint wins: a script given without --headless or --screenshot is
    // refused for the options, although the same file also has a bad second line.
    std::vector<Case> cases = {
        {{"--frobnicate"}, "kokoro: unknown option '--frobnicate' (see --help)\n"},
        {{"--windowed", "big"}, "kokoro: --windowed: 'big' is not a size like 1280x720\n"},
        {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
        {{"--headless", "--scene", dir + "/broken.json"}, "broken.json: A: Spinner.speed: unknown field\n"},
        {{"--headless", "--scene", dir + "/hush.json"}, "hush.json: A: AudioSource.clip: no sound 'Kil' ("},
        {{"--headless", "--scene", "Sample", "--script", dir + "/bad.txt"}, "bad.txt:2: unknown command 'jump'\n"},
        {{"--headless", "--scene", "Sample", "--script", dir + "/late.txt"}, "late.txt:1: no object 'Nobody'"},
        {{"--headless", "--scene", "../../etc/passwd"}, "is not a scene name"},
        {{"--scene", "Sample", "--script", dir + "/bad.txt"}, "--script goes with --headless or --screenshot\n"},
        {{"--screenshot", dir + "/x.png", "--dump", dir + "/d.json"}, "--dump goes with --headless\n"},
        {{"--settings-table", "--headless"}, "--settings-table goes alone\n"},
        {{"--version", "--headless"}, "--version goes alone\n"},
        {{"--headless", "--scene", "Sample", "--sound-for-test"}, "--sound-for-test goes with --screenshot\n"},
        // A screenshot's script is read before any window opens.
        {{"--screenshot", dir + "/x.png", "--script", dir + "/bad.txt"}, "bad.txt:2: unknown command 'jump'\n"},
    };
    for (const Case& c : cases) {
        RunResult r = RunGame(c.args);
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        // Exactly one newline means the refusal is a single line, with no usage text or second
        // error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Every kind of bad line, read before the run or met while it plays, is refused by its number.
TEST(Runner, ABadScriptLineIsNamedByItsNumber) {
    // The expected text starts at the colon after the file name: ":3: 'up' is not a number" is
    // looked for as "s.txt:3: 'up' is not a number". Comments and blank lines count towards the
    // number.
    struct Case {
        std::string script;
        std::string line;
    };
    std::vector<Case> cases = {
        {"hold E\n", ":1: expected 'at TIME COMMAND' or 'at frame N COMMAND'"},
        {"at soon press E\n", ":1: bad time 'soon'"},
        {"at frame 1.5 press E\n", ":1: bad frame number"},
        {"at 1.0 hold Jump\n", ":1: unknown key 'Jump'"},
        {"# a comment\n\nat 1.0 joystick 0 up\n", ":3: 'up' is not a number"},
        {"at 0.5 warp Player @Props/Top 0 1\n", ":1: usage: warp OBJECT @TARGET [DX DY DZ]"},
        {"at 0.5 warp Player 1 2\n", ":1: usage: warp OBJECT X Y Z"},
        {"at 0.5 warp Player 1 2 z\n", ":1: 'z' is not a number"},
        {"at 0.5 face Player Props/Top\n", ":1: face takes a target '@Path'"},
        {"at 0.5 call Clock:Blinker SetPeriod 2\n", ":1: call takes '@Path:Type'"},
        {"at 0.5 click\n", ":1: usage: click PATH"},
        {"at 0.5 set Props/Lamp\n", ":1: usage: set PATH VALUE"},
        {"at 0.5 dump\n", ":1: usage: dump FILE"},
        {"at 0.5 focus away\n", ":1: focus takes 'in' or 'out'"},
        {"at 0.5 focus\n", ":1: usage: focus in|out"},
        {"at 0 ads fail video\n", ":1: unknown ad request 'video'"},
        {"at 0 ads break init\n", ":1: ads takes 'fail' or 'serve'"},
        {"at 0 ads fail\n", ":1: usage: ads fail|serve init|load|show|banner"},
        // Met while playing: the typed call still finds its object, type, operation and argument.
        {"at 0.1 hold E\nat 0.2 call @Clock:Blinker Nope\n", ":2: Blinker has no operation 'Nope'"},
        {"at 0.1 call @Clock:Blinker SetPeriod\n", ":1: Blinker.SetPeriod takes 1 argument(s)"},
        {"at 0.1 call @Clock:Spinner Reverse\n", ":1: 'Clock' has no Spinner"},
        {"at 0.1 warp Player @Nowhere\n", ":1: no object 'Nowhere'"},
    };
    for (const Case& c : cases) {
        std::string dir = TempDir();
        WriteText(dir + "/s.txt", c.script);
        // 30 frames are half a second, enough to reach the commands at 0.1 s and 0.2 s that fail
        // while playing. The bad lines set at 1.0 s lie past the end, so they can only be refused
        // by reading the script before the run.
        RunResult r = RunGame({"--headless", "--scene", "Sample", "--script", dir + "/s.txt", "--frames", "30"});
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find("s.txt" + c.line), std::string::npos) << c.script << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
}  // namespace

namespace {
TEST(Runner, ErrorsMetAtPlayTimeReachTheDumpsLogMarkedApartFromTheGamesLines) {
    // A game manager whose scene left its references empty: a setup error, logged once, while
    // the game's own "Take" lines still read as they are.
    std::string dir = TempDir();
    WriteText(dir + "/Unwired.json",
              R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
                              {"name": "Player", "components": [{"type": "Walker"}]}]})");
    auto d = RunScenario(dir + "/Unwired.json", "at frame 10 press E\n", 60);
    ASSERT_TRUE(d.contains("log")) << d;
    // The manager's Update meets its empty reference before the press at frame 10, so the warning
    // comes first. Comparing the whole array also proves it is not repeated over the 60 frames.
    EXPECT_EQ(d["log"], nlohmann::json::array({"warn: missing reference in GameManager (Update)", "Take"})) << d["log"];
}
}  // namespace
