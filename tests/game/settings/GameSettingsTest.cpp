// The game's settings table: every stored key keeps the type and default it always had, the
// stored numbers keep to the range their controls offer (a value outside it in the file is a bad
// entry: its reader stores the default, the log says so once, the file is kept aside, at each
// end and a step beyond), the table the scene tools read is the game's, and a setting shown by a
// SettingControl on the panel follows the store both ways.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/GameFixture.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingControl.h"
#include "game/settings/ShowFPS.h"
#include "platform/core/Log.h"
#include "platform/input/Bindings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"

using namespace kokoro;
using namespace kokoro::test;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What a stored file has always held: a player's settings.json reads the same after the table.
TEST(GameSettings, EveryKeyKeepsItsTypeAndDefault) {
    using T = SettingsStore::Type;
    struct Key {
        const char* key;
        T type;
        SettingsStore::Value byDefault;
        Keep keep;
    } keys[] = {
        {"Name", T::String, std::string("Sakura"), Keep::WrittenBack},
        {"Money", T::Int, 10, Keep::WrittenBack},
        {"Sound", T::Float, 1.f, Keep::WrittenBack},
        {"Music", T::Float, 0.6f, Keep::WrittenBack},
        {"FOV", T::Float, 40.f, Keep::WrittenBack},
        {"InvertX", T::Int, 0, Keep::WrittenBack},
        {"InvertY", T::Int, 1, Keep::WrittenBack},
        {"Shadows", T::Int, 1, Keep::WrittenBack},
        {"Resolution", T::Int, 4, Keep::WrittenBack},
        {"TutorialComplete", T::Int, 0, Keep::WhenSet},
        {"Mission", T::Int, 0, Keep::WrittenBack},
        {"MakeMission", T::Int, 0, Keep::WrittenBack},
        {"clothes", T::Int, 0, Keep::WhenSet},
        {"hairs", T::Int, 0, Keep::WhenSet},
        {"mask", T::Int, 0, Keep::WhenSet},
        {"Controls", T::String, std::string(), Keep::WhenSet},
        {"Window", T::String, std::string(), Keep::WhenSet},
        {"UiScale", T::Int, 100, Keep::WhenSet},
        {"ShowFPS", T::Int, 0, Keep::WrittenBack},
    };
    EXPECT_EQ(SettingBase::All().size(), std::size(keys)) << "a setting added: add it here too";
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        const SettingBase* s = SettingBase::Find(k.key);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->type(), k.type);
        EXPECT_EQ(s->defaultValue(), k.byDefault);
        EXPECT_EQ(s->keep(), k.keep);
    }
}

TEST(GameSettings, EveryStoredNumberKeepsTheRangeItsControlOffers) {
    const fs::path dir = fs::temp_directory_path() / ("kokoro-keys-" + std::to_string(getpid()));
    struct Range {
        const char* key;
        bool isFloat;
        double min, max, step;
    } ranges[] = {
        {"Sound", true, 0, 1, 0.001},
        {"Music", true, 0, 1, 0.001},
        {"FOV", true, settings.FOV.range()->min, settings.FOV.range()->max, 0.01},
        {"UiScale", false, 100, 200, 1},
    };
    EXPECT_EQ(settings.FOV.range()->min, 30);
    EXPECT_EQ(settings.FOV.range()->max, 70);
    SettingsStore::ForgetDeclarations();
    DeclareGameSettings();
    auto& s = SettingsStore::Instance();
    for (const Range& r : ranges) {
        for (auto [value, kept] : {std::pair{r.min - r.step, false},
                                   {r.min, true},
                                   {r.min + r.step, true},
                                   {r.max - r.step, true},
                                   {r.max, true},
                                   {r.max + r.step, false}}) {
            SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(value));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string file = (dir / "settings.json").string();
            nlohmann::json entry = {{"type", r.isFloat ? "float" : "int"}};
            if (r.isFloat) entry["value"] = value;
            else entry["value"] = int(value);
            const std::string text =
                nlohmann::json{{"keys", {{r.key, entry}, {"Name", {{"type", "string"}, {"value", "Hikari"}}}}}}.dump();
            std::ofstream(file) << text;
            Log::ClearGameLines();
            s.Clear();
            s.Open(file);
            EXPECT_EQ(SettingsStore::HasKey(r.key), kept);
            EXPECT_EQ(SettingsStore::GetString("Name"), "Hikari");
            EXPECT_EQ(s.setAsidePath().empty(), kept);
            int told = 0;
            for (const std::string& l : Log::dumpLines())
                told += l.find("'" + std::string(r.key) + "' is ") != std::string::npos;
            EXPECT_EQ(told, kept ? 0 : 1);
        }
    }
    s.Clear();
    fs::remove_all(dir);
}

// The frame-rate switch's key is declared like the others: a word under it is a bad entry,
// kept aside, and the readout starts hidden with 0 stored again.
TEST(GameSettings, AStoredFrameRateSwitchOfAnotherTypeIsABadEntry) {
    const fs::path dir = fs::temp_directory_path() / ("kokoro-fps-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "settings.json").string();
    std::ofstream(file) << R"({"keys": {"ShowFPS": {"type": "string", "value": "on"}}})";
    DeclareGameSettings();
    auto& s = SettingsStore::Instance();
    s.Clear();
    s.Open(file);
    EXPECT_FALSE(SettingsStore::HasKey("ShowFPS"));
    EXPECT_FALSE(s.setAsidePath().empty());
    EXPECT_EQ(settings.ShowFPS.Read(), 0);
    EXPECT_EQ(SettingsStore::GetInt("ShowFPS", -1), 0);
    s.Clear();
    fs::remove_all(dir);
}

// The scene tools build the panels from tools/scenes/settings.json: it must be the table the
// game has now. After changing a setting: build/default/kokoro --settings-table > that file.
TEST(GameSettings, TheSceneToolsReadTheGamesOwnTable) {
    const fs::path committed = fs::path(KOKORO_TESTS_DIR) / ".." / "tools" / "scenes" / "settings.json";
    EXPECT_EQ(ReadText(committed), SettingBase::TableJson())
        << committed << " is not the game's table: write it again with kokoro --settings-table";
}

// Every control the scenes put on a setting names one of the table, on a widget that can show it.
TEST(GameSettings, EveryControlInTheScenesNamesASettingOfTheTable) {
    int controls = 0;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& file) {
        if (j.is_object()) {
            if (j.value("type", "") == "SettingControl") {
                ++controls;
                EXPECT_NE(SettingBase::Find(j.value("setting", "")), nullptr) << file << ": " << j.dump();
            }
            for (auto& [k, v] : j.items()) walk(v, file);
        } else if (j.is_array()) {
            for (auto& v : j) walk(v, file);
        }
    };
    for (const char* folder : {"scenes", "prefabs"})
        for (auto& e : fs::directory_iterator(fs::path(KOKORO_ASSETS_DIR) / folder))
            if (e.path().extension() == ".json") walk(nlohmann::json::parse(ReadText(e.path())), e.path().string());
    EXPECT_GT(controls, 0);
}

class ControlTest : public GameFixture {
protected:
    template <class W>
    W& MakeWidget(const std::string& name) {
        auto& go = world->Make(name, &MakeCanvas());
        go.AddComponent<RectTransform>();
        return go.AddComponent<W>();
    }
    SettingControl& Control(const std::string& key, Widget& w) {
        auto& c = Point(key + "Control", {}).AddComponent<SettingControl>();
        c.setting = key;
        c._widget = &w;
        return c;
    }
    void TearDown() override {
        Canvas::SetInterfaceScale(1);
        GameFixture::TearDown();
    }
};

// A toggle and a dropdown show their setting from the start, its default for a value they do not
// offer (the store keeping that value), store what the player picks, and follow a change made
// elsewhere; the panel's other copy in the same scene follows too.
TEST_F(ControlTest, AWidgetShowsItsSettingStoresWhatIsPickedAndFollowsTheStore) {
    SettingsStore::SetInt("UiScale", 110);
    auto& drop = MakeWidget<Dropdown>("UiScale");
    drop.options = {"100 %", "125 %", "150 %", "200 %"};
    drop.value = 2;
    auto& toggle = MakeWidget<Toggle>("FPS");
    toggle.isOn = true;
    auto& readout = world->Make("Readout");
    auto& fps = Point("Fps", {}).AddComponent<ShowFPS>();
    fps._readout = &readout;
    Control("UiScale", drop);
    Control("ShowFPS", toggle);
    Step(1);
    EXPECT_EQ(drop.value, 0);
    EXPECT_EQ(SettingsStore::GetInt("UiScale"), 110) << "showing it stored nothing";
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(SettingsStore::GetInt("ShowFPS", -1), 0) << "written back, as its reader always did";
    EXPECT_FALSE(readout.activeSelf());

    drop.SetValue(3);
    EXPECT_EQ(SettingsStore::GetInt("UiScale"), 200);
    EXPECT_FLOAT_EQ(Canvas::interfaceScale(), 2.f);
    toggle.SetIsOn(true);
    EXPECT_EQ(SettingsStore::GetInt("ShowFPS"), 1);
    EXPECT_TRUE(readout.activeSelf());
    EXPECT_TRUE(fps.isShown);

    settings.UiScale.Set(125);
    SettingsStore::SetInt("ShowFPS", 0);
    EXPECT_EQ(drop.value, 1);
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(readout.activeSelf());
    EXPECT_FLOAT_EQ(Canvas::interfaceScale(), 1.25f);
}

// A slider shows a number setting and stores what it is moved to; a control whose widget cannot
// show its setting (or that names none) says so once and stays out of the way.
TEST_F(ControlTest, ASliderTakesANumberAndAWidgetThatCannotShowItsSettingIsLeftAlone) {
    SettingsStore::SetFloat("Music", 0.25f);
    auto& slider = MakeWidget<Slider>("Music");
    Control("Music", slider);
    auto& wrong = MakeWidget<Toggle>("Wrong");
    wrong.isOn = true;
    auto& bad = Control("Music", wrong);
    auto& lost = Control("Musik", slider);
    Log::ClearGameLines();
    Step(1);
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    slider.SetValue(0.75f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Music"), 0.75f);
    EXPECT_TRUE(wrong.isOn);
    EXPECT_FALSE(bad.enabled);
    EXPECT_FALSE(lost.enabled);
    int told = 0;
    for (const std::string& l : Log::dumpLines()) told += l.find("cannot show the setting") != std::string::npos;
    EXPECT_EQ(told, 2);
}

// The controls are the player's from the moment the store is read, and what the Controls page
// stores is not read back over the bindings in force.
TEST_F(ControlTest, StoredControlsTakeEffectAsTheStoreIsRead) {
    Bindings::ResetDefaults();
    KeyCode interact = Bindings::Key(Action::Interact);
    Bindings::BindKey(Action::Interact, KeyCode::G);
    const std::string g = Bindings::Serialize();
    Bindings::ResetDefaults();
    SettingsStore::SetString("Controls", g);
    EXPECT_EQ(Bindings::Key(Action::Interact), KeyCode::G);
    int version = Bindings::version();
    settings.Controls.Set(Bindings::Serialize());  // as the Controls page stores them
    EXPECT_EQ(Bindings::version(), version);
    SettingsStore::Instance().Clear();
    EXPECT_EQ(Bindings::Key(Action::Interact), interact);
}

}  // namespace
