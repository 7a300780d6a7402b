// What the school tells the player of what she does, played end to end: the fill bar answers
// every hold of E, world prompts show only where the camera sees them, the mission markers keep
// whole on the screen and off the HUD and each other, and the menu's page buttons say when no
// browser could show the page.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/VirtualDisplay.h"
#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const std::string kBar = "Canvas/InteractSlider";
float Bar(const json& d) { return Comp(d, kBar, "Slider")["value"].get<float>(); }

// (The math class answers its hold with the board it opens, which the bar would lie over.)
// Each hold that acts at once shows the bar full from its frame, and for 0.6 s (36 frames) after
// the last frame it acted. E is held for three frames; the holds checked in the physics step act
// in the first step those frames take, the others in their first frame, cleaning and the gate
// in each: the last act falls in frames 30 to 32, so the bar is full at frame 64 whatever it
// was and empty at 69.
TEST(Feedback, EveryHoldOfEShowsTheFillBar) {
    struct Case {
        const char* what;
        std::string spot;
    };
    const Case cases[] = {
        {"cleaning", "@Spots/Cleaning 0 0 0.5"},
        {"digging", "@Spots/Burial1"},
        {"the gate", "@Spots/Gate"},
        {"Kana's chat", "@Spots/Giver"},
        {"the bicycle", "@Spots/Bicycle -0.3 0 0.7"},
        {"the lockers", "@Spots/Lockers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TempDir();
        std::string s = AtFrame(20, "warp Player " + c.spot) + AtFrame(30, "dump " + dir + "/before.json") +
                        AtFrame(30, "hold E") + AtFrame(33, "dump " + dir + "/held.json") + AtFrame(33, "release E") +
                        AtFrame(64, "dump " + dir + "/lingers.json") + AtFrame(69, "dump " + dir + "/gone.json");
        RunScenario("School", s, 72);
        // Empty is nothing drawn: the letter's own hold runs it a step under 0 as it drains.
        EXPECT_LE(Bar(ReadJson(dir + "/before.json")), 0);
        EXPECT_FLOAT_EQ(Bar(ReadJson(dir + "/held.json")), 1);
        EXPECT_FLOAT_EQ(Bar(ReadJson(dir + "/lingers.json")), 1);
        EXPECT_LE(Bar(ReadJson(dir + "/gone.json")), 0);
    }
}

bool Near(const json& anchor, float x, float y, float z) {
    return std::abs(anchor[0].get<float>() - x) < 0.05f && std::abs(anchor[1].get<float>() - y) < 0.05f &&
           std::abs(anchor[2].get<float>() - z) < 0.05f;
}

// From the courtyard and from the hallway against the classrooms' wall neither the desks'
// prompt, parked under the floor while no letter is held, nor the math class's, behind the
// classroom's wall, is drawn; in the classroom the math class's prompt is.
TEST(Feedback, WorldPromptsShowOnlyWhereTheCameraSeesThem) {
    std::string dir = TempDir();
    std::string s = AtFrame(10, "warp Player @Spots/Lawn") + AtFrame(11, "face Player @Spots/Gate") +
                    AtFrame(60, "dump " + dir + "/lawn.json") + AtFrame(70, "warp Player @Spots/HallClassWall") +
                    AtFrame(130, "dump " + dir + "/wall.json") + AtFrame(140, "warp Player @Spots/MathClass 0 0 -3") +
                    AtFrame(220, "dump " + dir + "/class.json");
    RunScenario("School", s, 230);
    for (const char* name : {"lawn", "wall"}) {
        json d = ReadJson(dir + "/" + name + ".json");
        for (const json& l : d["labels"]) {
            EXPECT_GE(l["anchor"][1].get<float>(), 0.f) << name << ": a prompt under the floor " << l;
            EXPECT_FALSE(Near(l["anchor"], 0, 2, 9.6f)) << name << ": the math class's prompt through its wall";
        }
    }
    json inside = ReadJson(dir + "/class.json");
    bool math = false;
    for (const json& l : inside["labels"]) math = math || Near(l["anchor"], 0, 2, 9.6f);
    EXPECT_TRUE(math) << "in the classroom its prompt shows";
}

struct Box {
    float x0, y0, x1, y1;
};
Box Of(const json& d, const std::string& path) {
    const json& r = Comp(d, path, "RectTransform");
    return {r["screenMin"][0], r["screenMin"][1], r["screenMax"][0], r["screenMax"][1]};
}
Box Union(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Overlap(Box a, Box b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Turning on the spot in the courtyard and in the hallway, each marker (its disc, word and
// distance) stays whole on the screen, off the HUD's widgets, and off the other markers.
TEST(Feedback, MissionMarkersKeepWholeOnTheScreenOffTheHudAndEachOther) {
    std::string dir = TempDir();
    std::string s =
        AtFrame(10, "warp Player @Spots/Lawn") + AtFrame(11, "face Player @Spots/Gate") + AtFrame(20, "stick look 1 0");
    int frame = 30, n = 0;
    for (; frame < 330; frame += 12, ++n) s += AtFrame(frame, "dump " + dir + "/" + std::to_string(n) + ".json");
    s += AtFrame(frame, "warp Player @Spots/Hall");
    for (frame += 10; frame < 600; frame += 12, ++n)
        s += AtFrame(frame, "dump " + dir + "/" + std::to_string(n) + ".json");
    RunScenario("School", s, frame + 2);
    const char* markers[] = {"Giver", "Letter", "Math"};
    const char* hud[] = {"Canvas/HUD/Objective", "Canvas/HUD/Clock", "Canvas/HUD/Money", "Canvas/HUD/Hint",
                         "Canvas/Pause/Button"};
    for (int k = 0; k < n; ++k) {
        json d = ReadJson(dir + "/" + std::to_string(k) + ".json");
        float W = d["screen"]["width"], H = d["screen"]["height"];
        std::vector<Box> placed;
        for (const char* m : markers) {
            std::string at = "Canvas/Markers/" + std::string(m);
            if (!Comp(d, at, "Image")["enabled"]) continue;
            EXPECT_TRUE(Comp(d, at + "/Label", "Text")["enabled"]) << m << " shows its word";
            Box b = Union(Of(d, at), Union(Of(d, at + "/Label"), Of(d, at + "/Meter")));
            EXPECT_TRUE(b.x0 >= -0.01f && b.y0 >= -0.01f && b.x1 <= W + 0.01f && b.y1 <= H + 0.01f)
                << k << ": " << m << " off the screen's edge";
            for (const char* h : hud) EXPECT_FALSE(Overlap(b, Of(d, h))) << k << ": " << m << " on " << h;
            for (const Box& other : placed) EXPECT_FALSE(Overlap(b, other)) << k << ": " << m << " on another marker";
            placed.push_back(b);
        }
        EXPECT_FALSE(placed.empty()) << k;
    }
}

// The menu's Profile button in a window, where the system's opener finds no browser (it ends
// with a failure) or is not there at all: the player is told, on screen, where the page is.
TEST(Feedback, ThePageButtonsSayWhenNoBrowserCouldBeOpened) {
    VirtualDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << "no display server: " << why;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (bool opener : {true, false}) {
        SCOPED_TRACE(opener ? "an opener that finds no browser" : "no opener");
        std::string dir = TempDir();
        std::string bin = dir + "/bin";
        std::filesystem::create_directories(bin);
        if (opener) {
            WriteText(bin + "/xdg-open", "#!/bin/sh\nexit 3\n");
            chmod((bin + "/xdg-open").c_str(), 0755);
        }
        WriteText(dir + "/script.txt",
                  "at 0 ads fail load\nat 0.3 click Canvas/Menu/Profile\nat 1.5 dump " + dir + "/told.json\n");
        setenv("PATH", bin.c_str(), 1);
        RunResult r = RunGame({"--scene", "MainMenu", "--windowed", "640x360", "--screenshot", dir + "/menu.png",
                               "--frames", "100", "--script", dir + "/script.txt", "--data-dir", dir});
        setenv("PATH", path.c_str(), 1);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json told = ReadJson(dir + "/told.json");
        ASSERT_EQ(told["notices"].size(), 1u) << told["notices"];
        EXPECT_EQ(told["notices"][0].get<std::string>().rfind("No web browser could be opened for https://", 0), 0u)
            << told["notices"][0];
    }
}

}  // namespace
