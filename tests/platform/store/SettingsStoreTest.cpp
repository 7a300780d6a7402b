// The settings store: typed keys, the file on disk, and what survives a crash or a bad file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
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
        SettingsStore::ForgetDeclarations();
        Log::ClearGameLines();
        Notice::Clear();
    }
    void TearDown() override {
        SettingsStore::ForgetDeclarations();
        fs::remove_all(dir);
    }
    static int Logged(const std::string& part) {
        int n = 0;
        for (const std::string& l : Log::dumpLines()) n += l.find(part) != std::string::npos;
        return n;
    }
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
    const char* bad[] = {"{\"keys\": {\"Money\": {\"type\": \"int\", \"val",
                         "[]",
                         "{\"nokeys\": {}}",
                         "{\"keys\": [1, 2]}",
                         "",
                         "{\"keys\": {\"Money\": {\"type\": \"int\", \"value\": 1}}, }",
                         "{\"keys\": {\"Money\": {\"type\": \"string\", \"value\": \"ten}}}"};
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
        // Tokens no JSON reader takes cost their own entry, as any other bad entry does.
        {"a number beyond any range", R"("FOV": {"type": "float", "value": 1e400})", false, 0},
        {"an int beyond any range", R"("Money": {"type": "int", "value": -1e400})", false, 0},
        {"a lone surrogate in text", R"("Nick": {"type": "string", "value": "Sa\ud800kura"})", false, 0},
        {"a lone surrogate in a key", R"("\udc00": {"type": "int", "value": 1})", false, 0},
        {"an escape JSON does not have", R"("Nick": {"type": "string", "value": "\x41"})", false, 0},
        {"a raw tab inside text", "\"Nick\": {\"type\": \"string\", \"value\": \"a\tb\"}", false, 0},
        {"a word JSON does not have", R"("InvertY": {"type": "int", "value": tru})", false, 0},
        {"a value nested deep", "\"Deep\": " + std::string(5000, '[') + std::string(5000, ']'), false, 0},
        {"a surrogate pair is one character", R"("Nick": {"type": "string", "value": "\ud83c\udf38"})", true,
         std::string("\xF0\x9F\x8C\xB8")},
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

// A bad entry's key is named in the warning as outside text: a terminal escape in it reaches the
// log (and so stderr) escaped, and a 40,000-character key makes a line of a few hundred.
TEST_F(StoreTest, ABadEntrysKeyIsQuotedInTheWarningNotEchoed) {
    const std::string escape = "\u001b]0;owned\u0007", longKey(40000, 'k');
    std::ofstream(file) << "{\"keys\": {\"Name\": {\"type\": \"string\", \"value\": \"Hikari\"}, \"" << escape
                        << "\": {\"type\": \"int\"}, \"" << longKey << "\": {\"type\": \"int\"}}}";
    SettingsStore::Instance().Open(file);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
    ASSERT_EQ(Logged("settings store"), 1);
    for (const std::string& l : Log::dumpLines()) {
        if (l.find("settings store") == std::string::npos) continue;
        EXPECT_EQ(l.find('\x1b'), std::string::npos) << "the escape reaches the log raw";
        EXPECT_EQ(l.find('\x07'), std::string::npos);
        EXPECT_NE(l.find("\\x1b]0;owned\\x07"), std::string::npos) << l;
        EXPECT_LT(l.size(), 1000u) << "the long key is cut";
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

// The game declares its keys: a value of another type, or out of its range, is not the player's
// setting but something else, so it reads as absent and its reader stores the default again.
TEST_F(StoreTest, AnEntryOfAnotherTypeThanItsKeyDeclaresReadsAsAbsent) {
    using T = SettingsStore::Type;
    struct Case {
        const char* what;
        std::string entry;
        bool kept;
    } cases[] = {
        {"an int key stored as an int", R"("Money": {"type": "int", "value": 10})", true},
        {"an int key stored as text", R"("Money": {"type": "string", "value": "ten"})", false},
        {"an int key stored as a float", R"("Money": {"type": "float", "value": 10})", false},
        {"a float key stored as an int", R"("Sound": {"type": "int", "value": 1})", false},
        {"a string key stored as an int", R"("Name": {"type": "int", "value": 5})", false},
        {"a volume at the top of its range", R"("Sound": {"type": "float", "value": 1})", true},
        {"a volume just above its range", R"("Sound": {"type": "float", "value": 1.001})", false},
        {"a volume at the bottom of its range", R"("Sound": {"type": "float", "value": 0})", true},
        {"a volume just below its range", R"("Sound": {"type": "float", "value": -0.001})", false},
        {"an undeclared key keeps the type its file gives it", R"("Nick": {"type": "float", "value": 3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        SettingsStore::ForgetDeclarations();
        Log::ClearGameLines();
        SettingsStore::DeclareKey("Money", T::Int);
        SettingsStore::DeclareKey("Name", T::String);
        SettingsStore::DeclareKey("Sound", T::Float, 0, 1);
        SettingsStore::DeclareKey("clothes", T::Int);
        const std::string text = R"({"keys": {"clothes": {"type": "int", "value": 2}, )" + c.entry + "}}";
        std::ofstream(file) << text;
        const std::string key = c.entry.substr(1, c.entry.find('"', 1) - 1);
        auto& s = SettingsStore::Instance();
        s.Clear();
        s.Open(file);
        EXPECT_EQ(SettingsStore::HasKey(key), c.kept);
        EXPECT_EQ(SettingsStore::GetInt("clothes"), 2);
        if (c.kept) {
            EXPECT_TRUE(s.setAsidePath().empty());
            continue;
        }
        EXPECT_EQ(SettingsStore::GetInt(key, -7), -7);
        EXPECT_EQ(SettingsStore::GetString(key, "d"), "d");
        ASSERT_FALSE(s.setAsidePath().empty());
        EXPECT_EQ(Read(s.setAsidePath()), text);
        EXPECT_EQ(Logged("'" + key + "' is "), 1);
    }
}

TEST_F(StoreTest, AValueSetBeforeItsKeyWasDeclaredIsCheckedOnEveryRead) {
    auto& s = SettingsStore::Instance();
    s.Open(file);
    SettingsStore::SetString("Money", "ten");
    EXPECT_TRUE(SettingsStore::HasKey("Money"));
    SettingsStore::DeclareKey("Money", SettingsStore::Type::Int);
    EXPECT_FALSE(SettingsStore::HasKey("Money"));
    EXPECT_EQ(SettingsStore::GetInt("Money", 10), 10);
    SettingsStore::SetInt("Money", 10);  // the reader's default, written back
    EXPECT_TRUE(SettingsStore::HasKey("Money"));
}

// Only a regular file of a sane size is read: a pipe would hang the start, a link to a device
// would be read without end. Each is kept aside, and the game starts from defaults.
TEST_F(StoreTest, OnlyASmallRegularFileIsRead) {
    const std::string entry = R"({"keys": {"Money": {"type": "int", "value": 10}})";
    auto padded = [&](size_t size) { return entry + std::string(size - entry.size() - 2, ' ') + "}\n"; };
    struct Case {
        const char* what;
        std::function<void()> make;
        bool read;
    } cases[] = {
        {"a file of exactly the limit", [&] { std::ofstream(file) << padded(SettingsStore::kMaxFileBytes); }, true},
        {"a file one byte over the limit", [&] { std::ofstream(file) << padded(SettingsStore::kMaxFileBytes + 1); },
         false},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, false},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }, false},
        {"a folder", [&] { fs::create_directory(file); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        auto& s = SettingsStore::Instance();
        s.Clear();
        s.Open(file);
        EXPECT_EQ(SettingsStore::HasKey("Money"), c.read);
        EXPECT_EQ(s.setAsidePath().empty(), c.read);
        if (c.read) continue;
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));  // kept aside, not left to be read again
        SettingsStore::SetInt("Money", 10);
        EXPECT_TRUE(s.Save());
        s.Open(file);
        EXPECT_EQ(SettingsStore::GetInt("Money"), 10);
    }
}

TEST_F(StoreTest, AtMostFiveCorruptCopiesAreKeptAndTheOldestGoes) {
    auto& s = SettingsStore::Instance();
    for (int n = 1; n <= 7; ++n) {
        std::ofstream(file) << "not a store " << n;
        s.Clear();
        s.Open(file);
        EXPECT_EQ(s.setAsidePath(), file + ".corrupt-" + std::to_string(n));
        int copies = 0;
        for (auto& e : fs::directory_iterator(dir))
            copies += e.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(copies, std::min(n, SettingsStore::kKeptCorruptCopies)) << "after bad opening " << n;
    }
    // The five newest stay, each as it was.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(fs::exists(file + ".corrupt-" + std::to_string(n)), n >= 3) << n;
    EXPECT_EQ(Read(file + ".corrupt-7"), "not a store 7");
}

// A full disk: the save is tried again after one second, then two, ... and the log and the
// player hear of it once, not every frame.
TEST_F(StoreTest, AFailedSaveWaitsLongerEachTimeAndIsToldOnce) {
    auto& s = SettingsStore::Instance();
    s.Open(file);
    s.saveDelay = 0;
    const std::string tmp = file + ".tmp";
    // Every write fails as on a full disk; a file left under the temp name shows whether a save
    // was tried (each try clears it away).
    AtomicFile::FailWritesForTest(ENOSPC);
    struct Room {
        ~Room() { AtomicFile::FailWritesForTest(0); }
    } room;
    auto diskFull = [&] { std::ofstream(tmp) << "left"; };
    diskFull();
    SettingsStore::SetInt("Money", 10);
    s.EndFrame();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Logged("error: settings store: cannot write"), 1);
    ASSERT_EQ(Notice::All().size(), 1u);
    EXPECT_EQ(Notice::All()[0], "Your settings cannot be saved: the disk is full");

    // Frames go on; nothing is tried until a second has passed.
    diskFull();
    auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (since() < SettingsStore::kRetryFirst - 0.1) {
        s.EndFrame();
        usleep(5000);
    }
    EXPECT_TRUE(fs::exists(tmp)) << "a save was tried before its wait was over";
    while (since() < SettingsStore::kRetryFirst + 0.1) {
        s.EndFrame();
        usleep(5000);
    }
    EXPECT_FALSE(fs::exists(tmp)) << "no save was tried once its wait was over";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Logged("error: settings store:"), 1) << "the same cause is logged once";
    EXPECT_EQ(Notice::All().size(), 1u);

    // Room again: the next save (on a scene load or at exit) writes.
    AtomicFile::FailWritesForTest(0);
    ASSERT_TRUE(s.Save());
    s.Clear();
    s.Open(file);
    EXPECT_EQ(SettingsStore::GetInt("Money"), 10);
}

TEST_F(StoreTest, ThePlayerIsToldWhyHerSettingsCannotBeSavedInWords) {
    struct Case {
        int cause;
        const char* words;
    } cases[] = {
        {ENOSPC, "Your settings cannot be saved: the disk is full"},
        {EDQUOT, "Your settings cannot be saved: the disk is full"},
        {EROFS, "Your settings cannot be saved: the data folder is read-only"},
        {EACCES, "Your settings cannot be saved: the data folder may not be written"},
        {EPERM, "Your settings cannot be saved: the data folder may not be written"},
        {EINVAL, ""},  // ours to fix, not hers: logged only
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsStore::SaveFailureWords(c.cause), c.words) << c.cause;
}

// A bad file that cannot be moved aside is never written over: the save waits. Here the name
// leaves room for the temp file's ".tmp" but not for ".corrupt-1".
TEST_F(StoreTest, ABadFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::string text =
        R"({"keys": {"Money": {"type": "int", "value": "x"}, "Name": {"type": "string", "value": "Hikari"}}})";
    file = (dir / (std::string(243, 's') + ".json")).string();
    std::ofstream(file) << text;
    ASSERT_EQ(Read(file), text);
    auto& s = SettingsStore::Instance();
    s.Open(file);
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");  // the good entries are still read
    SettingsStore::SetInt("Money", 10);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Read(file), text) << "the player's file was written over before it was kept aside";
    EXPECT_EQ(Logged("is not written over"), 1);
}
// What the store writes, it reads: a value that would take the file past what the next start
// reads is not kept (the player is told once), and the rest is kept and saved.
TEST_F(StoreTest, TheFileNeverGrowsPastWhatTheNextStartReads) {
    auto& s = SettingsStore::Instance();
    s.Open(file);
    SettingsStore::SetInt("Money", 55);
    SettingsStore::SetString("Name", "");
    // The name that makes the file exactly as large as it may be.
    const size_t fits = SettingsStore::kMaxFileBytes - s.fileBytes();
    struct Case {
        const char* what;
        size_t length;
        bool kept;
    } cases[] = {
        {"a byte under the limit", fits - 1, true},
        {"at the limit", fits, true},
        {"a byte over the limit", fits + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notice::Clear();
        Log::ClearGameLines();
        fs::remove(file);
        s.Clear();
        s.Open(file);
        SettingsStore::SetInt("Money", 55);
        SettingsStore::SetString("Name", "Sakura");
        const std::string name(c.length, 'n');
        for (int frame = 0; frame < 3; ++frame) SettingsStore::SetString("Name", name);  // Name writes every frame
        EXPECT_TRUE(SettingsStore::GetString("Name") == (c.kept ? name : "Sakura"));
        ASSERT_EQ(Notice::All().size(), c.kept ? 0u : 1u);
        if (!c.kept) {
            EXPECT_EQ(Notice::All()[0], SettingsStore::kTooLargeWords);
        }
        EXPECT_EQ(Logged("'Name' is not kept"), c.kept ? 0 : 1);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(fs::file_size(file), s.fileBytes());
        EXPECT_LE(fs::file_size(file), SettingsStore::kMaxFileBytes);

        s.Clear();
        s.Open(file);
        EXPECT_TRUE(s.setAsidePath().empty()) << "the store could not read what it wrote";
        EXPECT_TRUE(SettingsStore::GetString("Name") == (c.kept ? name : "Sakura"));
        EXPECT_EQ(SettingsStore::GetInt("Money"), 55);
    }
}

// A file of the largest size read, written compact by something else, is written back within
// it: the game's own keys are kept first, and what does not fit costs only itself.
TEST_F(StoreTest, ACompactFileAtTheLimitIsWrittenBackWithinIt) {
    SettingsStore::DeclareKey("Name", SettingsStore::Type::String);
    SettingsStore::DeclareKey("Money", SettingsStore::Type::Int);
    SettingsStore::DeclareKey("Mission", SettingsStore::Type::Int);
    std::string text = R"({"keys":{)";
    for (int i = 0; text.size() < SettingsStore::kMaxFileBytes - 200; ++i)
        text += "\"x" + std::to_string(i) + R"(":{"type":"int","value":1},)";
    text += R"("Name":{"type":"string","value":"Hikari"},"Money":{"type":"int","value":55},)"
            R"("Mission":{"type":"int","value":2}})";
    text += std::string(SettingsStore::kMaxFileBytes - text.size() - 1, ' ') + "}";
    ASSERT_EQ(text.size(), SettingsStore::kMaxFileBytes);
    std::ofstream(file) << text;

    auto& s = SettingsStore::Instance();
    s.Open(file);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
    EXPECT_EQ(SettingsStore::GetInt("Money"), 55);
    EXPECT_EQ(SettingsStore::GetInt("Mission"), 2);
    ASSERT_FALSE(s.setAsidePath().empty()) << "entries were dropped: the original is kept aside";
    EXPECT_EQ(Read(s.setAsidePath()), text);
    EXPECT_EQ(Logged("does not fit in"), 1) << "one warning names them";
    EXPECT_LE(fs::file_size(file), SettingsStore::kMaxFileBytes);

    s.Clear();
    s.Open(file);
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
    EXPECT_EQ(SettingsStore::GetInt("Money"), 55);
}

// Text that is not UTF-8 is written as something every reader takes.
TEST_F(StoreTest, TextThatIsNotUtf8IsWrittenSoThatItReadsBack) {
    struct Case {
        const char* what;
        std::string stored, read;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"a lone surrogate in CESU form", "a\xED\xA0\x80z", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"an overlong slash", "a\xC0\xAFz", "a\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"past the last code point", "a\xF4\x90\x80\x80z",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"cut short at the end", "a\xF0\x9F\x8C", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"control characters", std::string("a\x01\x1f\n\t\"\\z", 9), std::string("a\x01\x1f\n\t\"\\z", 9)},
        {"every plane", "\xC3\xA9\xE3\x81\x95\xF0\x9F\x8C\xB8\xF4\x8F\xBF\xBF", "\xC3\xA9\xE3\x81\x95\xF0\x9F\x8C\xB8\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = SettingsStore::Instance();
        s.Clear();
        s.Open(file);
        SettingsStore::SetString("Name", c.stored);
        SettingsStore::SetString(c.stored, "as a key");
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(fs::file_size(file), s.fileBytes());
        s.Clear();
        s.Open(file);
        EXPECT_TRUE(s.setAsidePath().empty());
        EXPECT_EQ(SettingsStore::GetString("Name"), c.read);
        EXPECT_EQ(SettingsStore::GetString(c.read), "as a key");
        fs::remove(file);
    }
}
}  // namespace
