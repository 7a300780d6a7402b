// Every screen a player meets, laid out inside the window at every interface size and in the
// window shapes of 16:9, 16:10 and 4:3: no control or text reaches off the screen or under the
// banner, and none lies over another control or text (a text over the 3D view is fine). The
// rects come from the dumps, as the frame would draw them; the words are measured with the
// interface's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "scenarios/Layout.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const char* const kShapes[] = {"1280x720", "1280x800", "1024x768"};
const int kUiSizes[] = {100, 125, 150, 200};

// A script that dumps screens as it reaches them, played once at each interface size (stored in
// the run's data folder, as the settings panel stores it).
struct Screens {
    std::string script;
    std::vector<std::string> names;
    int f = 0;
    void At(int frame, const std::string& command) { script += AtFrame(frame, command); }
    void Dump(int frame, const std::string& name) {
        At(frame, "dump {dir}/screen-" + name + ".json");  // beside, not over, the settings file
        names.push_back(name);
        f = std::max(f, frame);
    }
    // Each screen at each size: shown as asked, and laid out.
    void Check(const std::string& scene, const std::string& shape,
               const std::vector<std::pair<std::string, std::string>>& shows) const {
        for (int size : kUiSizes) {
            std::string dir = TempDir();
            WriteText(dir + "/settings.json",
                      "{\"keys\": {\"ShowFPS\": {\"type\": \"int\", \"value\": 1}, \"UiScale\": {\"type\": \"int\", \"value\": " + std::to_string(size) + "}}}\n");
            std::string run = script;
            for (size_t at = run.find("{dir}"); at != std::string::npos; at = run.find("{dir}", at))
                run.replace(at, 5, dir);
            RunScenario(scene, run, f + 2, {"--windowed", shape, "--data-dir", dir});
            for (const std::string& name : names) {
                json d = ReadJson(dir + "/screen-" + name + ".json");
                std::string what = scene + " " + name + " in " + shape + " at " + std::to_string(size) + " %";
                EXPECT_EQ(d["screen"]["uiScale"].get<float>(), size / 100.f) << what;
                for (const auto& [screen, path] : shows)
                    if (screen == name) {
                        EXPECT_TRUE(Shown(d, path)) << what << ": " << path << " is not shown";
                    }
                for (const std::string& fault : LayoutFaults(d)) ADD_FAILURE() << what << ": " << fault;
            }
        }
    }
    // On screen: the object and every object above it active.
    static bool Shown(const json& d, const std::string& path) {
        for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
            std::string prefix = path.substr(0, end);
            if (!d["objects"].contains(prefix) || !d["objects"][prefix]["active"].get<bool>()) return false;
            if (end == std::string::npos) return true;
        }
    }
};

// The main menu, its panels (settings, Controls, credits, name entry), the wake-up walk's HUD
// and the outfit view at the mirror.
TEST(Layout, TheMainMenuAndTheWakeUpWalk) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        Screens s;
        s.At(10, "press Escape");  // the house card, if it shows
        s.Dump(20, "menu");
        s.At(30, "click Canvas/SettingsButton");
        s.Dump(31, "settings");
        s.At(41, "click Canvas/Settings/Panel/Card/Controls");
        s.Dump(42, "controls");
        s.At(52, "press Escape");
        s.At(54, "press Escape");
        s.At(56, "click Canvas/Menu/Credits");
        s.Dump(57, "credits");
        s.At(67, "press Escape");
        s.At(69, "click Canvas/Menu/Name");
        s.Dump(70, "name");
        s.At(80, "press Escape");
        s.At(82, "click Canvas/Menu/WakeUp");
        s.Dump(90, "walk");
        s.At(100, "warp Player @Spots/Mirror");
        s.At(104, "hold E");
        s.At(116, "release E");
        s.Dump(124, "outfit");
        s.Check("MainMenu", shape, {{"menu", "Canvas/Menu"},
                 {"settings", "Canvas/Settings/Panel"},
                 {"controls", "Canvas/Controls/Panel"},
                 {"credits", "Canvas/Credits"},
                 {"name", "Canvas/NamePanel"},
                 {"walk", "Canvas/Walk"},
                 {"outfit", "Canvas/Outfit"}});
    }
}

// The school: its HUD, the pause menu and its panels, a student's chat, Kana's chat with its
// choice, the math class and the end of the day.
TEST(Layout, TheSchoolsScreens) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        Screens s;
        s.Dump(10, "hud");
        s.At(20, "press Escape");
        s.Dump(22, "pause");
        s.At(32, "click Canvas/Pause/Panel/Card/Settings");
        s.Dump(33, "settings");
        s.At(43, "click Canvas/Settings/Panel/Card/Controls");
        s.Dump(44, "controls");
        s.At(54, "press Escape");
        s.At(56, "press Escape");
        s.At(58, "press Escape");
        s.At(62, "warp Students/Yui @Spots/Lawn 0 0 1.2");
        s.At(62, "warp Player @Spots/Lawn");
        s.At(62, "face Player @Students/Yui");
        s.At(64, "press E");
        s.Dump(72, "chat");
        s.At(82, "click Canvas/Chat/Bye");
        s.At(90, "warp Player @Spots/Giver");
        s.At(92, "hold E");
        s.At(104, "release E");
        s.Dump(400, "kana");
        s.At(410, "click Canvas/ChatMenu/Background/Leave");
        s.At(420, "warp Player @Spots/MathClass");
        s.At(426, "hold E");
        s.At(436, "release E");
        s.Dump(440, "math");
        s.At(800, "call @FinishPoint:FinishDay FinishToday");  // the class is over
        s.Dump(810, "dayend");
        s.Check("School", shape, {{"hud", "Canvas/HUD"},
                 {"pause", "Canvas/Pause/Panel"},
                 {"settings", "Canvas/Settings/Panel"},
                 {"controls", "Canvas/Controls/Panel"},
                 {"chat", "Canvas/Chat"},
                 {"kana", "Canvas/ChatMenu/Background"},
                 {"math", "Canvas/MathClass"},
                 {"dayend", "Canvas/DayEnd"}});
    }
}

// The game-over view, after a witness has got away.
TEST(Layout, TheGameOverView) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        Screens s;
        s.At(20, "warp Students/Hana @Spots/Lawn");
        s.At(22, "call @Students/Hana:NPC RunAway");
        s.Dump(900, "gameover");
        s.Check("School", shape, {{"gameover", "Canvas/GameOver"}});
    }
}

// The town's HUD and its pause menu, the tutorial's lesson and the opening cutscene.
TEST(Layout, TheTownTheTutorialAndTheCutscene) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        Screens town;
        town.Dump(10, "hud");
        town.At(20, "press Escape");
        town.Dump(22, "pause");
        town.Check("City", shape, {{"hud", "Canvas/HUD"}, {"pause", "Canvas/Pause/Panel"}});

        Screens tutorial;
        tutorial.Dump(10, "lesson");
        tutorial.Check("Tutorial", shape, {{"lesson", "Canvas/Lesson"}});

        Screens cutscene;
        cutscene.Dump(120, "cutscene");
        cutscene.Check("1Cutscene", shape, {{"cutscene", "Canvas/Skip"}});
    }
}

}  // namespace
