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
    // Files that are wrong as a whole; a file with only some bad entries keeps the good ones
    // (below).
    const char* bad[] = {"{\"keys\": {\"Money\": {\"type\": \"int\", \"val", "[]", "{\"nokeys\": {}}",
                         "{\"keys\": [1, 2]}", ""};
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

TEST_F(StoreTest, BadEntriesAreDroppedOneByOneAndEveryGoodEntryIsKept) {
    using Value = SettingsStore::Value;
    const std::string good = R"("Name": {"type": "string", "value": "Hikari"}, "clothes": {"type": "int", "value": 2},)"
                             R"( "Sound": {"type": "float", "value": 0.25})";
    struct Case {
        const char* what;
        std::string entry;  // one more entry beside the good ones
        bool kept;
        Value value;  // what it reads as when kept
    } cases[] = {
        {"an int at the top of its range", R"("Money": {"type": "int", "value": 2147483647})", true, 2147483647},
        {"an int just above its range", R"("Money": {"type": "int", "value": 2147483648})", false, 0},
        {"an int at the bottom of its range", R"("Money": {"type": "int", "value": -2147483648})", true, INT32_MIN},
        {"an int just below its range", R"("Money": {"type": "int", "value": -2147483649})", false, 0},
        {"a huge unsigned int", R"("Money": {"type": "int", "value": 18446744073709551615})", false, 0},
        {"a fraction where an int belongs", R"("Money": {"type": "int", "value": 10.5})", false, 0},
        {"text where an int belongs", R"("Money": {"type": "int", "value": "ten"})", false, 0},
        {"a float the type can hold", R"("FOV": {"type": "float", "value": 3.4e38})", true, 3.4e38f},
        {"a float beyond what the type holds", R"("FOV": {"type": "float", "value": 3.5e38})", false, 0},
        {"a whole number as a float", R"("FOV": {"type": "float", "value": 40})", true, 40.f},
        {"text where a float belongs", R"("FOV": {"type": "float", "value": "wide"})", false, 0},
        {"a number where a string belongs", R"("Nick": {"type": "string", "value": 5})", false, 0},
        {"an unknown type", R"("InvertY": {"type": "bool", "value": true})", false, 0},
        {"no value", R"("InvertY": {"type": "int"})", false, 0},
        {"no type", R"("InvertY": {"value": 1})", false, 0},
        {"a bare value", R"("InvertY": 1)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string text = "{\"keys\": {" + good + ", " + c.entry + "}}";
        std::ofstream(file) << text;
        const std::string key = c.entry.substr(1, c.entry.find('"', 1) - 1);
        auto& s = SettingsStore::Instance();
        s.Clear();
        s.Open(file);

        // The player keeps her name, outfit and volume whatever the other entry holds.
        EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
        EXPECT_EQ(SettingsStore::GetInt("clothes", -1), 2);
        EXPECT_EQ(SettingsStore::GetFloat("Sound", -1), 0.25f);
        EXPECT_EQ(SettingsStore::HasKey(key), c.kept);
        if (c.kept) {
            EXPECT_EQ(s.values().at(key), c.value);
            EXPECT_TRUE(s.setAsidePath().empty());
            EXPECT_EQ(Read(file), text) << "a good file is left as it is";
            continue;
        }
        EXPECT_EQ(s.values().size(), 3u);
        ASSERT_FALSE(s.setAsidePath().empty());
        EXPECT_EQ(Read(s.setAsidePath()), text) << "the player's file is kept aside as it was";

        // The good entries are back under the name at once, without the bad one.
        s.Clear();
        s.Open(file);
        EXPECT_TRUE(s.setAsidePath().empty());
        EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
        EXPECT_FALSE(SettingsStore::HasKey(key));
        // Absent, so its reader writes the default back, and the next start reads it.
        SettingsStore::SetInt(key, 7);
        ASSERT_TRUE(s.Save());
        s.Clear();
        s.Open(file);
        EXPECT_EQ(SettingsStore::GetInt(key), 7);
        EXPECT_EQ(SettingsStore::GetInt("clothes"), 2);
    }
}

TEST_F(StoreTest, EachBadOpeningKeepsItsOwnCopyAside) {
    auto& s = SettingsStore::Instance();
    for (int n = 1; n <= 2; ++n) {
        const std::string text = R"({"keys": {"Money": {"type": "int", "value": "x)" + std::to_string(n) +
                                 R"("}, "Name": {"type": "string", "value": "Sakura"}}})";
        std::ofstream(file) << text;
        s.Clear();
        s.Open(file);
        EXPECT_EQ(s.setAsidePath(), file + ".corrupt-" + std::to_string(n));
        EXPECT_EQ(Read(s.setAsidePath()), text);
        EXPECT_EQ(SettingsStore::GetString("Name"), "Sakura");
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
