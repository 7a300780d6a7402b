// Every failure told, end to end through the game binary: refused options and script lines,
// the seed, crash reports and the notice the next start gives, a save that cannot reach the disk.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <set>

#include "platform/core/ShownText.h"
#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

void ExpectRefused(const RunResult& r, const std::string& line, const std::string& what) {
    EXPECT_EQ(r.exitCode, 2) << what << ": " << r.err;
    EXPECT_NE(r.err.find(line), std::string::npos) << what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
}

TEST(Failures, BadOptionsAreRefusedWithOneLine) {
    std::string dir = TempDir();
    std::vector<std::string> sample = {"--headless", "--scene", "Sample"};
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    std::vector<Case> cases = {
        {{"--script", dir}, "is a folder, not a script"},
        {{"--dump", ""}, "--dump needs a file, not an empty word"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty word"},
        {{"--frames", " 5"}, "--frames: ' 5' is not a positive whole number"},
        {{"--frames", "5 "}, "--frames: '5 ' is not a positive whole number"},
        {{"--frames", "+5"}, "--frames: '+5' is not a positive whole number"},
        {{"--frames", "0x10"}, "--frames: '0x10' is not a positive whole number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", " 7"}, "--seed: ' 7' is not a whole number"},
        {{"--dt", "-0.01"}, "--dt: '-0.01' is not a step"},
        {{"--dt", " 0.01"}, "--dt: ' 0.01' is not a step"},
        {{"--dt", "0x1p-6"}, "--dt: '0x1p-6' is not a step"},
        {{"--frames", "5", "--frames", "6"}, "--frames is given twice"},
        {{"--seed", "1", "--seed", "1"}, "--seed is given twice"},
        {{"--verbose", "--verbose"}, "--verbose is given twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = sample;
        args.insert(args.end(), c.args.begin(), c.args.end());
        ExpectRefused(RunGame(args), c.line, c.args[0] + " " + c.args[1 % c.args.size()]);
    }
    // The numbers just inside what is accepted still run.
    RunResult ok = RunGame({"--headless", "--scene", "Sample", "--frames", "1", "--dt", "1", "--seed", "0"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
}

// Whatever outside text an error names (an option, a path, a scene file's name, a recording's
// word) reaches stderr escaped and cut: no terminal escape, no 40 KB line.
TEST(Failures, OutsideTextInAnErrorIsEscapedAndCut) {
    std::string dir = TempDir();
    const std::string esc = "\x1b]0;owned\x07", shown = "\\x1b]0;owned\\x07";
    const std::string huge = "\x1b[2J" + std::string(40000, 'z');
    const std::string hugeShown = "\\x1b[2J" + std::string(kokoro::kShownTextMost - 4, 'z') + "...";
    WriteText(dir + "/scene.json", R"({"objects": [{"name": "A", "components": [{"type": ")" +
                                       std::string("\\u001b[2J") + std::string(40000, 'z') + R"("}]}]})");
    WriteText(dir + "/bug.rec", "recording 1\nscene Sample\nstep 1 0.02\nat frame 1 hold " + huge + "\n");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--windowed", esc}, "--windowed: '" + shown + "' is not a size"},
        {{"--headless", "--frames", huge}, "--frames: '" + hugeShown + "' is not a positive whole number"},
        {{"--headless", "--bogus" + esc}, "unknown option '--bogus" + shown + "'"},
        {{"--headless", "--scene", "Sample", "--script", dir + "/" + esc}, "/" + shown + ": cannot be read"},
        {{"--headless", "--scene", "Sample", "--frames", "1", "--dump", dir + "/" + esc + "/d.json"},
         "/" + shown + "/d.json: cannot be written"},
        {{"--headless", "--replay", dir + "/" + esc}, "/" + shown + ": cannot be read"},
        {{"--headless", "--replay", dir + "/bug.rec"}, "bug.rec:4: unknown key '" + hugeShown + "'"},
        {{"--headless", "--scene", dir + "/scene.json"}, "A: components: unknown component type '" + hugeShown + "'"},
        {{"--headless", "--scene", huge}, ": no scene named '" + hugeShown + "'"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        RunResult r = RunGame(c.args);
        ExpectRefused(r, c.line, "case " + std::to_string(i));
        for (unsigned char ch : r.err) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << r.err.substr(0, 200);
        EXPECT_LT(r.err.size(), 600u) << r.err.substr(0, 200);
    }
}

// A script saved with Windows line ends and a byte-order mark plays as the same script.
TEST(Failures, AWindowsScriptPlaysAsTheSameScript) {
    const std::string plain = "at 0.2 hold D\nat 1.2 release D\nat frame 10 press E # take\nat frame 20 press E\n";
    std::string windows = "\xEF\xBB\xBF";
    for (char ch : plain) windows += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string a = TempDir(), b = TempDir();
    WriteText(a + "/s.txt", plain);
    WriteText(b + "/s.txt", windows);
    for (const std::string& dir : {a, b}) {
        auto r = RunGame({"--headless", "--scene", "Sample", "--script", dir + "/s.txt", "--frames", "90", "--dump",
                          dir + "/dump.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    json d = ReadJson(b + "/dump.json");
    EXPECT_EQ(d["objects"]["Player"]["components"]["Walker"]["presses"], 2);
    EXPECT_EQ(ReadText(a + "/dump.json"), ReadText(b + "/dump.json"));
}

TEST(Failures, BadScriptNumbersQuotesAndLongTextAreRefusedByLine) {
    struct Case {
        std::string script;
        std::string line;
    };
    const std::string most = "100000000";
    std::vector<Case> cases = {
        // 2^32 + 1 once wrapped round to frame 1.
        {"at frame 4294967297 press E\n", ":1: bad frame number '4294967297'"},
        {"at frame 100000001 press E\n", ":1: bad frame number '100000001'"},
        {"at frame -1 press E\n", ":1: bad frame number '-1'"},
        {"at frame 0x10 press E\n", ":1: bad frame number '0x10'"},
        {"at 100000000.5 press E\n", ":1: bad time '100000000.5'"},
        {"at 0x10 press E\n", ":1: bad time '0x10': hexadecimal"},
        {"at inf press E\n", ":1: bad time 'inf'"},
        {"at 1e400 press E\n", ":1: bad time '1e400'"},
        {"at 0.5 joystick 0x1 0\n", ":1: '0x1' is hexadecimal"},
        {"at 0.5 warp Player 1 0 nan\n", ":1: 'nan' is not a number"},
        {"at 0.5 call @Clock:Blinker SetPeriod 0x2\n", ":1: '0x2' is hexadecimal"},
        {"at 0.5 call @Clock:Blinker SetPeriod 99999999999\n", ":1: '99999999999' is too large a whole number"},
        {"\n\nat 0.5 set \"Props/Lamp 1\n", ":3: a quote is opened and never closed"},
        {"at 0.5 " + std::string(200, 'z') + "\n",
         ":1: unknown command '" + std::string(kokoro::kShownTextMost, 'z') + "...'"},
        {"at 0.5 jump\x01\x1b[2J\n", ":1: unknown command 'jump\\x01\\x1b[2J'"},
        {"at 0.5 pad h\x01\x1b[2J down\n", ":1: unknown gamepad button 'h\\x01\\x1b[2J'"},
    };
    for (const Case& c : cases) {
        std::string dir = TempDir();
        WriteText(dir + "/s.txt", c.script);
        ExpectRefused(RunGame({"--headless", "--scene", "Sample", "--script", dir + "/s.txt", "--frames", "30"}),
                      "s.txt" + c.line, c.script.substr(0, 40));
    }
    // The last frame and time a script may name are still read.
    std::string dir = TempDir();
    WriteText(dir + "/s.txt", "at frame " + most + " press E\nat " + most + " press E\nat 1e2 press E\n");
    RunResult r = RunGame({"--headless", "--scene", "Sample", "--script", dir + "/s.txt", "--frames", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The math class draws its problems from the engine's generator, which --seed starts: the same
// seed gives the same problem, other seeds other problems, and no seed a fixed one headless.
TEST(Failures, TheSeedDecidesTheMathClassProblems) {
    const std::string open = "at 0.3 warp Player @Spots/MathClass\nat 0.4 hold E\nat 0.5 release E\n";
    auto problem = [&](const std::vector<std::string>& seed) {
        json d = RunScenario("School", open, 45, seed);
        const json& cls = Comp(d, "School/Classroom2/MathClass", "ClassRoom");
        EXPECT_TRUE(cls["isClass"]);
        return cls["Result"].get<int>();
    };
    std::set<int> seen;
    for (const char* seed : {"1", "2", "3", "4"}) seen.insert(problem({"--seed", seed}));
    EXPECT_GT(seen.size(), 1u) << "four seeds, one problem: the seed is not reaching the draws";
    EXPECT_EQ(problem({"--seed", "3"}), problem({"--seed", "3"}));
    EXPECT_EQ(problem({}), problem({}));
}

// A crash leaves crash-<time>.txt in the data folder: why, the version, the scene, the stack and
// the last lines of the log. The next start tells of it once, in the log and in a notice.
TEST(Failures, ACrashLeavesAReportTheNextStartTellsOfOnce) {
    struct Case {
        const char* how;
        int signal;
        const char* reason;
    } cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"}, {"fpe", SIGFPE, "SIGFPE"},
        {"bus", SIGBUS, "SIGBUS"},    {"ill", SIGILL, "SIGILL"},     {"throw", SIGABRT, "uncaught exception: a crash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::string dir = TempDir();
        RunResult r = RunGame(
            {"--headless", "--scene", "Sample", "--data-dir", dir, "--frames", "10", "--crash-for-test", c.how});
        EXPECT_EQ(r.exitCode, 128 + c.signal) << r.err;
        std::vector<fs::path> reports;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("crash-", 0) == 0 && e.path().extension() == ".txt")
                reports.push_back(e.path());
        ASSERT_EQ(reports.size(), 1u);
        std::string report = ReadText(reports[0].string());
        EXPECT_NE(report.find(std::string("Kokoro crashed: ") + c.reason), std::string::npos) << report;
        EXPECT_NE(report.find("\nversion: "), std::string::npos) << report;
        EXPECT_NE(report.find("\nscene: Sample\n"), std::string::npos) << report;
        EXPECT_NE(report.find("\nstack:\n"), std::string::npos) << report;
        EXPECT_NE(report.find("kokoro("), std::string::npos) << "no frame of the game in the stack:\n" << report;
        EXPECT_NE(report.find("last lines of the log:\n"), std::string::npos) << report;
        EXPECT_NE(report.find("info scene Sample loaded\n"), std::string::npos) << report;
        EXPECT_NE(r.err.find(reports[0].string()), std::string::npos) << r.err;
        if (std::string(c.how) != "segv") continue;

        // The next start says where it is; the one after says nothing more.
        json told = RunScenario("Sample", "", 5, {"--data-dir", dir});
        ASSERT_EQ(told["notices"].size(), 1u);
        const std::string notice = told["notices"][0];
        EXPECT_EQ(notice, "The game closed unexpectedly last time; a report was kept in " + reports[0].string());
        EXPECT_TRUE(Logged(told, "warn: notice: " + notice));
        EXPECT_NE(ReadText(dir + "/kokoro.log").find(notice), std::string::npos);
        json after = RunScenario("Sample", "", 5, {"--data-dir", dir});
        EXPECT_TRUE(after["notices"].empty());
    }
}

// A full disk under the settings: the player hears of it once, in words, and the dump shows it;
// the run goes on.
TEST(Failures, AFullDiskIsToldToThePlayerOnce) {
    std::string dir = TempDir();
    // The school stores its keys as it starts; playing again reloads it, and a load saves.
    json d = RunScenario(
        "School", "at 0.5 call @DayManager:DayManager RestartScene\nat 1.0 call @DayManager:DayManager RestartScene\n",
        90, {"--data-dir", dir, "--full-disk-for-test"});
    ASSERT_EQ(d["notices"].size(), 1u) << d["log"];
    EXPECT_EQ(d["notices"][0], "Your settings cannot be saved: the disk is full");
    int errors = 0;
    for (const auto& l : d["log"]) errors += l.get<std::string>().rfind("error: settings store:", 0) == 0;
    EXPECT_EQ(errors, 1) << d["log"];
}

}  // namespace
