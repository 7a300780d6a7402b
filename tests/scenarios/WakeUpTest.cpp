// The wake-up walk in the bedroom, played headless from the menu's Wake up: the view behind her
// that follows her (and comes back after the mirror), the markers' live distances, the mirror's
// reach, the to-do list ticking off, and the walk's words clear of the banner at any window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const std::string kCamera = "CameraRig/Hips/MainCamera";
// The menu of a player who has played before greets the run with a house ad, which holds the
// keys until it is closed (Escape does nothing more when there is none, as at a first start).
const std::string kWake = "at frame 8 press Escape\nat 0.3 click Canvas/Menu/WakeUp\n";

std::string Dump(const std::string& dir, const std::string& at, const std::string& name) {
    return "at " + at + " dump " + dir + "/" + name + ".json\n";
}
std::string Text(const json& dump, const std::string& path) { return Comp(dump, path, "Text")["text"]; }
bool Shown(const json& dump, const std::string& marker) {
    return Comp(dump, "Canvas/Walk/Markers/" + marker, "Image")["enabled"];
}
// The metres a marker's label gives.
int Metres(const json& dump, const std::string& marker) {
    std::string t = Text(dump, "Canvas/Walk/Markers/" + marker + "/Meter");
    EXPECT_EQ(t.back(), 'm') << t;
    return std::stoi(t);
}
float CameraToHer(const json& dump) {
    return Distance(Obj(dump, kCamera)["position"], Obj(dump, "Player/RayOrigin")["position"]);
}
// How far below the level the camera looks, in degrees.
float Pitch(const json& dump) { return Obj(dump, kCamera)["rotation"][0].get<float>(); }

// Up from the bed, the view is the one behind her, drawn in for the room: it follows her as she
// walks, and the wardrobe's marker counts down the metres from it as she goes.
TEST(WakeUp, TheViewFollowsHerAndTheMarkerCountsDownAsSheWalks) {
    std::string dir = TempDir();
    RunScenario("MainMenu",
                kWake + Dump(dir, "0.5", "up") + "at 0.6 hold W\n" + Dump(dir, "1.6", "one") + Dump(dir, "2.6", "two") +
                    "at 2.6 release W\n",
                170);
    json up = ReadJson(dir + "/up.json"), one = ReadJson(dir + "/one.json"), two = ReadJson(dir + "/two.json");
    for (const json* d : {&up, &one, &two}) {
        EXPECT_TRUE(Comp(*d, kCamera, "FreeLookCamera")["enabled"]);
        EXPECT_GT(CameraToHer(*d), 1.5f);
        EXPECT_LT(Pitch(*d), 40.f) << "not down at her feet";
        // The label is the camera's distance to the wardrobe, cut to whole metres.
        float d3 = Distance(Obj(*d, kCamera)["position"], Obj(*d, "Marks/Wardrobe")["position"]);
        EXPECT_EQ(Metres(*d, "Wardrobe"), int(d3));
        EXPECT_TRUE(Shown(*d, "Wardrobe"));
        EXPECT_FALSE(Shown(*d, "Door")) << "one step at a time";
    }
    EXPECT_GT(Distance(Obj(up, "Player")["position"], Obj(two, "Player")["position"]), 1.5f);
    EXPECT_GT(Distance(Obj(up, kCamera)["position"], Obj(two, kCamera)["position"]), 1.f) << "the view comes along";
    EXPECT_GT(Metres(up, "Wardrobe"), Metres(one, "Wardrobe"));
    EXPECT_GT(Metres(one, "Wardrobe"), Metres(two, "Wardrobe"));
}

// The mirror answers E from where a player stands at it: her middle up to 1.5 m out from the
// glass and no wider than the mirror's frame either side (0.6 m from its middle).
TEST(WakeUp, TheMirrorAnswersWithinItsReachOfTheGlass) {
    struct Case {
        float out, side;
        bool opens;
    };
    const std::vector<Case> cases = {{0.4f, 0, true},     {1.0f, 0, true},      {1.49f, 0, true},  {1.51f, 0, false},
                                     {2.3f, 0, false},    {1.0f, 0.59f, true},  {1.0f, 0.61f, false},
                                     {1.0f, -0.59f, true}, {1.0f, -0.61f, false}};
    for (const Case& c : cases) {
        json d = RunScenario("MainMenu",
                             kWake + "at 0.5 warp Player @Spots/MirrorGlass " + std::to_string(c.out) + " 0 " +
                                 std::to_string(c.side) + "\nat 0.7 hold E\nat 1.0 release E\n",
                             66);
        EXPECT_EQ(Comp(d, "MirrorPoint", "CustomPoint")["isCustom"].get<bool>(), c.opens)
            << c.out << " m out, " << c.side << " m aside";
        EXPECT_EQ(Active(d, "Canvas/Outfit"), c.opens) << c.out << " m out, " << c.side << " m aside";
    }
}

// Done at the mirror gives the usual view back, not one stuck beside her looking down at her
// feet; and it goes with her again when she walks on.
TEST(WakeUp, DoneAtTheMirrorGivesTheViewBehindHerBack) {
    std::string dir = TempDir();
    RunScenario("MainMenu",
                kWake +
                    "at 0.5 warp Player @Spots/Mirror\n"
                    "at 0.7 hold E\nat 0.9 release E\n" +
                    Dump(dir, "1.0", "view") +
                    "at 1.1 click Canvas/Outfit/Exit\n" + Dump(dir, "1.6", "done") + "at 1.7 hold S\n" +
                    Dump(dir, "2.7", "walked") + "at 2.7 release S\n",
                170);
    json view = ReadJson(dir + "/view.json"), done = ReadJson(dir + "/done.json"),
         walked = ReadJson(dir + "/walked.json");
    EXPECT_TRUE(Comp(view, "MirrorPoint", "CustomPoint")["isCustom"]);
    EXPECT_FALSE(Comp(view, kCamera, "FreeLookCamera")["enabled"]) << "the choosing view holds the camera";
    EXPECT_FALSE(Active(view, "MirrorPoint/Prompt"));
    EXPECT_FALSE(Comp(done, "MirrorPoint", "CustomPoint")["isCustom"]);
    for (const json* d : {&done, &walked}) {
        EXPECT_TRUE(Comp(*d, kCamera, "FreeLookCamera")["enabled"]);
        EXPECT_GT(CameraToHer(*d), 1.5f);
        EXPECT_LT(Pitch(*d), 40.f);
        EXPECT_TRUE(Comp(*d, "Player", "PlayerController")["enabled"]);
    }
    EXPECT_TRUE(Active(done, "MirrorPoint/Prompt"));
    EXPECT_GT(Distance(Obj(done, "Player")["position"], Obj(walked, "Player")["position"]), 0.6f);
    EXPECT_GT(Distance(Obj(done, kCamera)["position"], Obj(walked, kCamera)["position"]), 0.4f);
}

// Dressed at the wardrobe, her list ticks that step off and the marker moves on to the door.
TEST(WakeUp, DressingTicksTheListAndMovesTheMarkerToTheDoor) {
    std::string dir = TempDir();
    json end = RunScenario("MainMenu",
                           kWake + "at 0.5 warp Player @Spots/Wardrobe\n" + Dump(dir, "0.6", "before") +
                               "at 0.7 hold E\nat 0.9 release E\n" + Dump(dir, "1.0", "dressed") +
                               "at 1.1 warp Player @Spots/Door\n",
                           80);
    json before = ReadJson(dir + "/before.json"), dressed = ReadJson(dir + "/dressed.json");
    EXPECT_EQ(Text(before, "Canvas/ToDo/Dress"), "\u2610 Get dressed at the wardrobe");
    EXPECT_EQ(Text(before, "Canvas/ToDo/Leave"), "\u2610 Leave by the door");
    EXPECT_TRUE(Shown(before, "Wardrobe"));
    EXPECT_FALSE(Shown(before, "Door"));
    // The E over the wardrobe goes with its marker, and comes up over the door.
    EXPECT_TRUE(Active(before, "Marks/Wardrobe"));
    EXPECT_FALSE(Active(before, "Marks/Door"));
    EXPECT_TRUE(Comp(dressed, "Menu", "MainMenu")["ChangeClothes"]);
    EXPECT_EQ(Text(dressed, "Canvas/ToDo/Dress"), "\u2611 Get dressed at the wardrobe");
    EXPECT_LT(Comp(dressed, "Canvas/ToDo/Dress", "Text")["color"][3].get<float>(), 1.f) << "a done step fades";
    EXPECT_EQ(Text(dressed, "Canvas/ToDo/Leave"), "\u2610 Leave by the door");
    EXPECT_FALSE(Shown(dressed, "Wardrobe"));
    EXPECT_TRUE(Shown(dressed, "Door"));
    EXPECT_FALSE(Active(dressed, "Marks/Wardrobe"));
    EXPECT_TRUE(Active(dressed, "Marks/Door"));
    EXPECT_EQ(end["scene"], "MainMenu") << "no E at the door yet";
}

// The to-do card's heading sits above its first step and every line inside the card; the key
// hint stays clear of the banner's strip, on wide, 16:10, 4:3, small and large windows, and at
// twice the interface size.
TEST(WakeUp, TheListReadsAndTheHintStaysClearOfTheBannerAtEveryWindowSize) {
    struct Size {
        std::string window;
        bool twice;
    };
    const std::vector<Size> sizes = {{"1280x720", false}, {"1280x800", false},  {"1440x900", false},
                                     {"1920x1200", false}, {"1024x768", false}, {"800x600", false},
                                     {"640x360", false},  {"2560x1080", false}, {"3840x2160", false},
                                     {"1280x800", true},  {"800x600", true}};
    for (const Size& s : sizes) {
        std::string script =
            s.twice ? "at frame 13 click Canvas/SettingsButton\nat frame 14 set Canvas/Settings/Panel/Card/UiScale 3\n" : "";
        json d = RunScenario("MainMenu", script + kWake, 40, {"--windowed", s.window});
        std::string at = s.window + (s.twice ? " at 200 %" : "");
        if (s.twice) {
            EXPECT_FLOAT_EQ(d["screen"]["uiScale"].get<float>(), 2.f) << at;
        }
        auto rect = [&](const std::string& path) { return Comp(d, path, "RectTransform"); };
        json hint = rect("Canvas/Walk/Hint"), banner = rect("HouseBanner/Strip");
        bool apart = hint["screenMin"][1].get<float>() >= banner["screenMax"][1].get<float>() ||
                     hint["screenMin"][0].get<float>() >= banner["screenMax"][0].get<float>() ||
                     hint["screenMax"][0].get<float>() <= banner["screenMin"][0].get<float>();
        EXPECT_TRUE(apart) << at << ": the hint " << hint["screenMin"] << hint["screenMax"] << " under the banner "
                           << banner["screenMin"] << banner["screenMax"];
        EXPECT_LE(hint["screenMax"][1].get<float>(), d["screen"]["height"].get<float>()) << at;

        json card = rect("Canvas/ToDo"), label = rect("Canvas/ToDo/Label"), dress = rect("Canvas/ToDo/Dress"),
             leave = rect("Canvas/ToDo/Leave");
        EXPECT_GE(label["screenMin"][1].get<float>(), dress["screenMax"][1].get<float>()) << at;
        EXPECT_GE(dress["screenMin"][1].get<float>(), leave["screenMax"][1].get<float>()) << at;
        EXPECT_LE(label["screenMax"][1].get<float>(), card["screenMax"][1].get<float>()) << at;
        EXPECT_GE(leave["screenMin"][1].get<float>(), card["screenMin"][1].get<float>()) << at;
        EXPECT_GE(card["screenMin"][0].get<float>(), 0) << at;
    }
}

}  // namespace
