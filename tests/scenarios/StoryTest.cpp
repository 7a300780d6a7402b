// The story's scenes played end to end, headless: the main menu into the opening cutscene and
// the school, the wake-up walk with an outfit change, the tutorial through its seven stages,
// and an outfit and a name that outlive a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Reads the shown string of a label by its object path. The return type turns the JSON value into
// a std::string copy, so the result stays usable after the dump is gone; a value that isn't a
// string makes the conversion throw.
std::string Text(const json& dump, const std::string& path) { return Comp(dump, path, "Text")["text"]; }

// The menu of a player who has played before greets the run with a house ad, which holds the
// keys until it is closed (Escape does nothing more when there is none, as at a first start).
const std::string kCloseTheAd = "at frame 8 press Escape\n";

// Goes through the dump's whole log, so handing it the final dump of a run also covers the scenes
// passed on the way, as far as the log still holds their lines. A dump without "log" throws at
// at() rather than passing quietly.
void NoErrors(const json& dump) {
    for (const auto& l : dump.at("log")) {
        std::string line = l;
        // rfind with start 0 can match at the very beginning alone, so it returns 0 for a line
        // with this prefix and npos otherwise. A line that merely mentions "error: " further on is
        // let through.
        EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("warn: missing reference", 0), 0u) << line;
    }
}

// On a phone the school takes its day from the menu alone: New game must start day 1.
TEST(Story, NewGamePlaysTheWholeCutsceneIntoDayOneAtSchool) {
    std::string dir = TempDir();
    // The game steps 60 frames to the second, so 60 * 87 is 87 s: long enough for the dialogue,
    // still running at 83 s, to end and the school to load by itself. The script never skips the
    // cutscene; `end` is the state after the last frame.
    auto end = RunScenario("MainMenu",
                           "at 0.5 dump " + dir +
                               "/menu.json\n"
                               "at 0.6 click Canvas/Menu/NewGame\n"
                               "at 10.0 dump " +
                               dir +
                               "/walk.json\n"
                               "at 23.0 dump " +
                               dir + "/line.json\n",
                           60 * 87, {"--mobile"});
    json menu = ReadJson(dir + "/menu.json"), line = ReadJson(dir + "/line.json");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(Text(menu, "Canvas/Menu/Greeting"), "Hi Sakura!");
    const json& params = Comp(menu, "Player", "Animator")["parameters"];
    // The dump lists animator parameters as "name=value" strings, so the sitting pose is looked up
    // as one whole string, not by key.
    EXPECT_NE(std::find(params.begin(), params.end(), "Sit=true"), params.end()) << params;
    EXPECT_EQ(line["scene"], "1Cutscene");
    EXPECT_EQ(Text(line, "Canvas/Dialogue/Line"), "Senpai: Hi, I'm new here and I wanted to know your name");
    EXPECT_EQ(Comp(line, "MainCamera", "CutsceneCamera")["_shot"], 0);  // framing Akira
    // Through Akira's silent walk there is no empty dialogue box; it comes up with his words.
    json walk = ReadJson(dir + "/walk.json");
    EXPECT_EQ(walk["scene"], "1Cutscene");
    EXPECT_EQ(Text(walk, "Canvas/Dialogue/Line"), "");
    // The box is hidden by its Image being off, so the component's own flag is tested here; the
    // line's text can be read from the dump either way.
    EXPECT_FALSE(Comp(walk, "Canvas/Dialogue", "Image")["enabled"]);
    EXPECT_TRUE(Comp(line, "Canvas/Dialogue", "Image")["enabled"]);
    EXPECT_EQ(end["scene"], "School");
    EXPECT_EQ(end["statics"]["DayManager"]["Day"], 1);
    EXPECT_EQ(Text(end, "Canvas/HUD/Objective/Text"), "Kill Harumi");
    NoErrors(end);
}

// Whoever speaks in the opening cutscene is seen: once the camera has settled on a speaker's
// shot, her head is well inside the picture and nobody else stands between her and the lens.
TEST(Story, TheCutsceneCameraSeesEverySpeakerUnblocked) {
    std::string dir = TempDir(), script;
    // One dump a second from 22 s to 83 s, 62 in all. The run below lasts 84 s, so the last dump
    // is written before the game stops.
    for (int s = 22; s <= 83; ++s)
        script += "at " + std::to_string(s) + ".0 dump " + dir + "/" + std::to_string(s) + ".json\n";
    RunScenario("1Cutscene", script, 60 * 84);
    // Maps the name that opens a line to the figure in the scene who says it. Two names can lead
    // to one figure: "Senpai:" and "Akira:" are both the Senpai object, and "?:" is Rival before
    // she is named.
    const std::vector<std::pair<std::string, std::string>> speakers = {
        {"Senpai:", "Senpai"}, {"Akira:", "Senpai"}, {"Sakura:", "Sakura"}, {"Harumi:", "Rival"}, {"?:", "Rival"}};
    const std::vector<std::string> figures = {"Sakura", "Senpai", "Rival"};
    auto vec = [](const json& v) {
        return std::array<float, 3>{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    };
    // Counts the samples that were really checked. The loop below skips many, and without this
    // count a camera that never settled would let the test pass with nothing tested.
    int seen = 0;
    for (int s = 22; s <= 83; ++s) {
        json d = ReadJson(dir + "/" + std::to_string(s) + ".json");
        std::string line = Text(d, "Canvas/Dialogue/Line"), who;
        // `who` stays empty when the line is blank or opens with a name not in the table; such a
        // second is skipped below, as is one with a negative shot number.
        for (const auto& [prefix, figure] : speakers)
            if (line.rfind(prefix, 0) == 0) who = figure;
        int shot = Comp(d, "MainCamera", "CutsceneCamera")["_shot"];
        if (who.empty() || shot < 0) continue;
        const json& cam = Obj(d, "MainCamera");
        // Only a settled camera: it eases toward a new shot for a moment after each line.
        bool settled = false;
        // Settled means within 5 cm of some object under Shots/. It need not be the one `_shot`
        // names, so a camera still resting on the previous shot is checked too, against the
        // present speaker.
        for (const auto& [path, o] : d["objects"].items())
            if (path.rfind("Shots/", 0) == 0 && Distance(o["position"], cam["position"]) < 0.05f) settled = true;
        if (!settled) continue;
        ++seen;
        auto c = vec(cam["position"]);
        auto head = vec(Obj(d, who)["position"]);
        // A figure's position is taken as the point she stands on; 1.45 up from there is the
        // height looked for as her head.
        head[1] += 1.45f;
        // The dump gives rotation in degrees, pitch first and then yaw, while sin and cos want
        // radians.
        float pitch = cam["rotation"][0].get<float>() * 3.14159265f / 180,
              yaw = cam["rotation"][1].get<float>() * 3.14159265f / 180;
        // The unit vector the camera looks along. Yaw 0 is +z and a positive pitch looks down:
        // pitch 0 with yaw 90 gives (1, 0, 0), and pitch 90 gives (0, -1, 0).
        std::array<float, 3> fwd{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        std::array<float, 3> to{head[0] - c[0], head[1] - c[1], head[2] - c[2]};
        float len = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
        // The dot product divided by the length of `to` alone, since `fwd` already has length 1.
        float cosAngle = (fwd[0] * to[0] + fwd[1] * to[1] + fwd[2] * to[2]) / len;
        // The cosine falls as the angle grows, so greater than cos 18° (about 0.951) means the
        // head is less than 18° from the middle of the picture.
        EXPECT_GT(cosAngle, std::cos(18.f * 3.14159265f / 180))
            << "at " << s << " s, " << who << " is off the picture: " << line;
        for (const std::string& other : figures) {
            // The speaker can't block herself, and a figure that isn't active isn't drawn,
            // wherever she stands.
            if (other == who || !Active(d, other)) continue;
            for (float h : {1.3f, 1.5f}) {  // her head and shoulders; an over-the-shoulder shot is fine
                auto p = vec(Obj(d, other)["position"]);
                p[1] += h;
                // How far along the line from lens to head the point nearest to `p` lies: 0 at the
                // lens, 1 at the head. `to` is not normalised, hence the squared length. With a
                // head 4 m away and someone 2 m straight ahead, the dot product is 8 and t is 8 /
                // 16 = 0.5.
                float t = ((p[0] - c[0]) * to[0] + (p[1] - c[1]) * to[1] + (p[2] - c[2]) * to[2]) / (len * len);
                // At or below 0 she is level with the lens or behind it, at or above 1 level with
                // the speaker or beyond her; neither can hide the speaker.
                if (t <= 0 || t >= 1) continue;
                // The gap between `p` and that nearest point on the line of sight. Under 0.3 m the
                // line passes through her head or shoulders.
                float dx = c[0] + to[0] * t - p[0], dy = c[1] + to[1] * t - p[1], dz = c[2] + to[2] * t - p[2];
                EXPECT_GT(std::sqrt(dx * dx + dy * dy + dz * dz), 0.3f)
                    << "at " << s << " s, " << other << " stands in front of " << who << ": " << line;
            }
        }
    }
    EXPECT_GE(seen, 30) << "the camera settled on few lines";
}

// Wake up, choose the second uniform at the mirror, get dressed, leave by the door, skip.
TEST(Story, WakeUpChangeAtTheMirrorDressAndLeaveThroughTheCutscene) {
    std::string dir = TempDir();
    // The door is tried twice, at 2.1 s in pyjamas and at 3.3 s dressed, with a dump after each
    // try. The ad is closed at frame 8, about 0.13 s in, well before the first click at 0.3 s.
    auto end = RunScenario("MainMenu",
                           kCloseTheAd +
                               "at 0.3 click Canvas/Menu/WakeUp\n"
                               "at 0.4 hold W\n"
                               "at 0.9 release W\n"
                               "at 1.0 warp Player @Spots/Mirror\n"
                               "at 1.2 hold E\n"
                               "at 1.4 release E\n"
                               "at 1.6 dump " +
                               dir +
                               "/view.json\n"
                               "at 1.7 click Canvas/Outfit/UniformNext\n"
                               "at 1.8 click Canvas/Outfit/Exit\n"
                               "at 2.0 warp Player @Spots/Door\n"
                               "at 2.1 hold E\n"
                               "at 2.3 release E\n"
                               "at 2.4 dump " +
                               dir +
                               "/undressed.json\n"
                               "at 2.6 warp Player @Spots/Wardrobe\n"
                               "at 2.7 hold E\n"
                               "at 2.9 release E\n"
                               "at 3.0 dump " +
                               dir +
                               "/dressed.json\n"
                               "at 3.2 warp Player @Spots/Door\n"
                               "at 3.3 hold E\n"
                               "at 3.5 release E\n"
                               "at 4.5 dump " +
                               dir +
                               "/cutscene.json\n"
                               "at 4.6 click Canvas/Skip\n",
                           60 * 6);
    json view = ReadJson(dir + "/view.json"), undressed = ReadJson(dir + "/undressed.json"),
         dressed = ReadJson(dir + "/dressed.json"), cutscene = ReadJson(dir + "/cutscene.json");
    EXPECT_TRUE(Comp(view, "MirrorPoint", "CustomPoint")["isCustom"]);
    EXPECT_TRUE(Active(view, "Canvas/Outfit"));
    EXPECT_FALSE(Active(view, "Canvas/Walk"));
    EXPECT_FALSE(Comp(view, "Player", "PlayerController")["enabled"]);
    EXPECT_TRUE(Comp(view, "Menu", "MainMenu")["CameraFollow"]);
    EXPECT_TRUE(Active(view, "Player/Looks/Pyjamas")) << "still in her pyjamas";

    EXPECT_EQ(undressed["scene"], "MainMenu") << "the door wants her dressed first";
    EXPECT_TRUE(Active(undressed, "Canvas/ToDo"));
    EXPECT_TRUE(Active(undressed, "Canvas/Walk/Markers/Door"));
    EXPECT_FALSE(Active(dressed, "Player/Looks/Pyjamas"));
    EXPECT_TRUE(Active(dressed, "Player/Looks/Uniforms"));
    EXPECT_TRUE(Active(dressed, "Player/Looks/Uniforms/UniformWinter"));
    EXPECT_FALSE(Active(dressed, "Player/Looks/Uniforms/UniformSailor"));
    // The choice is stored as an index: one click on UniformNext moves it from 0 to 1, which is
    // UniformWinter.
    EXPECT_EQ(dressed["store"]["clothes"]["value"], 1);

    EXPECT_EQ(cutscene["scene"], "1Cutscene");
    EXPECT_TRUE(Active(cutscene, "Sakura/Looks/Uniforms/UniformWinter")) << "she wears her choice there too";
    EXPECT_EQ(end["scene"], "School");
    EXPECT_TRUE(Active(end, "Player/Looks/Uniforms/UniformWinter"));
    NoErrors(end);
}

// Joystick, crouch, knife, kill, carry, drop, and out through the exit button.
TEST(Story, TheTutorialPlayedThroughItsSevenStagesBackToTheMenu) {
    std::string dir = TempDir();
    // The steps follow the order of the lessons, with gaps between them for a stage to finish. The
    // first dump falls after the joystick is let go and before C is pressed, so it catches the
    // crouch lesson still waiting.
    auto end = RunScenario("MainMenu",
                           "at 0.2 click Canvas/Menu/Tutorial\n"
                           "at 0.4 joystick 0 1\n"
                           "at 1.6 joystick 0 0\n"
                           "at 1.7 dump " +
                               dir +
                               "/moved.json\n"
                               "at 1.8 press C\n"
                               "at 3.0 press C\n"
                               "at 3.2 warp Player @Spots/Knife 0 0 -0.6\n"
                               "at 3.4 press E\n"
                               "at 4.6 warp Player @Trainee 0 0 -1.5\n"
                               "at 4.6 face Player @Trainee\n"
                               "at 4.8 press F\n"
                               "at 7.0 warp Player @Trainee/Hips 0 0 -0.6\n"
                               "at 7.2 press E\n"
                               "at 8.6 press Q\n"
                               "at 11.2 dump " +
                               dir +
                               "/done.json\n"
                               "at 11.5 click Canvas/Skip\n",
                           60 * 12);
    json moved = ReadJson(dir + "/moved.json"), done = ReadJson(dir + "/done.json");
    EXPECT_EQ(moved["scene"], "Tutorial");
    EXPECT_EQ(moved["store"]["TutorialComplete"]["value"], 0);  // cleared by the menu's button
    EXPECT_EQ(Comp(moved, "Tutorial", "Tutorial")["_tutorialStage"], 2);
    EXPECT_EQ(Text(moved, "Canvas/Lesson/Text"), "Use C to crouch");  // her key on a desktop
    EXPECT_EQ(Comp(done, "Tutorial", "Tutorial")["_tutorialStage"], 7);
    EXPECT_EQ(Text(done, "Canvas/Skip/Label"), "Exit Tutorial");
    EXPECT_FALSE(Active(done, "Canvas/Lesson/Progress"));
    EXPECT_TRUE(Comp(done, "Trainee", "KillNpc")["isDead"]);
    EXPECT_TRUE(Logged(done, "Kill"));
    EXPECT_EQ(end["scene"], "MainMenu");
    // Leaving through the exit button stores the 1; the same key was 0 in the dump taken early in
    // the lesson.
    EXPECT_EQ(end["store"]["TutorialComplete"]["value"], 1);
    NoErrors(end);
}

// Both runs share one data directory, so what the first stores is there for the second. That one
// starts in the Tutorial scene with no input and must be in the menu within 10 frames.
TEST(Story, ACompletedTutorialSendsItsFirstSceneStraightToTheMenu) {
    std::string dir = TempDir();
    RunScenario("MainMenu", "at 0.2 click Canvas/Menu/Tutorial\nat 0.5 click Canvas/Skip\n", 60, {"--data-dir", dir});
    auto end = RunScenario("Tutorial", "", 10, {"--data-dir", dir});
    EXPECT_EQ(end["scene"], "MainMenu");
}

// A hairstyle and mask chosen at the bedroom mirror, and a name, are there again on the next run.
TEST(Story, AnOutfitAndANameChosenInTheMenuOutliveARestart) {
    std::string dir = TempDir();
    // 30 flowers: more than the field's 24 characters.
    std::string flowers;
    // This flower is a single code point of four UTF-8 bytes, so the typed name is 120 bytes long.
    // A limit that counted bytes would cut it to 6 flowers, and could cut others mid-character.
    for (int i = 0; i < 30; ++i) flowers += "\xF0\x9F\x8C\xB8";
    auto first = RunScenario("MainMenu",
                             kCloseTheAd +
                                 "at 0.2 click Canvas/Menu/Name\n"
                                 "at 0.3 type Canvas/NamePanel/Input " +
                                 flowers +
                                 "\n"
                                 "at 0.4 click Canvas/NamePanel/Enter\n"
                                 "at 0.6 click Canvas/Menu/WakeUp\n"
                                 "at 0.8 warp Player @Spots/Mirror\n"
                                 "at 0.9 hold E\n"
                                 "at 1.1 release E\n"
                                 "at 1.3 click Canvas/Outfit/HairNext\n"
                                 "at 1.4 click Canvas/Outfit/HairNext\n"
                                 "at 1.5 click Canvas/Outfit/MaskNext\n"
                                 "at 1.6 click Canvas/Outfit/Exit\n",
                             120, {"--data-dir", dir});
    std::string name24;
    for (int i = 0; i < 24; ++i) name24 += "\xF0\x9F\x8C\xB8";
    EXPECT_EQ(first["store"]["Name"]["value"], name24);
    // Two clicks on HairNext and one on MaskNext, both counted from index 0.
    EXPECT_EQ(first["store"]["hairs"]["value"], 2);
    EXPECT_EQ(first["store"]["mask"]["value"], 1);

    // A separate run on the same directory with an empty script: whatever she wears here can only
    // have come from the store.
    auto school = RunScenario("School", "", 10, {"--data-dir", dir});
    EXPECT_TRUE(Active(school, "Player/Looks/Hairs/HairBob"));
    EXPECT_FALSE(Active(school, "Player/Looks/Hairs/HairLong"));
    EXPECT_TRUE(Active(school, "Player/Looks/Masks/MaskCloth"));
    auto menu = RunScenario("MainMenu", "", 30, {"--data-dir", dir});
    EXPECT_EQ(Text(menu, "Canvas/Menu/Greeting"), "Hi " + name24 + "!");
}

// The school's lockers: the choosing view in place of the free-look rig, and the rig back after it.
TEST(Story, TheSchoolsLockersChangeHerUniformAndGiveTheCameraBack) {
    std::string dir = TempDir();
    // 80 frames is about 1.33 s, so the run ends a third of a second after Exit is clicked and
    // `end` shows the view already handed back.
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Lockers\n"
                           "at 0.5 hold E\n"
                           "at 0.7 release E\n"
                           "at 0.8 dump " +
                               dir +
                               "/view.json\n"
                               "at 0.9 click Canvas/Outfit/UniformBack\n"
                               "at 1.0 click Canvas/Outfit/Exit\n",
                           80);
    json view = ReadJson(dir + "/view.json");
    EXPECT_TRUE(Comp(view, "Lockers", "CustomPoint")["isCustom"]);
    EXPECT_FALSE(Active(view, "Lockers/FreeLook"));
    EXPECT_FALSE(Comp(view, "MainCamera", "FreeLookCamera")["enabled"]) << "the rig follows its stand-in";
    EXPECT_TRUE(Active(view, "MainCamera"));
    EXPECT_FALSE(Active(view, "Canvas/HUD"));
    EXPECT_TRUE(Active(view, "Canvas/Outfit"));
    // The camera must sit on the view point itself, to within a millimetre, by 0.3 s after E goes
    // down.
    EXPECT_LT(Distance(Obj(view, "MainCamera")["position"], Obj(view, "Lockers/View")["position"]), 1e-3f);
    // From here on the checks mirror those on `view`: what the choosing view switched off must be
    // on again, or she would be left without camera, HUD or controls.
    EXPECT_FALSE(Comp(end, "Lockers", "CustomPoint")["isCustom"]);
    EXPECT_TRUE(Active(end, "Lockers/FreeLook"));
    EXPECT_TRUE(Comp(end, "MainCamera", "FreeLookCamera")["enabled"]);
    EXPECT_TRUE(Active(end, "Canvas/HUD"));
    EXPECT_TRUE(Comp(end, "Player", "PlayerController")["enabled"]);
    EXPECT_TRUE(Active(end, "Player/Looks/Uniforms/UniformGym"));  // back from the first wraps to the last
    EXPECT_EQ(end["store"]["clothes"]["value"], 2);
    NoErrors(end);
}

}  // namespace
