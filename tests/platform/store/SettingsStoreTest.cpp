// The settings store: typed keys, the file on disk, and what survives a crash or a bad file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {
struct StoreTest : ::testing::Test {
    fs::path dir;
    std::string file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kokoro-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.json").string();
        SettingsStore::Instance().Clear();
        SettingsStore::Instance().saveDelay = 0.5;
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const std::string& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(StoreTest, RoundTripWithTypesAndWrongTypeReadsAsAbsent) {
    auto& s = SettingsStore::Instance();
    s.Open(file);
    EXPECT_FALSE(SettingsStore::HasKey("Money"));
    SettingsStore::SetInt("Money", 10);
    SettingsStore::SetFloat("Music", 0.6f);
    SettingsStore::SetString("Name", "Sakura \"the\" ¥");
    SettingsStore::SetInt("clothes", -3);
    ASSERT_TRUE(s.Save());

    s.Clear();
    s.Open(file);
    EXPECT_EQ(SettingsStore::GetInt("Money"), 10);
    EXPECT_EQ(SettingsStore::GetFloat("Music"), 0.6f);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Sakura \"the\" ¥");
    EXPECT_EQ(SettingsStore::GetInt("clothes"), -3);
    // Asked for with the wrong type, a key is not there: the default comes back.
    EXPECT_EQ(SettingsStore::GetInt("Music", 99), 99);
    EXPECT_EQ(SettingsStore::GetString("Money", "d"), "d");
    EXPECT_FALSE(SettingsStore::HasKey("money"));  // keys are exact, case included
}

TEST_F(StoreTest, RepeatedWritesDoNotTouchTheDiskUntilTheDelay) {
    auto& s = SettingsStore::Instance();
    s.Open(file);
    s.saveDelay = 3600;  // nothing is due during the test
    for (int i = 0; i < 10000; ++i) {
        SettingsStore::SetString("Name", "Sakura");
        SettingsStore::SetInt("Mission", i % 3);
    }
    s.EndFrame();
    EXPECT_FALSE(fs::exists(file));
    s.saveDelay = 0;
    s.EndFrame();
    EXPECT_TRUE(fs::exists(file));
    auto written = fs::last_write_time(file);
    SettingsStore::SetString("Name", "Sakura");  // same value: not a change
    s.EndFrame();
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(StoreTest, CorruptOrTruncatedFileIsKeptAsideAndTheGameStartsEmpty) {
    const char* bad[] = {"{\"keys\": {\"Money\": {\"type\": \"int\", \"val", "[]", "{\"keys\": {\"Money\": 10}}",
                         "{\"keys\": {\"Money\": {\"type\": \"int\", \"value\": \"ten\"}}}", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file) << text;
        auto& s = SettingsStore::Instance();
        s.Open(file);
        EXPECT_TRUE(s.values().empty());
        ASSERT_FALSE(s.setAsidePath().empty());
        EXPECT_EQ(Read(s.setAsidePath()), text);  // the player's file is kept as it was
        EXPECT_FALSE(fs::exists(file));
        SettingsStore::SetInt("Money", 10);
        EXPECT_TRUE(s.Save());
        s.Open(file);
        EXPECT_EQ(SettingsStore::GetInt("Money"), 10);
    }
}

TEST_F(StoreTest, AWriterKilledMidSaveLeavesTheOldOrTheNewFile) {
    // Each save writes a large value whose every character is the generation number, so a torn
    // file would show either bad JSON or mixed characters.
    auto& s = SettingsStore::Instance();
    s.Open(file);
    SettingsStore::SetString("Blob", std::string(200000, 'a'));
    ASSERT_TRUE(s.Save());
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int gen = 0;; ++gen) {
                SettingsStore::SetString("Blob", std::string(200000, char('a' + gen % 26)));
                SettingsStore::Instance().Save();
            }
        }
        usleep(useconds_t(2000 + round * 1500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        s.Clear();
        s.Open(file);
        ASSERT_TRUE(s.setAsidePath().empty()) << "round " << round << ": the file was torn";
        std::string blob = SettingsStore::GetString("Blob");
        ASSERT_EQ(blob.size(), 200000u);
        EXPECT_EQ(blob.find_first_not_of(blob[0]), std::string::npos);
    }
}
}  // namespace
