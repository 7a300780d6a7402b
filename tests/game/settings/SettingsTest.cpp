// The pause menu, the graphics and sound settings and the head-up display widgets.
#include <cmath>
#include <functional>
#include <limits>

#include "game/GameFixture.h"
#include "game/settings/AppVersion.h"
#include "game/settings/CanvasSwitch.h"
#include "game/settings/ConfigMenu.h"
#include "game/settings/ConfigPortable.h"
#include "game/settings/FPS.h"
#include "game/settings/GameSettings.h"
#include "game/settings/MainSound.h"
#include "game/settings/PauseMenu.h"
#include "game/settings/SetRenderLOD.h"
#include "game/settings/SettingControl.h"
#include "game/settings/SliderCircle.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Log.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Fixture for the pause menu. The four pointers stay null until MakePause fills them with objects
// that belong to the test's world, so a test calls MakePause before it touches the panel, the rig
// or a toggle.
class PauseTest : public GameFixture {
protected:
    // The school with its game manager and a pause panel whose toggles are bound to the axes.
    PauseMenu& MakePause() {
        // The player comes before the rig, because the rig is given the address of her transform
        // to follow.
        MakePlayer({0, 0, 0});
        MakeGameManager();
        rig = &Point("FreeLook", {}).AddComponent<FreeLookCamera>();
        rig->m_Follow = &player->transform();
        panel = &Point("PausePanel", {});
        // The panel starts hidden, so a test that finds it active knows the menu opened it.
        panel->SetActive(false);
        yToggle = &MakeToggle("InvertYToggle");
        xToggle = &MakeToggle("InvertXToggle");
        auto& pm = Point("Pause", {}).AddComponent<PauseMenu>();
        pm._pauseMenu = panel;
        pm._freeLook = rig;
        pm._yToggle = yToggle;
        pm._xToggle = xToggle;
        // These bindings stand in for the scene's own. Using a toggle through SetIsOn reaches
        // Yaxis or Xaxis, which flips the axis and stores it; a toggle that merely shows a stored
        // axis must not come through here.
        yToggle->onValueChanged.AddListener([&pm](const Arg&) { pm.Yaxis(); });
        xToggle->onValueChanged.AddListener([&pm](const Arg&) { pm.Xaxis(); });
        return pm;
    }
    // The state is written straight to isOn before any listener is added, so building a toggle
    // reports no change.
    Toggle& MakeToggle(const std::string& name) {
        auto& go = world->Make(name, &MakeCanvas());
        go.AddComponent<RectTransform>();
        auto& t = go.AddComponent<Toggle>();
        t.isOn = false;
        return t;
    }
    FreeLookCamera* rig = nullptr;
    GameObject* panel = nullptr;
    Toggle* yToggle = nullptr;
    Toggle* xToggle = nullptr;
};

// Goes once round a pause with the key alone. _timeScale is the speed asked for and
// Time::timeScale() the one in force, a step later, which is why the two are checked at different
// moments.
TEST_F(PauseTest, EscapePausesThroughTheGameSpeedAndResumesWhatWasInForce) {
    PauseMenu& pm = MakePause();
    Step(1);
    keys.Press(KeyCode::Escape);
    Step(1);
    EXPECT_TRUE(pm.isPaused);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(GameManager::_timeScale, 0.05f);
    Step(1);  // the game manager applies it on its next step
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    Step(5);  // held down, not pressed again: stays paused
    EXPECT_TRUE(pm.isPaused);
    keys.Press(KeyCode::Escape);
    // Two steps: one for the menu to take the key, one for the game manager to put the speed of 1
    // back in force.
    Step(2);
    EXPECT_FALSE(pm.isPaused);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// Settings and controls open over the pause card, each a view of the interface: Escape steps
// back one panel at a time and only then resumes, and resuming never leaves one of them over play.
TEST_F(PauseTest, EscapeClosesThePanelsOverThePauseBeforeItResumes) {
    PauseMenu& pm = MakePause();
    // Builds a hidden-or-shown view the way the menu expects one over the pause card: an object on
    // the canvas carrying a Modal.
    auto view = [&](const std::string& name) -> GameObject& {
        GameObject& go = world->Make(name, &MakeCanvas());
        go.AddComponent<RectTransform>();
        go.AddComponent<Modal>();
        return go;
    };
    // Inside this test the name stands for the panel and hides the game's settings table of the
    // same name.
    GameObject& settings = view("SettingsPanel");
    GameObject& controls = view("ControlsPanel");
    settings.SetActive(false);
    controls.SetActive(false);
    // Controls is listed after settings and is also opened after it below; it is the one the first
    // Escape closes.
    pm._overPanels = {&settings, &controls};
    Step(1);
    keys.Press(KeyCode::Escape);
    Step(2);
    // With both views open it takes three presses to get back to play: the first closes controls,
    // the second settings, the third resumes. The game has to stay paused through the first two.
    settings.SetActive(true);
    controls.SetActive(true);
    keys.Press(KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(pm.isPaused);
    EXPECT_TRUE(settings.activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    keys.Press(KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(pm.isPaused);
    EXPECT_FALSE(settings.activeSelf());
    keys.Press(KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(pm.isPaused);

    // Resume from the card's button with the settings still open: both go.
    pm.Pause(true);
    settings.SetActive(true);
    pm.Pause(false);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

// The speed switch only changes what the pause will return to. The speeds in force run 0.05 while
// paused, 2 after the first resume, then 1 once the switch is flipped back during the second
// pause.
TEST_F(PauseTest, DoubleSpeedTakesEffectOnResumeOnly) {
    PauseMenu& pm = MakePause();
    Step(1);
    pm.Pause(true);
    // This is the menu's own speed switch, a method that happens to share its name with the
    // engine's clock, Time, read below.
    pm.Time();
    Step(2);
    EXPECT_TRUE(pm.isTwoTime);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);  // chosen, not yet in force
    pm.Pause(false);
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.f);
    // Pausing again keeps 2 to come back to; switching it off gives 1.
    pm.Pause(true);
    EXPECT_FLOAT_EQ(pm.TimeReturn, 2.f);
    pm.Time();
    pm.Pause(false);
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// Sixty steps make one real second, and at a speed of 0.05 that second adds 0.05 to the game's
// clock.
TEST_F(PauseTest, PausedGameRunsAtOneTwentiethSpeed) {
    PauseMenu& pm = MakePause();
    Step(1);
    pm.Pause(true);
    // The game manager needs these steps to bring the slow speed into force. Were the clock read
    // sooner, one frame at full speed would add about 0.017 seconds, far beyond the tolerance of
    // 0.0001.
    Step(2);
    float before = Time::time();
    Step(60);
    EXPECT_NEAR(Time::time() - before, 0.05f, 1e-4f);
}

// Behind the panel the school goes on slowly, but the player's keys do nothing: W held does not
// walk her, E and F pressed reach nothing; Escape alone gets through, and closes it.
TEST_F(PauseTest, NoGameControlIsLiveBehindThePanelButEscape) {
    PauseMenu& pm = MakePause();
    Step(1);
    // W is held from here to the end of the test and never pressed again, so her stopping and
    // walking on can only come from the pause.
    keys.Hold(KeyCode::W);
    Step(20);
    Vector3 walked = player->transform().position();
    EXPECT_GT(Vector3::Distance(walked, {0, 0, 0}), 0.05f);  // the keys are live while playing
    keys.Press(KeyCode::Escape);
    Step(1);
    ASSERT_TRUE(pm.isPaused);
    // Taken after the step that paused, since she was still walking until then.
    Vector3 at = player->transform().position();
    Step(60);
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
    EXPECT_EQ(Joystick::Vertical(), 0.f);
    Vector3 now = player->transform().position();
    // Height is left out of the distance: only movement across the floor would mean that W got
    // through.
    EXPECT_LT(std::hypot(now.x - at.x, now.z - at.z), 1e-3f) << "she walked behind the panel";
    keys.Press(KeyCode::Escape);
    Step(1);
    EXPECT_FALSE(pm.isPaused);
    Step(20);  // W is still held: she walks on
    EXPECT_GT(Vector3::Distance(player->transform().position(), at), 0.05f);
}

// Going back to the menu from an open panel hands the controls to the next scene.
TEST_F(PauseTest, LeavingTheSceneWhilePausedFreesTheControls) {
    PauseMenu& pm = MakePause();
    // The factory hands back an empty scene, so Menu() can change scene without the real main menu
    // being loaded.
    Engine::Instance().SetSceneFactory([](const std::string& name) { return std::make_unique<Scene>(name); });
    Step(1);
    pm.Pause(true);
    // Input's paused state is static and belongs to no scene. If leaving did not release it, the
    // next scene would start with its controls dead and no pause menu to free them.
    EXPECT_TRUE(Input::paused());
    pm.Menu();
    Step(1);
    EXPECT_FALSE(Input::paused());
}

// Starts with neither axis stored. Had showing the state run the toggles' bindings, Yaxis would
// have flipped InvertY to false and stored 0, and the checks on the store, the menu and the rig
// would all fail.
TEST_F(PauseTest, FirstRunStoresTheAxesAndShowsThemWithoutFlipping) {
    PauseMenu& pm = MakePause();
    Step(2);
    // The fallback of -1 tells a missing key from a stored one; with a fallback of 0 the check on
    // InvertX would pass even if nothing had been written.
    EXPECT_EQ(SettingsStore::GetInt("InvertY", -1), 1);
    EXPECT_EQ(SettingsStore::GetInt("InvertX", -1), 0);
    EXPECT_TRUE(pm.InvertY);
    EXPECT_FALSE(pm.InvertX);
    // The toggles show the state; their change bindings did not run.
    EXPECT_TRUE(yToggle->isOn);
    EXPECT_FALSE(xToggle->isOn);
    EXPECT_TRUE(rig->m_YAxis.m_InvertInput);
    EXPECT_FALSE(rig->m_XAxis.m_InvertInput);
}

TEST_F(PauseTest, StoredAxesAreReadAsNonZeroAndTogglesFlipAndStore) {
    // Both values are the opposite of the defaults, InvertY 1 and InvertX 0, so a menu that
    // ignored the store would be caught.
    SettingsStore::SetInt("InvertY", 0);
    SettingsStore::SetInt("InvertX", 7);  // any non-zero value reads as inverted
    PauseMenu& pm = MakePause();
    Step(1);
    EXPECT_FALSE(pm.InvertY);
    EXPECT_TRUE(pm.InvertX);
    EXPECT_TRUE(xToggle->isOn);
    EXPECT_EQ(SettingsStore::GetInt("InvertX"), 7);  // showing it stored nothing
    xToggle->SetIsOn(false);                         // the player uses the toggle
    EXPECT_FALSE(pm.InvertX);
    EXPECT_FALSE(rig->m_XAxis.m_InvertInput);
    EXPECT_EQ(SettingsStore::GetInt("InvertX"), 0);
    // The toggle shows off, from the stored 0, so this is a real change: it runs Yaxis, which
    // turns the rig's axis and stores 1.
    yToggle->SetIsOn(true);
    EXPECT_TRUE(rig->m_YAxis.m_InvertInput);
    EXPECT_EQ(SettingsStore::GetInt("InvertY"), 1);
}

TEST_F(PauseTest, LosingTheWindowPausesAndOnlyThePlayerResumes) {
    PauseMenu& pm = MakePause();
    Step(1);
    Application::SetFocused(false);
    // No step has run since the focus was lost: the menu pauses within the SetFocused call itself.
    EXPECT_TRUE(pm.isPaused);
    EXPECT_FLOAT_EQ(GameManager::_timeScale, 0.05f);
    Application::SetFocused(true);
    Step(3);
    EXPECT_TRUE(pm.isPaused);  // back in focus, still paused
    // A second loss while paused keeps the speed to come back to.
    Application::SetFocused(false);
    Application::SetFocused(true);
    // If the second loss had saved the speed then in force, this resume would come back to 0.05
    // and the game would crawl on instead of running at 1.
    pm.Pause(false);
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PauseTest, MenuLoadsTheMainMenu) {
    PauseMenu& pm = MakePause();
    std::string loaded;
    // The factory notes the name it is asked for, which is how the test learns where Menu() leads
    // without loading that scene.
    Engine::Instance().SetSceneFactory([&](const std::string& name) {
        loaded = name;
        return std::make_unique<Scene>(name);
    });
    Step(1);
    pm.Pause(true);
    pm.Menu();
    Step(1);
    EXPECT_EQ(loaded, "MainMenu");
}

// Fixture for the graphics settings: a ConfigMenu with its resolution dropdown and shadows toggle,
// both bound to it as the panel has them. The pointers are null until MakeConfig is called.
class ConfigTest : public GameFixture {
protected:
    ConfigMenu& MakeConfig() {
        auto& go = world->Make("Dropdown", &MakeCanvas());
        go.AddComponent<RectTransform>();
        drop = &go.AddComponent<Dropdown>();
        // The order is part of the contract: the index picked is the number stored under
        // Resolution. Index 4 is the display's own size, and the menu writes its label when it
        // starts, for example 2400x1080(Native).
        drop->options = {"800x480", "1280x720", "1920x1080", "2160x1080", ""};
        auto& tgo = world->Make("Shadows", &MakeCanvas());
        tgo.AddComponent<RectTransform>();
        toggle = &tgo.AddComponent<Toggle>();
        auto& cm = Point("Config", {}).AddComponent<ConfigMenu>();
        cm._configMenu = &Point("ConfigPanel", {});
        cm.Resolution_drop = drop;
        cm._shadowsToggle = toggle;
        drop->onValueChanged.AddListener([&cm](const Arg&) { cm.ChangeRes(); });
        toggle->onValueChanged.AddListener([&cm](const Arg&) { cm.ChangeShadows(); });
        return cm;
    }
    Dropdown* drop = nullptr;
    Toggle* toggle = nullptr;
};

TEST_F(ConfigTest, FirstRunKeepsTheNativeSizeAndLabelsIt) {
    // Set before the menu is built, because the menu takes the native size and its label from the
    // display.
    Screen::SetHeadlessSize(2400, 1080);
    ConfigMenu& cm = MakeConfig();
    Step(2);
    EXPECT_EQ(SettingsStore::GetInt("Resolution", -1), 4);
    EXPECT_EQ(SettingsStore::GetInt("Shadows", -1), 1);
    EXPECT_EQ(drop->options[4], "2400x1080(Native)");
    EXPECT_EQ(drop->value, 4);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(ConfigMenu::_shadow);
    EXPECT_EQ(cm.ScreenWidth, 2400);
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(Screen::fullScreen());
}

TEST_F(ConfigTest, EachStoredIndexRequestsItsSizeAndOthersRequestNothing) {
    struct Case {
        int stored;
        int width, height;  // what the screen is after a frame; 1000x500 is "untouched"
    };
    // 0 to 3 are the fixed sizes, 4 the display's own, and -1, 5 and 7 lie outside the dropdown on
    // either side.
    for (Case c : {Case{0, 800, 480}, Case{1, 1280, 720}, Case{2, 1920, 1080}, Case{3, 2160, 1080}, Case{4, 1600, 900},
                   Case{-1, 1000, 500}, Case{5, 1000, 500}, Case{7, 1000, 500}}) {
        // Each case gets a fresh fixture, so no panel or stored index carries over from the one
        // before. SetUp and TearDown are therefore called by hand here, besides the pair the test
        // framework runs around the whole body.
        SetUp();
        Screen::SetHeadlessSize(1600, 900);  // the display's own size
        SettingsStore::SetInt("Resolution", c.stored);
        MakeConfig();
        // No option has this size, so a screen still at 1000x500 after the steps proves that
        // nothing was requested. Case 4 must end at 1600x900, which shows that native means the
        // display's size and not whatever size the window has when the menu starts.
        Screen::SetResolution(1000, 500, false);
        Step(3);
        EXPECT_EQ(Screen::width(), c.width) << c.stored;
        EXPECT_EQ(Screen::height(), c.height) << c.stored;
        // A value the dropdown cannot show stays in the store as it is.
        EXPECT_EQ(SettingsStore::GetInt("Resolution"), c.stored);
        TearDown();
    }
}

TEST_F(ConfigTest, ChoosingInTheDropdownStoresAndAppliesFromTheNextFrame) {
    // 7 matches no option, so the menu requests nothing at start and the screen keeps its 1000x500
    // until the player picks.
    SettingsStore::SetInt("Resolution", 7);
    ConfigMenu& cm = MakeConfig();
    Screen::SetResolution(1000, 500, false);
    Step(1);
    EXPECT_EQ(Screen::width(), 1000);
    drop->SetValue(1);
    // The choice and the store change within SetValue; the screen itself follows only on the next
    // step.
    EXPECT_EQ(cm.res, 1);
    EXPECT_EQ(SettingsStore::GetInt("Resolution"), 1);
    Step(1);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

TEST_F(ConfigTest, ShadowsChoiceReachesEveryLightAndIgnoresOtherValues) {
    ConfigMenu& cm = MakeConfig();
    auto& sun = Point("Sun", {}).AddComponent<Light>();
    // The two strengths differ on purpose: when shadows come back, each light must return to its
    // own 0.8 or 0.3, not to one shared value.
    sun.shadowStrength = 0.8f;
    auto& lamp = Point("Lamp", {}).AddComponent<Light>();
    lamp.shadowStrength = 0.3f;
    // One ConfigPortable serves one light. It is added once the light has its strength, since that
    // is the strength it restores after the choice has taken it to 0.
    for (Light* l : {&sun, &lamp}) Point("Portable", {}).AddComponent<ConfigPortable>()._light = l;
    Step(2);
    EXPECT_FLOAT_EQ(sun.shadowStrength, 0.8f);
    toggle->SetIsOn(false);
    EXPECT_EQ(SettingsStore::GetInt("Shadows"), 0);
    Step(1);
    EXPECT_FLOAT_EQ(sun.shadowStrength, 0.f);
    EXPECT_FLOAT_EQ(lamp.shadowStrength, 0.f);
    EXPECT_TRUE(sun.shadows);  // the mode stays as the scene has it
    toggle->SetIsOn(true);
    Step(1);
    EXPECT_FLOAT_EQ(sun.shadowStrength, 0.8f);
    EXPECT_FLOAT_EQ(lamp.shadowStrength, 0.3f);
    // A stored 2 leaves the choice where it was.
    SettingsStore::SetInt("Shadows", 2);
    Step(2);
    EXPECT_TRUE(ConfigMenu::_shadow);
    (void)cm;
}

TEST_F(ConfigTest, StoredTwoForShadowsLeavesTheToggleAtStart) {
    SettingsStore::SetInt("Shadows", 2);
    // _shadow is static and keeps whatever an earlier test left, so it is set here. It and the
    // toggle are both off, the opposite of the default, so reading the stored 2 as "on" would show
    // in either.
    ConfigMenu::_shadow = false;
    MakeConfig();
    toggle->isOn = false;
    Step(2);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(ConfigMenu::_shadow);
    EXPECT_EQ(SettingsStore::GetInt("Shadows"), 2);
}

// Adds the interface size to the graphics panel, with a SettingControl linking the dropdown to the
// UiScale setting.
class UiScaleTest : public ConfigTest {
protected:
    ConfigMenu& MakeWithScale() {
        ConfigMenu& cm = MakeConfig();
        auto& go = world->Make("UiScale", &MakeCanvas());
        go.AddComponent<RectTransform>();
        scaleDrop = &go.AddComponent<Dropdown>();
        // The labels run parallel to the setting's choices: index 0 to 3 stand for 100, 125, 150
        // and 200, so a change to either list has to be made in both.
        scaleDrop->options = {"100 %", "125 %", "150 %", "200 %"};
        // As the panel has it: the setting's control on the panel's object, always started.
        auto& control = cm.gameObject().AddComponent<SettingControl>();
        control.setting = "UiScale";
        control._widget = scaleDrop;
        return cm;
    }
    void TearDown() override {
        // The interface scale is static and would otherwise enlarge the canvases of every test
        // that follows.
        Canvas::SetInterfaceScale(1);
        ConfigTest::TearDown();
    }
    Dropdown* scaleDrop = nullptr;
};

// A stored step is in force from the panel's start and shown on it; anything else stored (a
// size between the steps, one out of range, a word) is left as it is and 100 % applies, the
// dropdown showing it.
TEST_F(UiScaleTest, AStoredStepAppliesAndABadValueFallsBackToFullSize) {
    struct Case {
        const char* what;
        std::function<void()> store;
        float scale;
        int shown;
    } cases[] = {
        {"nothing", [] {}, 1, 0},
        {"125", [] { SettingsStore::SetInt("UiScale", 125); }, 1.25f, 1},
        {"200", [] { SettingsStore::SetInt("UiScale", 200); }, 2, 3},
        {"110", [] { SettingsStore::SetInt("UiScale", 110); }, 1, 0},
        {"99", [] { SettingsStore::SetInt("UiScale", 99); }, 1, 0},
        {"201", [] { SettingsStore::SetInt("UiScale", 201); }, 1, 0},
        {"a word", [] { SettingsStore::SetString("UiScale", "big"); }, 1, 0},
    };
    // The value is stored after SetUp and before the panel is built, so the control meets it at
    // its very start, as it would with a settings file from an earlier session.
    for (const auto& c : cases) {
        SetUp();
        c.store();
        // Noted before the panel exists. In the "nothing" case it is false and must stay so: this
        // key is kept only when set, and showing the default of 100 must not write it.
        bool had = SettingsStore::HasKey("UiScale");
        MakeWithScale();
        Step(1);
        EXPECT_FLOAT_EQ(Canvas::interfaceScale(), c.scale) << c.what;
        EXPECT_EQ(scaleDrop->value, c.shown) << c.what;
        EXPECT_EQ(SettingsStore::HasKey("UiScale"), had) << c.what << ": the store is left as it was";
        TearDown();
    }
    // With nothing chosen the canvases' own growth with the window is the size: 100 %.
    EXPECT_EQ(settings.UiScale.Current(), 100);
    // 110 lies within the stored range of 100 to 200 but is none of the steps, so Current()
    // answers with the default; 150 is a step and comes back as it is.
    SettingsStore::SetInt("UiScale", 110);
    EXPECT_EQ(settings.UiScale.Current(), 100);
    SettingsStore::SetInt("UiScale", 150);
    EXPECT_EQ(settings.UiScale.Current(), 150);
}

// Picking a size stores it and every canvas has it at once, before the next frame.
TEST_F(UiScaleTest, PickingASizeStoresItAndAppliesItAtOnce) {
    MakeWithScale();
    Step(1);
    Canvas& canvas = *MakeCanvas().GetComponent<Canvas>();
    // The dropdown starts at index 0, so this order makes each pick a change from the last and
    // ends back at 100 %. No step runs in between: index 2 must store 150 and give the canvas 1.5
    // straight away.
    for (int i : {2, 3, 1, 0}) {
        scaleDrop->SetValue(i);
        EXPECT_EQ(SettingsStore::GetInt("UiScale"), settings.UiScale.choice(size_t(i)));
        EXPECT_NEAR(canvas.currentScale(), settings.UiScale.choice(size_t(i)) / 100.f, 1e-5f);
    }
}

TEST_F(ConfigTest, OpenConfigShowsAndHidesThePanel) {
    ConfigMenu& cm = MakeConfig();
    Step(1);
    // The panel starts shown, so it is hidden first; that way both calls have something to change.
    cm.OpenConfig(false);
    EXPECT_FALSE(cm._configMenu->activeSelf());
    cm.OpenConfig(true);
    EXPECT_TRUE(cm._configMenu->activeSelf());
}

class SoundTest : public GameFixture {
protected:
    Slider& MakeSlider(const std::string& name) {
        auto& go = world->Make(name, &MakeCanvas());
        go.AddComponent<RectTransform>();
        return go.AddComponent<Slider>();
    }
};

TEST_F(SoundTest, VolumesAreStoredAndReachTheMixer) {
    // The listener's volume is static: it is set to a known 1 here and put back at the end, so the
    // half volume does not reach other tests.
    AudioListener::volume = 1;
    auto& music = Point("Music", {}).AddComponent<AudioSource>();
    auto& ms = Point("Sound", {}).AddComponent<MainSound>();
    Slider& soundSlider = MakeSlider("SoundSlider");
    Slider& musicSlider = MakeSlider("MusicSlider");
    ms._soundSlider = &soundSlider;
    ms._musicSlider = &musicSlider;
    ms._musicSource = &music;
    // Counts the music slider's change events. MainSound has to move the slider to 0.6 at start
    // without raising one, otherwise merely showing the volume would count as the player setting
    // it.
    int fired = 0;
    musicSlider.onValueChanged.AddListener([&](const Arg& v) {
        ++fired;
        ms.MusicSoundChange(ArgToFloat(v));
    });
    soundSlider.onValueChanged.AddListener([&](const Arg& v) { ms.SoundChange(ArgToFloat(v)); });
    Step(1);
    // -1 is no possible volume, so a key that was never written cannot pass for one.
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Sound", -1), 1.f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Music", -1), 0.6f);
    EXPECT_FLOAT_EQ(musicSlider.value, 0.6f);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);

    musicSlider.SetValue(0.25f);
    soundSlider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Music"), 0.25f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Sound"), 0.5f);
    // The store had both values as soon as the sliders moved; the source and the listener get
    // theirs in this step.
    Step(1);
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
    AudioListener::volume = 1;
}

// Leaves both slider pointers unset. MainSound has to start without them and still carry the
// stored 0.3 to the listener and 0.2 to the music source.
TEST_F(SoundTest, AbsentSlidersAreSkippedAndStoredVolumesStillApply) {
    SettingsStore::SetFloat("Sound", 0.3f);
    SettingsStore::SetFloat("Music", 0.2f);
    auto& music = Point("Music", {}).AddComponent<AudioSource>();
    auto& ms = Point("Sound", {}).AddComponent<MainSound>();
    ms._musicSource = &music;
    Step(1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.3f);
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    EXPECT_EQ(ms.GetComponent<MainSound>(), &ms);
    AudioListener::volume = 1;
}

// Covers both ways SetRenderLOD works: by itself it groups the renderer on its own object, and
// with MultiRendersInChild it gives each active child a group of its own. The height of 0.07 means
// a mesh is drawn until it covers less than 7 % of the screen's height.
TEST_F(SoundTest, LevelOfDetailGroupsAtSevenPercent) {
    auto& single = Point("Tree", {});
    auto& r1 = single.AddComponent<MeshRenderer>();
    auto& lod = single.AddComponent<SetRenderLOD>();
    auto& many = Point("Row", {});
    auto& multi = many.AddComponent<SetRenderLOD>();
    // Set before the first step, when the component starts and builds its groups.
    multi.MultiRendersInChild = true;
    std::vector<MeshRenderer*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(&world->Make("Bush" + std::to_string(i), &many).AddComponent<MeshRenderer>());
    world->Make("Hidden", &many).AddComponent<MeshRenderer>().gameObject().SetActive(false);
    Step(1);
    ASSERT_TRUE(lod._lod);
    ASSERT_EQ(lod._lod->lodCount(), 1);
    EXPECT_FLOAT_EQ(lod._lod->GetLODs()[0].screenRelativeTransitionHeight, 0.07f);
    EXPECT_EQ(lod._lod->GetLODs()[0].renderers, std::vector<Renderer*>{&r1});
    EXPECT_EQ(multi.RendersNumbers, 3);  // the inactive one is left out
    for (MeshRenderer* k : kids) {
        auto* g = k->gameObject().GetComponent<LODGroup>();
        ASSERT_NE(g, nullptr);
        EXPECT_FLOAT_EQ(g->size, 1.f);
        EXPECT_EQ(g->GetLODs()[0].renderers, std::vector<Renderer*>{k});
    }
    // In the children's mode the parent only hands out groups and gets none itself.
    EXPECT_EQ(many.GetComponent<LODGroup>(), nullptr);
}

class HudTest : public GameFixture {};

// Measure turns a frame's length into a whole rate: 0.034 seconds is 29.4 frames a second and
// reads 29. For a length of zero or NaN it returns false and leaves the caller's rate alone, hence
// the -1 expected there.
TEST_F(HudTest, FpsMeasureIsWholeRealFrames) {
    struct Case {
        float dt;
        bool finite;
        float rate;
    };
    for (Case c : {Case{1.f / 30, true, 30}, Case{1.f / 60, true, 60}, Case{0.034f, true, 29}, Case{0, false, -1},
                   Case{std::numeric_limits<float>::quiet_NaN(), false, -1}}) {
        float rate = -1;
        EXPECT_EQ(FPS::Measure(c.dt, rate), c.finite) << c.dt;
        EXPECT_FLOAT_EQ(rate, c.rate) << c.dt;
    }
}

TEST_F(HudTest, FpsReadsThirtyAtThirtyFramesAndMeasuresEveryRefresh) {
    auto& fps = Point("FPS", {}).AddComponent<FPS>();
    fps.m_Text = &MakeText("FpsText");
    fps.refresh = 0.5f;
    // The world is started and stepped directly, because these tests choose the length of each
    // frame themselves.
    world->Begin();
    int measured = 0;
    for (int i = 0; i < 60; ++i) {  // two seconds at 30 frames a second
        world->Step(1, 1.0 / 30);
        if (fps.timer <= 0) ++measured;
    }
    EXPECT_EQ(fps.m_Text->text, "30 FPS");
    // Two seconds at a refresh of 0.5 make four measurements; one more or less is allowed for
    // where the first falls and for rounding in the timer. A timer at or below 0 after a step
    // marks a frame that measured.
    EXPECT_GE(measured, 3);
    EXPECT_LE(measured, 5);
    // The rate takes the place of {0} in the display text.
    fps.display = "rate {0}";
    world->Step(1, 1.0 / 30);
    EXPECT_EQ(fps.m_Text->text, "rate 30");
}

// Behind the pause panel the game runs at a twentieth of its speed and a won day stands still,
// but frames are drawn as fast as ever: the readout tells those, measured every half real second.
TEST_F(HudTest, FpsReadsRealFramesWhilePausedOrStopped) {
    auto& fps = Point("FPS", {}).AddComponent<FPS>();
    fps.m_Text = &MakeText("FpsText");
    fps.refresh = 0.5f;
    world->Begin();
    // A refresh timer run on game time would fail both cases: at 0.05 the two real seconds below
    // are only 0.1 of game time, short of a single refresh, and at 0 the timer would never move.
    for (float scale : {0.05f, 0.f}) {
        Time::SetTimeScale(1);
        // Puts "60 FPS" on the label first, so the "30 FPS" expected later can only come from a
        // measurement made while the game was slowed or stopped.
        for (int i = 0; i < 120; ++i) world->Step(1, 1.0 / 60);  // two seconds at 60, full speed
        EXPECT_EQ(fps.m_Text->text, "60 FPS") << scale;
        Time::SetTimeScale(scale);
        int measured = 0;
        for (int i = 0; i < 60; ++i) {  // two real seconds at 30 frames a second
            world->Step(1, 1.0 / 30);
            if (fps.timer <= 0) ++measured;
        }
        EXPECT_EQ(fps.m_Text->text, "30 FPS") << scale;
        EXPECT_GE(measured, 3) << scale;
        EXPECT_LE(measured, 5) << scale;
    }
}

TEST_F(HudTest, VersionLabelShowsTheBuildsVersion) {
    auto& v = Point("Version", {}).AddComponent<AppVersion>();
    v._text = &MakeText("VersionText");
    Step(1);
    EXPECT_EQ(v._text->text, Application::version());
    // Without this the comparison above would also pass with no version at all on either side.
    EXPECT_FALSE(v._text->text.empty());
}

// Enable(true) hides and Enable(false) brings back. An object with an Image loses only the image,
// so the caption beneath it stays on screen; an object without one is switched off whole.
TEST_F(HudTest, CanvasSwitchHidesImagesButKeepsTheirObjects) {
    auto& sw = Point("Switch", {}).AddComponent<CanvasSwitch>();
    Image& panel = MakeImage("Panel", 100, 100);
    Text& child = MakeText("Caption", &panel.gameObject());
    auto& plain = Point("Plain", {});
    sw._obj = {&panel.gameObject(), &plain};
    Step(1);
    sw.Enable(true);
    EXPECT_FALSE(panel.enabled);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(child.isShown());
    EXPECT_FALSE(plain.activeSelf());
    sw.Enable(false);
    EXPECT_TRUE(panel.enabled);
    EXPECT_TRUE(plain.activeSelf());
}

// SliderCircle gathers the active images below the slider and shows them only while the value is
// above 0. Of the three made here it takes two, as the third is inactive when it starts.
TEST_F(HudTest, SliderCircleDrawsNothingAtZero) {
    auto& go = world->Make("Circle", &MakeCanvas());
    go.AddComponent<RectTransform>();
    auto& slider = go.AddComponent<Slider>();
    auto& circle = go.AddComponent<SliderCircle>();
    Image& ring = MakeImage("Ring", 50, 50, &go);
    Image& fill = MakeImage("Fill", 50, 50, &go);
    Image& off = MakeImage("Off", 50, 50, &go);
    off.gameObject().SetActive(false);
    slider.value = 0;
    Step(1);
    EXPECT_EQ(circle._image.size(), 2u);
    EXPECT_FALSE(ring.enabled);
    EXPECT_FALSE(fill.enabled);
    // The value is written directly and not through SetValue, so the circle has to notice it on
    // its own step. The smallest amount above zero is enough to show the images.
    slider.value = 0.001f;
    Step(1);
    EXPECT_TRUE(ring.enabled);
    EXPECT_TRUE(fill.enabled);
    EXPECT_TRUE(off.enabled);  // not one of the slider's images
}

}  // namespace
