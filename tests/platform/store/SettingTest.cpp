// A setting of the table: its reader's default, its range and choices, the store it lives in,
// and the signal it gives when what the store holds for it changes, however that happens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/Setting.h"
#include "platform/store/SettingsStore.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {

// A small table of its own: the store's tests know no game.
struct Table {
    Setting<float> volume{"Volume", 0.6f, Range{0, 1}};
    Setting<int> size{"Size", 100, Keep::WhenSet, Range{100, 200}, Choices<int>{{100, "Small"}, {150, "Large"}}};
    Setting<int> flag{"Flag", 1};
    Setting<std::string> word{"Word", "hello"};
    Setting<int> speed{"Speed", 1, Keep::NotStored, Choices<int>{{1, "Normal"}, {2, "Double"}}};
};

struct SettingTest : ::testing::Test {
    Table table;
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kokoro-setting-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        SettingsStore::ForgetDeclarations();
        SettingBase::DeclareAll();
        SettingsStore::Instance().Clear();
        Log::ClearGameLines();
    }
    void TearDown() override {
        SettingsStore::Instance().Clear();
        SettingsStore::ForgetDeclarations();
        fs::remove_all(dir);
    }
    // How many times `s` gives its signal while `f` runs.
    static int Told(SettingBase& s, const std::function<void()>& f) {
        int n = 0;
        int id = s.changed.Connect([&n] { ++n; });
        f();
        s.changed.Disconnect(id);
        return n;
    }
};

// The reader's pattern: the stored value, or the default, written back where the table says so.
TEST_F(SettingTest, AReaderGetsTheStoredValueOrTheDefaultWrittenBackWhereTheTableSaysSo) {
    EXPECT_FALSE(table.volume.Has());
    EXPECT_FLOAT_EQ(table.volume.Read(), 0.6f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Volume", -1), 0.6f) << "written back";
    EXPECT_EQ(table.size.Read(), 100);
    EXPECT_FALSE(SettingsStore::HasKey("Size")) << "kept only once set";
    EXPECT_EQ(table.speed.Read(), 1);
    EXPECT_FALSE(SettingsStore::HasKey("Speed")) << "never stored";
    table.speed.Set(2);
    EXPECT_EQ(table.speed.Stored(), 2);
    EXPECT_FALSE(SettingsStore::HasKey("Speed"));
    table.word.Set("bye");
    EXPECT_EQ(SettingsStore::GetString("Word"), "bye");
}

// The range holds at each end and a step beyond, declared with the store or not; a value that is
// not one of the choices is kept as it is but reads as the default where a control shows it.
TEST_F(SettingTest, ARangeHoldsAtItsEndsAndAValueNoChoiceOffersShowsAsTheDefault) {
    for (bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "declared" : "not declared");
        if (!declared) SettingsStore::ForgetDeclarations();
        for (auto [v, kept] :
             {std::pair{-0.001f, false}, {0.f, true}, {0.001f, true}, {0.999f, true}, {1.f, true}, {1.001f, false}}) {
            SettingsStore::SetFloat("Volume", v);
            EXPECT_EQ(table.volume.Has(), kept) << v;
            EXPECT_FLOAT_EQ(table.volume.Stored(), kept ? v : 0.6f) << v;
        }
        for (auto [v, has, current] : {std::tuple{99, false, 100},
                                       {100, true, 100},
                                       {101, true, 100},
                                       {150, true, 150},
                                       {199, true, 100},
                                       {200, true, 100},
                                       {201, false, 100}}) {
            SettingsStore::SetInt("Size", v);
            EXPECT_EQ(table.size.Has(), has) << v;
            EXPECT_EQ(table.size.Current(), current) << v;
            EXPECT_EQ(SettingsStore::Instance().values().count("Size"), 1u) << "what the file holds is left as it is";
        }
        SettingsStore::SetString("Flag", "yes");  // another type: absent, whatever the store was told
        EXPECT_FALSE(table.flag.Has());
        EXPECT_EQ(table.flag.Stored(), 1);
    }
}

// The signal is given once for each change of what the store holds, by whatever way it comes:
// the setting, the store's own setters (a recording played back), the file opened, the store
// cleared; writing the same value again, as some keys are every frame, gives none.
TEST_F(SettingTest, TheSignalIsGivenOnceForEachChangeHoweverItComes) {
    EXPECT_EQ(Told(table.flag, [&] { table.flag.Set(0); }), 1);
    EXPECT_EQ(Told(table.flag,
                   [&] {
                       for (int i = 0; i < 5; ++i) table.flag.Set(0);
                   }),
              0);
    EXPECT_EQ(Told(table.flag, [] { SettingsStore::SetInt("Flag", 3); }), 1);
    EXPECT_EQ(Told(table.volume, [] { SettingsStore::SetInt("Flag", 4); }), 0) << "another key";
    EXPECT_EQ(Told(table.volume, [] { SettingsStore::SetFloat("Volume", 2); }), 0) << "out of range: still absent";
    EXPECT_EQ(Told(table.speed, [&] { table.speed.Set(2); }), 1);

    const std::string file = (dir / "settings.json").string();
    SettingsStore::Instance().Open(file);  // a first run: nothing there
    SettingsStore::SetInt("Size", 150);
    ASSERT_TRUE(SettingsStore::Instance().Save());
    EXPECT_EQ(Told(table.size, [] { SettingsStore::Instance().Clear(); }), 1);
    EXPECT_EQ(table.size.Current(), 100);
    EXPECT_EQ(Told(table.size, [&] { SettingsStore::Instance().Open(file); }), 1) << "once, not cleared and read";
    EXPECT_EQ(table.size.Current(), 150);
    EXPECT_EQ(Told(table.flag, [&] { SettingsStore::Instance().Open(file); }), 0) << "the same value read again";
    // A bad entry in the file counts as absent from the moment it is read.
    std::ofstream(file) << R"({"keys": {"Size": {"type": "int", "value": 250}}})";
    EXPECT_EQ(Told(table.size, [&] { SettingsStore::Instance().Open(file); }), 1);
    EXPECT_FALSE(table.size.Has());
}

// A listener may leave, or make another change, while the signal is given.
TEST_F(SettingTest, AListenerMayLeaveOrChangeTheSettingWhileTheSignalIsGiven) {
    int second = 0, id = 0;
    id = table.flag.changed.Connect([&] { table.flag.changed.Disconnect(id); });
    int other = table.flag.changed.Connect([&] {
        ++second;
        if (table.flag.Stored() == 5) table.flag.Set(6);
    });
    table.flag.Set(5);
    EXPECT_EQ(table.flag.Stored(), 6);
    EXPECT_EQ(second, 2);  // for 5, then for 6
    table.flag.Set(7);
    EXPECT_EQ(second, 3);
    table.flag.changed.Disconnect(other);
}

// The table as the scene tools read it: every key with its type, default, range, choices and
// whether it is stored, by key; floats by their shortest digits.
TEST_F(SettingTest, TheTableListsEverySettingForTheSceneTools) {
    auto j = nlohmann::json::parse(SettingBase::TableJson());
    ASSERT_EQ(j["settings"].size(), SettingBase::All().size());
    std::map<std::string, nlohmann::json> by;
    for (auto& e : j["settings"]) by[e["key"]] = e;
    EXPECT_EQ(by["Volume"], nlohmann::json::parse(R"({"key": "Volume", "type": "float", "default": 0.6,
        "range": [0, 1], "stored": true, "writtenBack": true})"));
    EXPECT_EQ(by["Size"], nlohmann::json::parse(R"({"key": "Size", "type": "int", "default": 100,
        "range": [100, 200], "choices": [{"value": 100, "label": "Small"}, {"value": 150, "label": "Large"}],
        "stored": true, "writtenBack": false})"));
    EXPECT_EQ(by["Word"]["default"], "hello");
    EXPECT_EQ(by["Speed"]["stored"], false);
    EXPECT_EQ(SettingBase::Find("Flag"), &table.flag);
    EXPECT_EQ(SettingBase::Find("flag"), nullptr);  // keys are exact
}

}  // namespace
