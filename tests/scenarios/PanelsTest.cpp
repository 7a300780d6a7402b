// The panels a player opens, on the real scenes: in every window shape and at every interface
// size, each panel's controls lie on the screen, clear of the menu's banner and of each other;
// Escape steps back one panel a press; the mouse reaches the buttons where they are drawn, and
// nothing behind an open panel answers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const std::string kSettings = "Canvas/Settings/Panel";
const std::string kControls = "Canvas/Controls/Panel";
const std::string kCard = "Canvas/Pause/Panel/Card/";

// On screen: the object and every object above it active.
bool Shown(const json& d, const std::string& path) {
    for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
        std::string prefix = path.substr(0, end);
        if (!d["objects"].contains(prefix) || !d["objects"][prefix]["active"].get<bool>()) return false;
        if (end == std::string::npos) return true;
    }
}

struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const {
        return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f;
    }
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
};
Box BoxOf(const json& d, const std::string& path) {
    const json& rt = Comp(d, path, "RectTransform");
    return {rt["screenMin"][0].get<float>(), rt["screenMin"][1].get<float>(), rt["screenMax"][0].get<float>(),
            rt["screenMax"][1].get<float>()};
}
bool IsControl(const json& o) {
    for (const char* type : {"Button", "Slider", "Toggle", "Dropdown", "InputField"})
        if (o["components"].contains(type)) return true;
    return false;
}

// Every control the player can see (the ads' own aside) lies on the screen and off the banner;
// the controls of the open view (every object under one of `views`) keep apart.
void ExpectControlsPlaced(const json& d, const std::vector<std::string>& views, const std::string& what) {
    float w = d["screen"]["width"].get<float>(), h = d["screen"]["height"].get<float>();
    bool banner = d["objects"].contains("HouseBanner/Strip");
    Box strip = banner ? BoxOf(d, "HouseBanner/Strip") : Box{0, 0, 0, 0};
    std::vector<std::pair<std::string, Box>> inView;
    for (const auto& [path, o] : d["objects"].items()) {
        if (path.rfind("House", 0) == 0 || !IsControl(o) || !Shown(d, path)) continue;
        Box b = BoxOf(d, path);
        EXPECT_TRUE(b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= w + 0.5f && b.y1 <= h + 0.5f)
            << what << ": " << path << " reaches off the screen";
        if (banner) {
            EXPECT_FALSE(b.Meets(strip)) << what << ": " << path << " is under the banner";
        }
        for (const std::string& v : views)
            if (path.rfind(v, 0) == 0) inView.push_back({path, b});
    }
    EXPECT_FALSE(inView.empty()) << what << ": nothing of the view is shown";
    for (size_t i = 0; i < inView.size(); ++i)
        for (size_t j = i + 1; j < inView.size(); ++j)
            EXPECT_FALSE(inView[i].second.Meets(inView[j].second))
                << what << ": " << inView[i].first << " over " << inView[j].first;
}

struct Window {
    const char* size;
    bool phone;
};
const Window kShapes[] = {
    {"1024x768", false},  {"1280x720", false},  {"1920x1080", false}, {"1280x800", false}, {"1440x900", false},
    {"1680x1050", false}, {"2560x1080", false}, {"800x480", false},   {"1080x2340", true}, {"720x1280", true},
};
const float kUiSizes[] = {1, 1.25f, 1.5f, 2};

std::vector<std::string> WindowArgs(const Window& w) {
    std::vector<std::string> args = {"--windowed", w.size};
    if (w.phone) args.push_back("--mobile");
    return args;
}

// The main menu in every shape, at each interface size chosen on its own settings panel: the
// settings, the Controls page opened from them, the menu itself, the credits and the name entry.
TEST(Panels, TheMainMenusPanelsLieOnTheScreenAndClearOfTheBannerInEveryShapeAndSize) {
    for (const Window& win : kShapes) {
        SCOPED_TRACE(win.size);
        std::string dir = TempDir();
        std::string s = AtFrame(10, "press Escape");  // the house card
        for (int i = 0; i < 4; ++i) {
            int f = 20 + 20 * i;
            std::string tag = std::to_string(i);
            s += AtFrame(f, "click Canvas/SettingsButton") +
                 AtFrame(f + 1, "set Canvas/Settings/Panel/Card/UiScale " + tag) +
                 AtFrame(f + 2, "dump " + dir + "/settings" + tag + ".json") +
                 AtFrame(f + 3, "click Canvas/Settings/Panel/Card/Controls") +
                 AtFrame(f + 4, "dump " + dir + "/controls" + tag + ".json") + AtFrame(f + 5, "press Escape") +
                 AtFrame(f + 7, "press Escape") + AtFrame(f + 9, "dump " + dir + "/menu" + tag + ".json") +
                 AtFrame(f + 10, "click Canvas/Menu/Credits") +
                 AtFrame(f + 11, "dump " + dir + "/credits" + tag + ".json") + AtFrame(f + 12, "press Escape") +
                 AtFrame(f + 14, "click Canvas/Menu/Name") + AtFrame(f + 15, "dump " + dir + "/name" + tag + ".json") +
                 AtFrame(f + 16, "press Escape");
        }
        json end = RunScenario("MainMenu", s, 105, WindowArgs(win));
        EXPECT_FALSE(Shown(end, "Canvas/NamePanel"));
        for (int i = 0; i < 4; ++i) {
            std::string tag = std::to_string(i), size = " at " + std::to_string(int(kUiSizes[i] * 100)) + " %";
            struct View {
                const char* file;
                std::vector<std::string> views;
            } views[] = {{"settings", {kSettings}},
                         {"controls", {kControls}},
                         {"menu", {"Canvas/Menu", "Canvas/SettingsButton"}},
                         {"credits", {"Canvas/Credits"}},
                         {"name", {"Canvas/NamePanel"}}};
            for (const View& v : views) {
                json d = ReadJson(dir + "/" + v.file + tag + ".json");
                EXPECT_FLOAT_EQ(d["screen"]["uiScale"].get<float>(), kUiSizes[i]);
                ASSERT_TRUE(d["objects"].contains("HouseBanner/Strip")) << "no banner to stay clear of";
                EXPECT_FALSE(d["objects"].contains("HouseAd")) << "Escape left the house card up";
                // Each Escape before went back one panel: only this view is open.
                EXPECT_EQ(Shown(d, kSettings), v.file == std::string("settings") || v.file == std::string("controls"));
                EXPECT_EQ(Shown(d, kControls), v.file == std::string("controls"));
                EXPECT_EQ(Shown(d, "Canvas/Credits"), v.file == std::string("credits"));
                EXPECT_EQ(Shown(d, "Canvas/NamePanel"), v.file == std::string("name"));
                ExpectControlsPlaced(d, v.views, v.file + size);
            }
        }
    }
}

// The pause menu's card, its settings and the Controls page, in the school and in the town, in
// the shapes where they are tightest, at every interface size.
TEST(Panels, ThePauseMenusPanelsLieOnTheScreenInEveryShapeAndSize) {
    struct Case {
        const char* scene;
        Window win;
    } cases[] = {{"School", {"1280x720", false}}, {"School", {"1280x800", false}}, {"School", {"2560x1080", false}},
                 {"School", {"1080x2340", true}}, {"City", {"800x480", false}},    {"City", {"720x1280", true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.win.size);
        std::string dir = TempDir();
        std::string s;
        for (int i = 0; i < 4; ++i) {
            int f = 5 + 15 * i;
            std::string tag = std::to_string(i);
            s += AtFrame(f, "press Escape") + AtFrame(f + 1, "click " + kCard + "Settings") +
                 AtFrame(f + 2, "set Canvas/Settings/Panel/Card/UiScale " + tag) +
                 AtFrame(f + 3, "dump " + dir + "/settings" + tag + ".json") +
                 AtFrame(f + 4, "click Canvas/Settings/Panel/Card/Controls") +
                 AtFrame(f + 5, "dump " + dir + "/controls" + tag + ".json") + AtFrame(f + 6, "press Escape") +
                 AtFrame(f + 8, "press Escape") + AtFrame(f + 10, "dump " + dir + "/pause" + tag + ".json") +
                 AtFrame(f + 11, "press Escape");
        }
        json end = RunScenario(c.scene, s, 70, WindowArgs(c.win));
        EXPECT_FALSE(Comp(end, "Canvas/Pause", "PauseMenu")["isPaused"]);
        for (int i = 0; i < 4; ++i) {
            std::string tag = std::to_string(i), size = " at " + std::to_string(int(kUiSizes[i] * 100)) + " %";
            for (const char* v : {"settings", "controls", "pause"}) {
                json d = ReadJson(dir + "/" + v + tag + ".json");
                EXPECT_FLOAT_EQ(d["screen"]["uiScale"].get<float>(), kUiSizes[i]);
                std::string view = v == std::string("settings")   ? kSettings
                                   : v == std::string("controls") ? kControls
                                                                  : "Canvas/Pause/Panel";
                EXPECT_TRUE(Comp(d, "Canvas/Pause", "PauseMenu")["isPaused"]) << v;
                ExpectControlsPlaced(d, {view}, v + size);
            }
        }
    }
}

// Escape on the main menu (of a player who has played before): it closes the house card, then the Controls page back to the
// settings, the settings, the credits and the name entry (a name typed and not entered is not
// kept), each with one press; with nothing open it changes nothing.
TEST(Panels, EscapeClosesEveryMainMenuPanelOneLevelAPress) {
    std::string dir = TempDir();
    auto dump = [&](int f, const std::string& name) { return AtFrame(f, "dump " + dir + "/" + name + ".json"); };
    std::string s = dump(9, "card") + AtFrame(10, "press Escape") + dump(12, "closed") +
                    AtFrame(14, "click Canvas/SettingsButton") +
                    AtFrame(15, "click Canvas/Settings/Panel/Card/Controls") + AtFrame(16, "press Escape") +
                    dump(18, "settings") + AtFrame(20, "press Escape") + dump(22, "menu") +
                    AtFrame(24, "click Canvas/Menu/Credits") + AtFrame(26, "press Escape") + dump(28, "credits") +
                    AtFrame(30, "click Canvas/Menu/Name") + AtFrame(31, "type Canvas/NamePanel/Input Yui") +
                    AtFrame(32, "press Escape") + dump(34, "name") + AtFrame(36, "press Escape");
    json end = RunScenario("MainMenu", s, 40, ReturningPlayer());  // the card shows once she has played

    EXPECT_TRUE(ReadJson(dir + "/card.json")["objects"].contains("HouseAd"));
    EXPECT_FALSE(ReadJson(dir + "/closed.json")["objects"].contains("HouseAd"));
    json settings = ReadJson(dir + "/settings.json");
    EXPECT_FALSE(Shown(settings, kControls));
    EXPECT_TRUE(Shown(settings, kSettings));
    json menu = ReadJson(dir + "/menu.json");
    EXPECT_FALSE(Shown(menu, kSettings));
    EXPECT_TRUE(Shown(menu, "Canvas/Menu"));
    EXPECT_FALSE(Shown(ReadJson(dir + "/credits.json"), "Canvas/Credits"));
    json name = ReadJson(dir + "/name.json");
    EXPECT_FALSE(Shown(name, "Canvas/NamePanel"));
    EXPECT_EQ(name["store"]["Name"]["value"], "Sakura");

    EXPECT_EQ(end["scene"], "MainMenu");
    EXPECT_TRUE(Shown(end, "Canvas/Menu"));
    EXPECT_EQ(end["store"]["Name"]["value"], "Sakura");
}

// At the mirror of the wake-up walk, Escape leaves the outfit view as its Done button does: she
// walks again and the walk's hints come back.
TEST(Panels, EscapeLeavesTheOutfitView) {
    std::string dir = TempDir();
    std::string s = AtFrame(10, "press Escape") + AtFrame(18, "click Canvas/Menu/WakeUp") +
                    AtFrame(24, "warp Player @Spots/Mirror") + AtFrame(30, "hold E") + AtFrame(42, "release E") +
                    AtFrame(50, "dump " + dir + "/view.json") + AtFrame(52, "press Escape");
    json end = RunScenario("MainMenu", s, 60);
    json view = ReadJson(dir + "/view.json");
    ASSERT_TRUE(Comp(view, "MirrorPoint", "CustomPoint")["isCustom"]);
    ASSERT_TRUE(Shown(view, "Canvas/Outfit"));
    EXPECT_FALSE(Comp(end, "MirrorPoint", "CustomPoint")["isCustom"]);
    EXPECT_FALSE(Shown(end, "Canvas/Outfit"));
    EXPECT_TRUE(Shown(end, "Canvas/Walk"));
    EXPECT_TRUE(Comp(end, "Player", "PlayerController")["enabled"]);
}

// The mouse, at 16:9 and 16:10: a press on Settings opens them; a press on New game behind the
// open panel does nothing; Controls opens the page, whose Back and then the settings' Back close
// them. Where each button is comes from a first run's dump, as the player sees it drawn.
TEST(Panels, TheMouseReachesTheSettingsButtonsWhereTheyAreDrawn) {
    for (const char* size : {"1280x720", "1280x800"}) {
        SCOPED_TRACE(size);
        std::string dir = TempDir();
        std::vector<std::string> args = {"--windowed", size};
        RunScenario("MainMenu",
                    AtFrame(10, "press Escape") + AtFrame(12, "click Canvas/SettingsButton") +
                        AtFrame(13, "click Canvas/Settings/Panel/Card/Controls") +
                        AtFrame(14, "dump " + dir + "/at.json"),
                    15, args);
        json at = ReadJson(dir + "/at.json");
        int f = 20;
        auto press = [&](const std::string& path) {
            Box b = BoxOf(at, path);
            std::string p = " " + std::to_string(b.cx()) + " " + std::to_string(b.cy());
            std::string s = AtFrame(f, "pointer down 0" + p) + AtFrame(f + 1, "pointer up 0" + p);
            f += 4;
            return s;
        };
        auto dump = [&](const std::string& name) { return AtFrame(f++, "dump " + dir + "/" + name + ".json"); };
        // One step at a time: each step takes the frames after the one before.
        std::string s = AtFrame(10, "press Escape");
        s += press("Canvas/SettingsButton");
        s += press("Canvas/Menu/NewGame");
        s += dump("open");
        s += press("Canvas/Settings/Panel/Card/Controls");
        s += dump("controls");
        s += press("Canvas/Controls/Panel/Card/Back");
        s += dump("settings");
        s += press("Canvas/Settings/Panel/Card/Back");
        json end = RunScenario("MainMenu", s, f + 4, args);

        json open = ReadJson(dir + "/open.json");
        EXPECT_EQ(open["scene"], "MainMenu") << "New game answered behind the settings";
        EXPECT_TRUE(Shown(open, kSettings));
        EXPECT_TRUE(Shown(ReadJson(dir + "/controls.json"), kControls));
        json settings = ReadJson(dir + "/settings.json");
        EXPECT_FALSE(Shown(settings, kControls));
        EXPECT_TRUE(Shown(settings, kSettings));
        EXPECT_FALSE(Shown(end, kSettings));
        EXPECT_EQ(end["scene"], "MainMenu");
    }
}

// The pause button on the HUD, under the open pause panel, does not answer the mouse: pressed
// there while paused it used to pause again and save the paused speed as the speed to resume.
TEST(Panels, ThePauseButtonBehindThePausePanelDoesNotAnswer) {
    std::string dir = TempDir();
    RunScenario("School", AtFrame(3, "dump " + dir + "/at.json"), 4);
    Box b = BoxOf(ReadJson(dir + "/at.json"), "Canvas/Pause/Button");
    std::string p = " " + std::to_string(b.cx()) + " " + std::to_string(b.cy());
    std::string s = AtFrame(5, "pointer down 0" + p) + AtFrame(6, "pointer up 0" + p) +
                    AtFrame(8, "dump " + dir + "/paused.json") + AtFrame(10, "pointer down 0" + p) +
                    AtFrame(11, "pointer up 0" + p) + AtFrame(14, "press Escape");
    json end = RunScenario("School", s, 20);
    EXPECT_TRUE(Comp(ReadJson(dir + "/paused.json"), "Canvas/Pause", "PauseMenu")["isPaused"]) << "the button pauses";
    EXPECT_FALSE(Comp(end, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_FLOAT_EQ(end["timeScale"].get<float>(), 1.f);
}

}  // namespace
