// The data folder is the game's: links planted in it (a --data-dir others can write) under the
// names the game writes are never written through. What they point to stays as it was, and the
// game's own files are written as files of their own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

TEST(DataFolder, LinksPlantedUnderTheGamesNamesAreNeverWrittenThrough) {
    std::string dir = TempDir(), elsewhere = TempDir();
    const std::string names[] = {"settings.json.tmp", "kokoro.log", "crash-untold"};
    for (const std::string& n : names) {
        WriteText(elsewhere + "/" + n, "someone else's " + n);
        fs::create_symlink(elsewhere + "/" + n, dir + "/" + n);
    }
    // A pipe under the log's name would have held the start for ever.
    fs::remove(dir + "/kokoro.log");
    ASSERT_EQ(mkfifo((dir + "/kokoro.log").c_str(), 0600), 0);

    json d = RunScenario("School", "at 0.5 call @DayManager:DayManager RestartScene\n", 60, {"--data-dir", dir});
    EXPECT_TRUE(d["notices"].empty()) << d["notices"];
    for (const std::string& n : names) EXPECT_EQ(ReadText(elsewhere + "/" + n), "someone else's " + n) << n;
    // The store was saved, as a file of its own.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/settings.json")));
    EXPECT_EQ(ReadJson(dir + "/settings.json")["keys"]["Money"]["value"], 10);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/settings.json.tmp")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/kokoro.log")));
    EXPECT_NE(ReadText(dir + "/kokoro.log").find("scene School loaded"), std::string::npos);

    // A crash writes its report and the marker the next start reads, neither through a link.
    fs::create_symlink(elsewhere + "/crash-untold", dir + "/crash-untold");
    RunResult r = RunGame({"--headless", "--scene", "Sample", "--data-dir", dir, "--frames", "3", "--crash-for-test", "segv"});
    EXPECT_EQ(r.exitCode, 128 + SIGSEGV) << r.err;
    EXPECT_EQ(ReadText(elsewhere + "/crash-untold"), "someone else's crash-untold");
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/crash-untold")));
    EXPECT_EQ(ReadText(dir + "/crash-untold").rfind(dir + "/crash-", 0), 0u);
}

}  // namespace
