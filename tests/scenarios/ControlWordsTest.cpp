// The words that name the player's controls, on the tutorial's yard: a desktop player reads the
// keys she has bound, a gamepad player its buttons (whichever device she used last), and a phone
// keeps the lessons' own words, which name its touch controls.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

std::string Text(const json& d, const std::string& path) { return Comp(d, path, "Text")["text"]; }

// The prompt over the knife, as the frame draws it, or "" when none shows.
std::string KnifePrompt(const json& d) {
    for (const auto& l : d.at("labels"))
        if (l["text"] != "Guide") return l["text"];
    return "";
}

// Stage 1 walked with W, the crouch stage's words read, then crouched through and beside the knife.
const std::string kWalkCrouchKnife = "at 0.2 hold W\nat 1.4 release W\n"
                                     "at 1.5 dump {dir}/crouch.json\n"
                                     "at 1.6 hold C\nat 2.8 release C\n"
                                     "at 2.9 warp Player @Spots/Knife 0 0 -0.6\n"
                                     "at 3.2 dump {dir}/knife.json\n";

std::string With(std::string script, const std::string& dir) {
    for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir);
    return script;
}

TEST(ControlWords, ADesktopPlayerReadsHerKeys) {
    std::string dir = TempDir();
    json first = RunScenario("Tutorial", With("at 0.1 dump {dir}/first.json\n" + kWalkCrouchKnife, dir), 200);
    json start = ReadJson(dir + "/first.json"), crouch = ReadJson(dir + "/crouch.json"),
         knife = ReadJson(dir + "/knife.json");
    EXPECT_EQ(Text(start, "Canvas/Lesson/Text"), "Use WASD to walk around");
    EXPECT_EQ(Comp(crouch, "Tutorial", "Tutorial")["_tutorialStage"], 2);
    EXPECT_EQ(Text(crouch, "Canvas/Lesson/Text"), "Use C to crouch");
    EXPECT_EQ(Text(crouch, "Canvas/Hint"),
              "WASD or the on-screen stick to walk  \u00b7  C crouch  \u00b7  E take / carry  \u00b7  F kill  \u00b7  Q drop");
    EXPECT_EQ(Comp(knife, "Tutorial", "Tutorial")["_tutorialStage"], 3);
    EXPECT_EQ(KnifePrompt(knife), "E");
}

// Keys bound on the Controls page (kept in the settings) are the keys the lessons name.
TEST(ControlWords, AReboundKeyIsTheOneTheLessonNames) {
    std::string dir = TempDir();
    WriteText(dir + "/settings.json",
              R"({"keys": {"Controls": {"type": "string", "value": "Crouch=V/Y;Interact=G/A;WalkForward=Up/DPadUp"}}})");
    std::string script = "at 0.2 hold Up\nat 1.4 release Up\nat 1.5 dump {dir}/crouch.json\n"
                         "at 1.6 hold V\nat 2.8 release V\nat 2.9 warp Player @Spots/Knife 0 0 -0.6\n"
                         "at 3.2 dump {dir}/knife.json\n";
    RunScenario("Tutorial", With(script, dir), 200, {"--data-dir", dir});
    json crouch = ReadJson(dir + "/crouch.json"), knife = ReadJson(dir + "/knife.json");
    EXPECT_EQ(Text(crouch, "Canvas/Lesson/Text"), "Use V to crouch");
    EXPECT_EQ(Text(crouch, "Canvas/Hint"),
              "Up A S D or the on-screen stick to walk  \u00b7  V crouch  \u00b7  G take / carry  \u00b7  F kill  \u00b7  Q drop");
    EXPECT_EQ(Comp(knife, "Tutorial", "Tutorial")["_tutorialStage"], 3) << "V crouched her";
    EXPECT_EQ(KnifePrompt(knife), "G");
}

// A gamepad's button names its buttons from the moment it is used; a key brings the keys back.
TEST(ControlWords, TheWordsFollowTheDeviceSheUsedLast) {
    std::string dir = TempDir();
    std::string script = kWalkCrouchKnife + "at 3.3 pad Back down\nat 3.4 pad Back up\nat 3.5 dump {dir}/pad.json\n"
                                            "at 3.6 press LeftShift\nat 3.7 dump {dir}/keys.json\n";
    RunScenario("Tutorial", With("at 1.45 pad Back down\nat 1.46 pad Back up\nat 1.48 dump {dir}/padcrouch.json\n" +
                                     script, dir),
                240);
    json padCrouch = ReadJson(dir + "/padcrouch.json");
    EXPECT_EQ(Text(padCrouch, "Canvas/Lesson/Text"), "Use Y to crouch");
    EXPECT_EQ(Text(padCrouch, "Canvas/Hint"), "Left stick or the on-screen stick to walk  \u00b7  Y crouch  \u00b7  A take / "
                                              "carry  \u00b7  X kill  \u00b7  B drop");
    json crouch = ReadJson(dir + "/crouch.json");  // a moment later, no key pressed since
    EXPECT_EQ(Text(crouch, "Canvas/Lesson/Text"), "Use Y to crouch");
    json pad = ReadJson(dir + "/pad.json"), keys = ReadJson(dir + "/keys.json");
    EXPECT_EQ(KnifePrompt(pad), "A");
    EXPECT_EQ(Text(pad, "Canvas/Lesson/Text"), "Take the butcher knife");
    EXPECT_EQ(KnifePrompt(keys), "E");
}

// On a phone the lessons keep their own words, and the keyboard's hint is not there.
TEST(ControlWords, APhoneKeepsTheLessonsOwnWords) {
    std::string dir = TempDir();
    std::string script = "at 0.1 dump {dir}/first.json\nat 0.2 joystick 0 1\nat 1.4 joystick 0 0\n"
                         "at 1.5 dump {dir}/crouch.json\n";
    json end = RunScenario("Tutorial", With(script, dir), 100, {"--mobile"});
    json start = ReadJson(dir + "/first.json"), crouch = ReadJson(dir + "/crouch.json");
    EXPECT_EQ(Text(start, "Canvas/Lesson/Text"), "Drag the joystick to walk around");
    EXPECT_EQ(Text(crouch, "Canvas/Lesson/Text"), "Use X to crouch");
    EXPECT_FALSE(Active(crouch, "Canvas/Hint"));
}

}  // namespace
