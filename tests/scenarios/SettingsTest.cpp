// The pause menu, the settings, seats, the bicycle, the window's focus and the house ads, played
// headless on the real scenes: what a player meets when she stops the game, changes her settings
// and starts again, sits on a bench, rides across the courtyard, alt-tabs away, or opens the
// main menu on a machine where the ads fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

std::string At(double t, const std::string& command) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "at %.3f ", t);
    return buf + command + "\n";
}

const std::string kPause = "Canvas/Pause";
const std::string kCard = "Canvas/Pause/Panel/Card/";
const std::string kSettings = "Canvas/Settings/Panel/Card/";

bool AnimBool(const json& d, const std::string& path, const std::string& name) {
    for (const auto& p : Comp(d, path, "Animator")["parameters"])
        if (p == name + "=true") return true;
    return false;
}

double Time(const json& d) { return d["time"].get<double>(); }

// Escape pauses at a twentieth of the speed, double speed is chosen on the panel, and after
// Resume one second of play is two seconds of game time; the panel's button opens it as Escape does.
TEST(Settings, PauseDoubleSpeedAndResumeRunsTheSchoolTwiceAsFast) {
    std::string dir = TempDir();
    std::string s = AtFrame(10, "press Escape") + AtFrame(12, "dump " + dir + "/paused.json") +
                    AtFrame(72, "dump " + dir + "/paused-later.json") +
                    AtFrame(80, "set " + kCard + "DoubleSpeed true") + AtFrame(81, "dump " + dir + "/chosen.json") +
                    AtFrame(90, "click " + kCard + "Resume") + AtFrame(92, "dump " + dir + "/resumed.json") +
                    AtFrame(152, "dump " + dir + "/second.json") + AtFrame(160, "click " + kPause + "/Button") +
                    AtFrame(162, "dump " + dir + "/button.json");
    RunScenario("School", s, 170);

    json paused = ReadJson(dir + "/paused.json");
    EXPECT_TRUE(Comp(paused, kPause, "PauseMenu")["isPaused"]);
    EXPECT_TRUE(Active(paused, "Canvas/Pause/Panel"));
    EXPECT_FLOAT_EQ(paused["timeScale"].get<float>(), 0.05f);
    // A second of play behind the panel is a twentieth of a second of the school's day.
    EXPECT_NEAR(Time(ReadJson(dir + "/paused-later.json")) - Time(paused), 0.05, 1e-4);

    json chosen = ReadJson(dir + "/chosen.json");
    EXPECT_TRUE(Comp(chosen, kPause, "PauseMenu")["isTwoTime"]);
    EXPECT_FLOAT_EQ(chosen["timeScale"].get<float>(), 0.05f);  // chosen, not yet in force

    json resumed = ReadJson(dir + "/resumed.json");
    json second = ReadJson(dir + "/second.json");
    EXPECT_FALSE(Active(resumed, "Canvas/Pause/Panel"));
    EXPECT_FLOAT_EQ(second["timeScale"].get<float>(), 2.f);
    EXPECT_NEAR(Time(second) - Time(resumed), 2.0, 1e-3);  // 60 frames of 1/60 s at double speed

    json button = ReadJson(dir + "/button.json");
    EXPECT_TRUE(Comp(button, kPause, "PauseMenu")["isPaused"]);
    EXPECT_TRUE(Active(button, "Canvas/Pause/Panel"));
}

// Walking when Escape is pressed: she stops at once and stays where she is behind the panel,
// although the key is still held; on resume she walks on.
TEST(Settings, TheKeysDoNotMoveHerBehindThePausePanel) {
    std::string dir = TempDir();
    std::string s = AtFrame(5, "hold W") + AtFrame(40, "press Escape") + AtFrame(42, "dump " + dir + "/a.json") +
                    AtFrame(50, "press E") + AtFrame(50, "press C") + AtFrame(160, "dump " + dir + "/b.json") +
                    AtFrame(170, "press Escape") + AtFrame(230, "dump " + dir + "/c.json");
    RunScenario("School", s, 240);
    json a = ReadJson(dir + "/a.json"), b = ReadJson(dir + "/b.json"), c = ReadJson(dir + "/c.json");
    json pa = Obj(a, "Player")["position"], pb = Obj(b, "Player")["position"];
    EXPECT_LT(std::hypot(pa[0].get<float>() - pb[0].get<float>(), pa[2].get<float>() - pb[2].get<float>()), 1e-3f);
    EXPECT_FALSE(Comp(b, "Player", "PlayerController")["isCrouch"]);  // C reached nothing
    EXPECT_GT(Distance(Obj(c, "Player")["position"], pb), 0.3f);
}

// Escape on the settings or controls page goes back to the pause card, still paused; only the
// next Escape resumes, and no page is left open over play.
TEST(Settings, EscapeStepsBackThroughThePagesBeforeItResumes) {
    std::string dir = TempDir();
    std::string s = AtFrame(5, "press Escape") + AtFrame(8, "click " + kCard + "Settings") +
                    AtFrame(10, "click " + kSettings + "Controls") + AtFrame(14, "press Escape") +
                    AtFrame(17, "dump " + dir + "/a.json") + AtFrame(20, "press Escape") +
                    AtFrame(23, "dump " + dir + "/b.json") + AtFrame(26, "press Escape");
    json end = RunScenario("School", s, 30);
    json a = ReadJson(dir + "/a.json"), b = ReadJson(dir + "/b.json");
    EXPECT_TRUE(Comp(a, kPause, "PauseMenu")["isPaused"]);
    EXPECT_FALSE(Active(a, "Canvas/Controls/Panel"));
    EXPECT_TRUE(Active(a, "Canvas/Settings/Panel"));
    EXPECT_TRUE(Comp(b, kPause, "PauseMenu")["isPaused"]);
    EXPECT_FALSE(Active(b, "Canvas/Settings/Panel"));
    EXPECT_TRUE(Active(b, "Canvas/Pause/Panel"));
    EXPECT_FALSE(Comp(end, kPause, "PauseMenu")["isPaused"]);
    EXPECT_FALSE(Active(end, "Canvas/Pause/Panel"));
}

// Every setting changed in one run is in force in the next one started on the same data folder:
// the screen's size, the sun's shadow, both volumes, the field of view, the frame-rate readout
// and the camera's axes. A run given its own window keeps it, and the panel says so.
TEST(Settings, EveryChoiceIsStoredAndAppliedAgainAtTheNextStart) {
    std::string dir = TempDir();
    std::string s = AtFrame(5, "press Escape") + AtFrame(6, "click " + kCard + "Settings") +
                    AtFrame(8, "set " + kSettings + "Resolution 0") + AtFrame(8, "set " + kSettings + "Shadows false") +
                    AtFrame(8, "set " + kSettings + "Sound 0.3") + AtFrame(8, "set " + kSettings + "Music 0.2") +
                    AtFrame(8, "set " + kSettings + "Fov 55") + AtFrame(8, "set " + kSettings + "FPS true") +
                    AtFrame(8, "set " + kCard + "InvertX true") + AtFrame(8, "set " + kCard + "InvertY false") +
                    AtFrame(10, "dump " + dir + "/first.json");
    RunScenario("School", s, 12, {"--data-dir", dir});
    json first = ReadJson(dir + "/first.json");
    json next = RunScenario("School", "", 3, {"--data-dir", dir});

    for (const json* d : {&first, &next}) {
        SCOPED_TRACE(d == &first ? "the run that changed them" : "the next run");
        EXPECT_EQ((*d)["screen"]["width"], 800);
        EXPECT_EQ((*d)["screen"]["height"], 480);
        EXPECT_TRUE((*d)["screen"]["fullScreen"]);
        EXPECT_EQ(Comp(*d, "Sun", "Light")["shadowStrength"], 0);
        EXPECT_NEAR((*d)["volume"].get<float>(), 0.3f, 1e-6f);
        EXPECT_NEAR(Comp(*d, "Music", "AudioSource")["volume"].get<float>(), 0.2f, 1e-6f);
        EXPECT_NEAR(Comp(*d, "MainCamera", "FreeLookCamera")["m_Lens"]["FieldOfView"].get<float>(), 55.f, 1e-4f);
        EXPECT_TRUE(Active(*d, "Canvas/Settings/FPS"));
        EXPECT_TRUE(Comp(*d, "MainCamera", "FreeLookCamera")["m_XAxis"]["m_InvertInput"]);
        EXPECT_FALSE(Comp(*d, "MainCamera", "FreeLookCamera")["m_YAxis"]["m_InvertInput"]);
        EXPECT_FALSE(Active(*d, kSettings + "WindowNote"));
    }
    // The next run's panel shows what is in force.
    EXPECT_EQ(Comp(next, kSettings + "Resolution", "Dropdown")["value"], 0);
    EXPECT_FALSE(Comp(next, kSettings + "Shadows", "Toggle")["isOn"]);
    EXPECT_NEAR(Comp(next, kSettings + "Sound", "Slider")["value"].get<float>(), 0.3f, 1e-6f);
    EXPECT_NEAR(Comp(next, kSettings + "Music", "Slider")["value"].get<float>(), 0.2f, 1e-6f);
    EXPECT_NEAR(Comp(next, kSettings + "Fov", "Slider")["value"].get<float>(), 55.f, 1e-4f);
    EXPECT_TRUE(Comp(next, kSettings + "FPS", "Toggle")["isOn"]);
    EXPECT_TRUE(Comp(next, kCard + "InvertX", "Toggle")["isOn"]);
    EXPECT_FALSE(Comp(next, kCard + "InvertY", "Toggle")["isOn"]);
    EXPECT_EQ(next["store"]["ShowFPS"]["value"], 1);

    // Shadows on again: the sun's own strength comes back.
    json on = RunScenario("School",
                          AtFrame(2, "press Escape") + AtFrame(3, "click " + kCard + "Settings") +
                              AtFrame(4, "set " + kSettings + "Shadows true"),
                          6, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(Comp(on, "Sun", "Light")["shadowStrength"].get<float>(), 0.7f);

    // --windowed: the stored 800 x 480 is not applied, and the note under the choice shows.
    json windowed = RunScenario("School", "", 3, {"--data-dir", dir, "--windowed", "1024x600"});
    EXPECT_EQ(windowed["screen"]["width"], 1024);
    EXPECT_EQ(windowed["screen"]["height"], 600);
    EXPECT_TRUE(windowed["screen"]["keepsWindow"]);
    EXPECT_TRUE(Active(windowed, kSettings + "WindowNote"));
}

// The interface size picked on the pause menu's settings is over every canvas at once and again
// at the next start on the same data folder, shown on the panel; the main menu's panel changes
// the same entry. A first run is at 100 % and stores nothing.
TEST(Settings, TheInterfaceSizeIsAppliedAtOnceAndAgainAtTheNextStart) {
    std::string dir = TempDir();
    json first = RunScenario("School", "", 3, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(first["screen"]["uiScale"].get<float>(), 1.f);
    EXPECT_FALSE(first["store"].contains("UiScale"));
    EXPECT_EQ(Comp(first, kSettings + "UiScale", "Dropdown")["value"], 0);

    json picked = RunScenario("School",
                              AtFrame(5, "press Escape") + AtFrame(6, "click " + kCard + "Settings") +
                                  AtFrame(8, "set " + kSettings + "UiScale 2"),
                              9, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(picked["screen"]["uiScale"].get<float>(), 1.5f);
    EXPECT_EQ(picked["store"]["UiScale"]["value"], 150);

    json next = RunScenario("School", "", 3, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(next["screen"]["uiScale"].get<float>(), 1.5f);
    EXPECT_EQ(Comp(next, kSettings + "UiScale", "Dropdown")["value"], 2);

    json menu = RunScenario(
        "MainMenu", AtFrame(2, "click Canvas/SettingsButton") + AtFrame(3, "set Canvas/Settings/Panel/Card/UiScale 3"),
        4, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(menu["screen"]["uiScale"].get<float>(), 2.f);
    json school = RunScenario("School", "", 3, {"--data-dir", dir});
    EXPECT_FLOAT_EQ(school["screen"]["uiScale"].get<float>(), 2.f);
    EXPECT_EQ(Comp(school, kSettings + "UiScale", "Dropdown")["value"], 3);

    // The HUD's top row stays apart at the larger sizes: the objective card, the pause button and
    // the clock side by side, none over another, all on the screen.
    for (const json* d : {&next, &school}) {
        auto rect = [&](const std::string& path) { return Comp(*d, path, "RectTransform"); };
        json objective = rect("Canvas/HUD/Objective"), pause = rect("Canvas/Pause/Button"),
             clock = rect("Canvas/HUD/Clock");
        float ui = (*d)["screen"]["uiScale"].get<float>();
        EXPECT_GE(objective["screenMin"][0].get<float>(), 0) << ui;
        EXPECT_LT(objective["screenMax"][0].get<float>(), pause["screenMin"][0].get<float>()) << ui;
        EXPECT_LT(pause["screenMax"][0].get<float>(), clock["screenMin"][0].get<float>()) << ui;
        EXPECT_LE(clock["screenMax"][0].get<float>(), (*d)["screen"]["width"].get<float>()) << ui;
    }
}

// The frame-rate readout is off on a first run; the main menu's Settings opens the same panel.
TEST(Settings, FirstRunHidesTheFrameRateAndTheMainMenuOpensTheSettings) {
    json school = RunScenario("School", "", 3);
    EXPECT_FALSE(Active(school, "Canvas/Settings/FPS"));
    EXPECT_EQ(school["store"]["ShowFPS"]["value"], 0);
    json menu = RunScenario("MainMenu", AtFrame(2, "click Canvas/SettingsButton"), 4);
    EXPECT_TRUE(Active(menu, "Canvas/Settings/Panel"));
    json back = RunScenario(
        "MainMenu", AtFrame(2, "click Canvas/SettingsButton") + AtFrame(3, "click Canvas/Settings/Panel/Card/Back"), 5);
    EXPECT_FALSE(Active(back, "Canvas/Settings/Panel"));
}

// On the bench by the hallway: E sits her down facing away from its back, with her walk off
// and the cushion hidden; E again within half a second does nothing, after it she stands, and
// she can walk away from the bench.
TEST(Settings, SitOnABenchAndStandUp) {
    std::string dir = TempDir();
    const std::string seat = "Courtyard/Bench0/Place";
    double t = 0.5;
    std::string s = At(0.2, "warp Player @Spots/BenchFront") + At(0.25, "face Player @" + seat) + At(t, "press E") +
                    At(t + 0.1, "dump " + dir + "/seated.json") + At(t + 0.44, "press E") +
                    At(t + 0.47, "dump " + dir + "/early.json") + At(t + 0.56, "press E") +
                    At(t + 0.6, "dump " + dir + "/stood.json") + At(t + 0.7, "hold S") + At(t + 1.7, "release S") +
                    At(t + 1.8, "dump " + dir + "/away.json");
    RunScenario("School", s, int((t + 2) * 60));

    json seated = ReadJson(dir + "/seated.json");
    EXPECT_TRUE(Comp(seated, seat, "Sit")["isSit"]);
    EXPECT_FALSE(Comp(seated, "Player", "PlayerController")["enabled"]);
    EXPECT_TRUE(AnimBool(seated, "Player", "Sit"));
    EXPECT_LT(Distance(Obj(seated, "Player")["position"], Obj(seated, seat)["position"]), 1e-3f);
    EXPECT_FALSE(Active(seated, seat + "/Cushion"));
    EXPECT_FALSE(Comp(seated, seat + "/Prompt", "PromptLabel")["enabled"]);

    json early = ReadJson(dir + "/early.json");
    EXPECT_TRUE(Comp(early, seat, "Sit")["isSit"]) << "stood up inside the half-second";

    json stood = ReadJson(dir + "/stood.json");
    EXPECT_FALSE(Comp(stood, seat, "Sit")["isSit"]);
    EXPECT_TRUE(Comp(stood, "Player", "PlayerController")["enabled"]);
    EXPECT_FALSE(AnimBool(stood, "Player", "Sit"));
    EXPECT_TRUE(Active(stood, seat + "/Cushion"));

    json away = ReadJson(dir + "/away.json");
    EXPECT_GT(Distance(Obj(away, "Player")["position"], Obj(away, seat)["position"]), 0.5f) << "stuck on the bench";
}

// Beside the bicycle, E held mounts her; W held rides it across the courtyard with her seated on
// the saddle, faster the longer she holds it; Q puts her down at its side, walking again.
TEST(Settings, RideTheBicycleAcrossTheCourtyardAndGetOff) {
    std::string dir = TempDir();
    const std::string bike = "Courtyard/Bicycle";
    std::string s = At(0.2, "warp Player @Spots/Bicycle -0.3 0 0.7") + At(0.3, "hold E") + At(0.4, "release E") +
                    At(0.45, "dump " + dir + "/mounted.json") + At(0.5, "hold W") +
                    At(2.5, "dump " + dir + "/riding.json") + At(2.6, "release W") + At(2.7, "hold Q") +
                    At(2.75, "release Q") + At(2.8, "dump " + dir + "/off.json") + At(3.0, "hold A") +
                    At(3.5, "release A");
    json end = RunScenario("School", s, 4 * 60);

    json mounted = ReadJson(dir + "/mounted.json");
    EXPECT_TRUE(Comp(mounted, bike, "Bike")["isPlay"]);
    EXPECT_TRUE(mounted["statics"]["GameManager"]["isRide"]);
    EXPECT_FALSE(Comp(mounted, "Player", "PlayerController")["enabled"]);
    EXPECT_TRUE(AnimBool(mounted, "Player", "Sit"));

    json riding = ReadJson(dir + "/riding.json");
    float ridden = Distance(Obj(riding, bike)["position"], Obj(mounted, bike)["position"]);
    EXPECT_GT(ridden, 8.f) << "two seconds at 4 to 6 units a second";
    EXPECT_GT(Comp(riding, bike, "Bike")["speed"].get<float>(), 5.5f);
    // She is held on the saddle (a frame behind the bicycle, as it moves after placing her).
    EXPECT_LT(Distance(Obj(riding, "Player")["position"], Obj(riding, bike + "/Saddle")["position"]), 0.15f);

    json off = ReadJson(dir + "/off.json");
    EXPECT_FALSE(Comp(off, bike, "Bike")["isPlay"]);
    EXPECT_FALSE(off["statics"]["GameManager"]["isRide"]);
    EXPECT_TRUE(Comp(off, "Player", "PlayerController")["enabled"]);
    EXPECT_FALSE(AnimBool(off, "Player", "Sit"));
    EXPECT_LT(Distance(Obj(off, "Player")["position"], Obj(off, bike + "/Exit")["position"]), 0.05f);
    // Walking again: A moves her.
    EXPECT_GT(Distance(Obj(end, "Player")["position"], Obj(off, "Player")["position"]), 0.2f);
}

// Her walk's steps play the footstep sounds, and not always the same one; on a desktop the
// phone's camera freeze stays off, on a phone it holds the designed speeds.
TEST(Settings, FootstepsVaryAsSheWalks) {
    std::string dir = TempDir();
    std::string s = At(0.1, "hold A");
    for (int i = 0; i < 12; ++i) s += At(0.5 + i * 0.25, "dump " + dir + "/step" + std::to_string(i) + ".json");
    RunScenario("School", s, 4 * 60);
    std::set<std::string> clips, picks;
    for (int i = 0; i < 12; ++i) {
        json d = ReadJson(dir + "/step" + std::to_string(i) + ".json");
        clips.insert(Comp(d, "Player/Feet", "AudioSource")["clip"].get<std::string>());
        picks.insert(std::to_string(Comp(d, "Player/Feet", "WalkNew")["WalkInt"].get<int>()));
    }
    EXPECT_GE(clips.size(), 2u);
    EXPECT_GE(picks.size(), 2u);

    json desktop = RunScenario("School", "", 3);
    EXPECT_FALSE(Comp(desktop, "MainCamera", "Cine")["enabled"]);
    json phone = RunScenario("School", "", 3, {"--mobile"});
    EXPECT_TRUE(Comp(phone, "MainCamera", "Cine")["enabled"]);
    EXPECT_GT(Comp(phone, "MainCamera", "Cine")["XSensiInicial"].get<float>(), 0.f);
}

// The town's bicycle rides too, down the street.
TEST(Settings, TheTownHasABicycle) {
    std::string s = At(0.2, "warp Player @Spots/Bicycle -0.3 0 0.7") + At(0.3, "hold E") + At(0.4, "release E") +
                    At(0.5, "hold W") + At(1.5, "release W");
    json end = RunScenario("City", s, 2 * 60);
    EXPECT_TRUE(Comp(end, "Street/Bicycle", "Bike")["isPlay"]);
    EXPECT_GT(Distance(Obj(end, "Street/Bicycle")["position"], Obj(end, "Spots/Bicycle")["position"]), 3.f);
}

// Alt-tab: the window's focus goes and the school pauses; coming back leaves the panel open
// until the player resumes.
TEST(Settings, FocusLossPausesAndFocusInDoesNotResume) {
    std::string dir = TempDir();
    std::string s = AtFrame(10, "focus out") + AtFrame(12, "dump " + dir + "/out.json") + AtFrame(20, "focus in") +
                    AtFrame(40, "dump " + dir + "/in.json") + AtFrame(50, "press Escape");
    json end = RunScenario("School", s, 60);
    for (const char* f : {"/out.json", "/in.json"}) {
        json d = ReadJson(dir + f);
        EXPECT_TRUE(Comp(d, kPause, "PauseMenu")["isPaused"]) << f;
        EXPECT_TRUE(Active(d, "Canvas/Pause/Panel")) << f;
        EXPECT_FLOAT_EQ(d["timeScale"].get<float>(), 0.05f) << f;
    }
    EXPECT_FALSE(Comp(end, kPause, "PauseMenu")["isPaused"]);
    EXPECT_FLOAT_EQ(end["timeScale"].get<float>(), 1.f);
}

// The main menu's house ads, reached from the pause menu as a player would: a card once the
// service is up and a banner at the bottom centre; each kind of failure writes its one line and
// nothing else happens. The school itself never shows an ad.
struct AdCase {
    const char* fail;   // "" for none
    const char* line;   // the one line the failure writes (a prefix)
    bool card, banner;  // what is on screen afterwards
    bool loadAsked;     // whether the interstitial was asked for
};

bool LoggedPrefix(const json& d, const std::string& prefix) {
    for (const auto& l : d["log"])
        if (l.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(Settings, EveryAdFailureWritesItsLineAndThePlayGoesOn) {
    const AdCase cases[] = {
        {"", "Showing Ad: Interstitial_Android", true, true, true},
        {"init", "Ads Initialization Failed: INTERNAL_ERROR - ", false, true, false},
        {"load", "Error loading Ad Unit: Interstitial_Android - INTERNAL_ERROR - ", false, true, true},
        {"show", "Error showing Ad Unit Interstitial_Android: INTERNAL_ERROR - ", false, true, true},
        {"banner", "Banner Error: ", true, false, true},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(std::string("ads fail ") + c.fail);
        std::string dir = TempDir();
        std::string script = std::string(*c.fail ? AtFrame(1, std::string("ads fail ") + c.fail) : "") +
                             AtFrame(3, "dump " + dir + "/school.json") + AtFrame(5, "press Escape") +
                             AtFrame(7, "click " + kCard + "Menu");
        json menu = RunScenario("School", script, 30, ReturningPlayer());
        json school = ReadJson(dir + "/school.json");
        EXPECT_FALSE(school["objects"].contains("HouseAd"));
        EXPECT_FALSE(school["objects"].contains("HouseBanner"));

        EXPECT_EQ(menu["scene"], "MainMenu");
        EXPECT_TRUE(LoggedPrefix(menu, c.line)) << menu["log"].dump();
        EXPECT_EQ(menu["objects"].contains("HouseAd"), c.card);
        EXPECT_EQ(menu["objects"].contains("HouseBanner"), c.banner);
        EXPECT_EQ(Logged(menu, "Loading Ad: Interstitial_Android"), c.loadAsked);
        int failures = 0;
        for (const char* p :
             {"Ads Initialization Failed", "Error loading Ad Unit", "Error showing Ad Unit", "Banner Error"})
            failures += LoggedPrefix(menu, p);
        EXPECT_EQ(failures, *c.fail ? 1 : 0);
    }
}

// The card's close button takes it away; the banner stays at the bottom.
TEST(Settings, TheInterstitialClosesWithItsButton) {
    std::string dir = TempDir();
    std::string s = AtFrame(10, "dump " + dir + "/card.json") + AtFrame(12, "click HouseAd/Card/Close") +
                    AtFrame(14, "dump " + dir + "/closed.json");
    RunScenario("MainMenu", s, 16, ReturningPlayer());
    json card = ReadJson(dir + "/card.json");
    ASSERT_TRUE(card["objects"].contains("HouseAd"));
    json closed = ReadJson(dir + "/closed.json");
    EXPECT_FALSE(closed["objects"].contains("HouseAd"));
    EXPECT_TRUE(closed["objects"].contains("HouseBanner"));
}

}  // namespace

// A field of view the slider cannot give (none, negative, past a fish-eye) is not the player's:
// the camera opens at the default and the store holds it again; one in range is kept.
TEST(Settings, AStoredFieldOfViewOutsideItsSliderIsPutBackToTheDefault) {
    struct Case {
        const char* stored;
        float seen;
    } cases[] = {{"0", 40}, {"-5", 40}, {"29.99", 40}, {"30", 30}, {"70", 70}, {"70.01", 40}, {"179.5", 40}, {"1e38", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string dir = TempDir();
        WriteText(dir + "/settings.json",
                  std::string(R"({"keys": {"FOV": {"type": "float", "value": )") + c.stored + "}}}");
        json d = RunScenario("School", "", 3, {"--data-dir", dir});
        EXPECT_NEAR(Comp(d, "MainCamera", "FreeLookCamera")["m_Lens"]["FieldOfView"].get<float>(), c.seen, 1e-4f);
        EXPECT_NEAR(d["store"]["FOV"]["value"].get<float>(), c.seen, 1e-4f);
        // The slider offers exactly the range the store keeps.
        EXPECT_EQ(Comp(d, kSettings + "Fov", "Slider")["minValue"], 30);
        EXPECT_EQ(Comp(d, kSettings + "Fov", "Slider")["maxValue"], 70);
    }
}
