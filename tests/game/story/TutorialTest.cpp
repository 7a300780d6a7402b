// The tutorial: the forwarding of a completed tutorial, each stage's condition and fill, the
// stage changes and their instructions, the last stage, skipping, and the guide who faces her.
#include "game/GameFixture.h"
#include "game/story/Tutorial.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/OnScreenControls.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class TutorialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        loads.clear();
        Engine::Instance().SetSceneFactory([this](const std::string& name) {
            loads.push_back(name);
            return std::make_unique<Scene>(name);
        });
    }
    Tutorial& MakeTutorial() {
        MakePlayer({0, 0, 0});
        controller->enabled = false;  // the stages read her state; the tests set it
        auto& go = world->Make("Tutorial");
        go.SetActive(false);  // wired before it is created, as a scene file does
        t = &go.AddComponent<Tutorial>();
        t->_player = player;
        t->_sakuraCons = &Point("Guide", {3, 0, 4});
        t->_weapon = &Point("FloorKnife", {1, 0, 1});
        t->_weapon->SetActive(false);
        t->_joy = controller->LeftJoystick.get();
        auto& sliderGo = world->Make("Progress", &MakeCanvas());
        sliderGo.AddComponent<RectTransform>();
        t->_slider = &sliderGo.AddComponent<Slider>();
        t->_text = &MakeText("Lesson");
        t->_text->text = "Drag the joystick to walk";
        t->_textButton = &MakeText("SkipLabel");
        t->_textButton->text = "Skip Tutorial";
        go.SetActive(true);
        return *t;
    }
    // Sets what stage `stage` watches to `holds`.
    void Hold(int stage, bool holds) {
        switch (stage) {
            case 1: Joystick::Set(0, holds ? 1.f : 0.f); break;
            case 2: playerAnim->SetBool("Crouch", holds); break;
            case 3: weapons->isArmed = holds; break;
            case 4: playerAnim->SetBool("Kill", holds); break;
            case 5: playerAnim->SetBool("Carry", holds); break;
            case 6: playerAnim->SetBool("Carry", !holds); break;
        }
    }
    void Reach(int stage) {
        while (t->_tutorialStage < stage) {
            t->_slider->value = 1;
            Step(1);
        }
    }
    Tutorial* t = nullptr;
    std::vector<std::string> loads;
};

TEST_F(TutorialTest, ACompletedTutorialOpensTheMenuTheMomentItIsCreated) {
    struct Case {
        int stored;  // -1: no key
        bool forwards;
    };
    for (Case c : std::vector<Case>{{-1, false}, {0, false}, {1, true}, {2, false}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        if (c.stored >= 0) SettingsStore::SetInt("TutorialComplete", c.stored);
        MakeTutorial();
        Step(1);
        EXPECT_EQ(loads, c.forwards ? std::vector<std::string>{"MainMenu"} : std::vector<std::string>{});
    }
}

TEST_F(TutorialTest, SceneStartIsStageOneAtNormalSpeedAndAPhoneRunsAtSixty) {
    Application::Configure(true, false, true);
    Time::SetTimeScale(0.05f);
    MakeTutorial();
    t->_tutorialStage = 4;
    Step(1);
    EXPECT_EQ(t->_tutorialStage, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(t->_text->text, "Drag the joystick to walk");  // the scene's own first instruction
    EXPECT_FALSE(t->_weapon->activeSelf());
}

// Each stage fills at its rate only while its condition holds, and keeps its value otherwise.
TEST_F(TutorialTest, EachStageFillsAtItsRateOnlyWhileItsConditionHolds) {
    MakeTutorial();
    Step(1);
    t->speed = 2;  // stages 1 and 2 fill at `speed`
    const float rate[] = {0, 2, 2, 1, 1, 1, 0.5f};
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        Reach(stage);
        ASSERT_EQ(t->_tutorialStage, stage);
        Hold(stage, false);
        Step(12);
        EXPECT_NEAR(t->_slider->value, 0, 1e-6) << "not doing it";
        Hold(stage, true);
        Step(12);  // 0.2 s
        EXPECT_NEAR(t->_slider->value, rate[stage] * 0.2f, 1e-4);
        Hold(stage, false);
        Step(12);
        EXPECT_NEAR(t->_slider->value, rate[stage] * 0.2f, 1e-4) << "kept while not doing it";
        Hold(stage, false);
        if (stage == 6) playerAnim->SetBool("Carry", false);
    }
}

// A desktop player walks with the keys, and they fill the first stage as the stick does; on a
// phone only the stick counts.
TEST_F(TutorialTest, TheWalkingKeysFillTheFirstStageOnADesktopOnly) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        TearDown();
        SetUp();
        Application::Configure(phone, false, true);
        MakeTutorial();
        controller->enabled = true;
        t->speed = 2;
        Step(1);
        keys.Hold(KeyCode::W);
        Step(12);  // 0.2 s
        EXPECT_NEAR(t->_slider->value, phone ? 0.f : 0.4f, 1e-4);
        keys.Release(KeyCode::W);
        Step(1);
    }
}

TEST_F(TutorialTest, AStageEndsTheFrameItsSliderIsFullAndTheNextInstructionShows) {
    MakeTutorial();
    Step(1);
    // Stage 6 at half speed: two seconds of not carrying.
    Reach(6);
    EXPECT_EQ(t->_text->text, "To drop weapons and bodies use Q");
    EXPECT_FLOAT_EQ(t->_text->fontSize, 36);
    double t0 = Time::timePrecise();
    StepTo(t0 + 1.98);
    EXPECT_EQ(t->_tutorialStage, 6);
    StepTo(t0 + 2.02);
    EXPECT_EQ(t->_tutorialStage, 7);
    EXPECT_EQ(t->_slider->value, 0.f);
}

// Each stage's instruction on each device: on a phone the lesson's own words, which name the
// touch controls; on a desktop her keys; with a gamepad (the device she used last) its buttons.
TEST_F(TutorialTest, StagesAdvanceOnAFullSliderWhateverFilledItAndApplyTheirInstructions) {
    for (InputDevice device : {InputDevice::Touch, InputDevice::Keyboard, InputDevice::Gamepad}) {
        SCOPED_TRACE(int(device));
        TearDown();
        SetUp();
        Application::Configure(device == InputDevice::Touch, false, true);
        MakeTutorial();
        if (device == InputDevice::Gamepad) {
            Input::SetPad(PadButton::Start, true);
            Input::SetPad(PadButton::Start, false);
        }
        Step(1);
        EXPECT_EQ(t->_text->text, device == InputDevice::Touch      ? "Drag the joystick to walk"
                                  : device == InputDevice::Keyboard ? "Use WASD to walk around"
                                                                    : "Use the left stick to walk around");
        t->_slider->value = 0.99995f;  // a full bar but for float rounding
        Step(1);
        EXPECT_EQ(t->_tutorialStage, 2);
        t->_slider->value = 0.999f;  // a thousandth short is not full
        Step(1);
        EXPECT_EQ(t->_tutorialStage, 2);
        struct Instruction {
            int stage;
            const char* touch;
            const char* keys;
            const char* pad;
            float fontSize;
        };
        float scene = t->_text->fontSize;
        const char* knife = "Take the butcher knife";
        const char* kill = "Kill the npc using the butcher knife";
        const char* end = "That's all, click the button on the left to exit the tutorial.";
        for (Instruction i :
             std::vector<Instruction>{{2, "Use X to crouch", "Use C to crouch", "Use Y to crouch", scene},
                                      {3, knife, knife, knife, scene},
                                      {4, kill, kill, kill, scene},
                                      {5, "You can carry bodies, use square to carry the body.",
                                       "You can carry bodies, use E to carry the body.",
                                       "You can carry bodies, use A to carry the body.", 28.4f},
                                      {6, "To drop weapons and bodies use triangle", "To drop weapons and bodies use Q",
                                       "To drop weapons and bodies use B", 36},
                                      {7, end, end, end, 36}}) {
            SCOPED_TRACE(i.stage);
            Reach(i.stage);
            EXPECT_EQ(t->_text->text, device == InputDevice::Touch      ? i.touch
                                      : device == InputDevice::Keyboard ? i.keys
                                                                        : i.pad);
            EXPECT_FLOAT_EQ(t->_text->fontSize, i.fontSize);
            EXPECT_EQ(t->_weapon->activeSelf(), i.stage >= 3);
        }
        EXPECT_EQ(t->_textButton->text, "Exit Tutorial");
        EXPECT_FALSE(t->_slider->gameObject().activeSelf());
        // Stage 7 is the end: nothing more happens, and nothing is stored by reaching it.
        t->_slider->value = 1;
        Step(5);
        EXPECT_EQ(t->_tutorialStage, 7);
        EXPECT_FALSE(SettingsStore::HasKey("TutorialComplete"));
        t->Skip();
        EXPECT_EQ(SettingsStore::GetInt("TutorialComplete"), 1);
        Step(1);
        EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
    }
}

// The instruction on screen follows the device as she changes it and a key she binds anew.
TEST_F(TutorialTest, TheInstructionFollowsTheDeviceSheUsedLastAndHerBindings) {
    MakeTutorial();
    Step(1);
    Reach(5);
    EXPECT_EQ(t->_text->text, "You can carry bodies, use E to carry the body.");
    Input::SetPad(PadButton::A, true);
    Step(1);
    EXPECT_EQ(t->_text->text, "You can carry bodies, use A to carry the body.");
    Input::SetPad(PadButton::A, false);
    Input::SetMoveStick({0, 0.3f});  // a stick at rest or barely touched is no change
    keys.Hold(KeyCode::W);
    Step(1);
    EXPECT_EQ(t->_text->text, "You can carry bodies, use E to carry the body.");
    keys.Release(KeyCode::W);
    Bindings::BindKey(Action::Interact, KeyCode::G);
    Step(1);
    EXPECT_EQ(t->_text->text, "You can carry bodies, use G to carry the body.");
    EXPECT_FLOAT_EQ(t->_text->fontSize, 28.4f);
    Bindings::ResetDefaults();
}

TEST_F(TutorialTest, CarryingWhenTheDropStageBeginsKeepsItsSliderEmpty) {
    MakeTutorial();
    Step(1);
    Reach(5);
    playerAnim->SetBool("Carry", true);
    Reach(6);
    Step(60);
    EXPECT_EQ(t->_slider->value, 0.f);
    playerAnim->SetBool("Carry", false);
    Step(6);
    EXPECT_GT(t->_slider->value, 0.04f);
}

TEST_F(TutorialTest, SkipAtStageOneMarksItCompleteAndTheGuideTurnsOnlyAboutTheVertical) {
    MakeTutorial();
    player->transform().SetPosition({3, 1.5f, 0});  // above the guide's height, to her south
    Step(1);
    Vector3 f = t->_sakuraCons->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5);
    EXPECT_NEAR(f.z, -1, 1e-4);
    t->Skip();
    EXPECT_EQ(SettingsStore::GetInt("TutorialComplete"), 1);
    Step(1);
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

}  // namespace
