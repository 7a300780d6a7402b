// The game's own content rules, end to end through the game binary: an enumeration of a real
// component takes only its names, and the schema the scene tools check against is the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// A value outside a field's names refuses the scene with the one line naming the file, the object
// and the field (these loaded silently as numbers: a camera clearing by 42, text aligned by 99).
TEST(Content, EnumerationsOfTheGameTakeOnlyTheirNames) {
    struct Case {
        const char* component;  // one component of the scene's only object
        const char* error;      // what follows "FILE: A: "; null: loads
    };
    const Case cases[] = {
        {R"({"type": "Camera", "clearFlags": 42})",
         "Camera.clearFlags: 42 is not one of Skybox, SolidColor, Depth, Nothing"},
        {R"({"type": "Camera", "clearFlags": 2})",
         "Camera.clearFlags: 2 is not one of Skybox, SolidColor, Depth, Nothing"},
        {R"({"type": "Camera", "clearFlags": "SolidColor"})", nullptr},
        {R"({"type": "Text", "alignment": 99})",
         "Text.alignment: 99 is not one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, "
         "LowerLeft, LowerCenter, LowerRight"},
        {R"({"type": "Text", "alignment": "MiddleCentre"})",
         "Text.alignment: \"MiddleCentre\" is not one of UpperLeft"},
        {R"({"type": "Text", "alignment": "LowerRight"})", nullptr},
        {R"({"type": "Image", "shape": 4})", "Image.shape: 4 is not one of Rect, Rounded, Circle, Arrow"},
        {R"({"type": "Image", "fillMethod": "Radial"})", "Image.fillMethod: \"Radial\" is not one of None, Horizontal"},
        {R"({"type": "Slider", "direction": "Up"})", "Slider.direction: \"Up\" is not one of LeftToRight"},
        {R"({"type": "Canvas", "uiScaleMode": 1})", "Canvas.uiScaleMode: 1 is not one of ConstantPixelSize"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider.direction: 3 is not one of X, Y, Z"},
        {R"({"type": "CapsuleCollider", "direction": "Z"})", nullptr},
        {R"({"type": "Rigidbody", "collisionDetectionMode": "continuous"})",
         "Rigidbody.collisionDetectionMode: \"continuous\" is not one of Discrete, Continuous"},
        {R"({"type": "Banner", "_bannerPosition": "Bottom"})",
         "Banner._bannerPosition: \"Bottom\" is not one of TopLeft"},
    };
    std::string dir = TempDir();
    int n = 0;
    for (const Case& c : cases) {
        std::string file = dir + "/Scene" + std::to_string(n++) + ".json";
        WriteText(file, std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}");
        RunResult r = RunGame({"--headless", "--scene", file, "--frames", "1"});
        if (!c.error) {
            EXPECT_EQ(r.exitCode, 0) << c.component << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << c.component;
        EXPECT_EQ(r.err.rfind("kokoro: " + file + ": A: " + c.error, 0), 0u) << c.component << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// `kokoro --schema` writes every component type with its fields and operations, and the settings,
// and runs nothing else.
TEST(Content, TheSchemaNamesEveryTypeItsFieldsOperationsAndTheSettings) {
    std::string dir = TempDir();
    // The schema goes to stdout, which RunGame keeps out of the way: into a file through a shell.
    ASSERT_EQ(
        std::system(("\"" + std::string(KOKORO_GAME_BINARY) + "\" --schema > \"" + dir + "/schema.json\"").c_str()), 0);
    json s = ReadJson(dir + "/schema.json");
    const json& types = s["components"];
    EXPECT_EQ(types["Camera"]["fields"]["clearFlags"]["names"], json({"Skybox", "SolidColor", "Depth", "Nothing"}));
    EXPECT_EQ(types["Text"]["fields"]["alignment"]["kind"], "enum");
    EXPECT_EQ(types["Animator"]["fields"]["states"]["kind"], "computed");
    EXPECT_EQ(types["Animator"]["fields"]["controller"],
              json({{"type", "asset"}, {"kind", "value"}, {"asset", "animation controller"}}));
    EXPECT_TRUE(types["PauseMenu"]["ops"].contains("Menu"));
    EXPECT_TRUE(types["NPC"]["ops"].contains("RunAway"));
    EXPECT_EQ(s["settings"]["UiScale"]["type"], "int");
    EXPECT_EQ(s["settings"]["UiScale"]["default"], 100);
    EXPECT_FALSE(s["settings"]["UiScale"]["choices"].empty());
    EXPECT_EQ(s["settings"]["FOV"]["range"], json({30, 70}));
    EXPECT_EQ(s["settings"]["Name"]["type"], "string");

    RunResult mixed = RunGame({"--schema", "--headless"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.err.find("--schema runs nothing: not with other options"), std::string::npos) << mixed.err;
}

}  // namespace
