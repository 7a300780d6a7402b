// What each widget's value setters fire, how pointers press, drag and release them, and the
// touch controls' effect on the game's input.
#include <gtest/gtest.h>

#include <variant>

#include "UiFixture.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/UiScript.h"

using namespace kokoro;
using kokoro::testing::UiFixture;

namespace {
// Every call of an event, with the value it carried, as text.
struct Calls {
    std::vector<std::string> seen;
    // The listener keeps the address of this object, so a Calls must stay where it is for as long
    // as the event can fire.
    void Listen(Event& e) {
        e.AddListener([this](const Arg& a) { seen.push_back(ArgToString(a)); });
    }
};
}  // namespace

class WidgetTest : public UiFixture {};

// Value setters in code: which fire the change event, with what, and the value kept.
TEST_F(WidgetTest, ValueSettersFireOnlyOnRealChanges) {
    // The starting values are written straight to the fields before any listener is attached, so
    // the recorded lists begin empty. 40 lies inside the range and differs from the first value
    // set.
    auto& slider = Add<Slider>("Slider", 0, 0, 200, 40);
    slider.minValue = 10;
    slider.maxValue = 80;
    slider.value = 40;
    auto& toggle = Add<Toggle>("Toggle", 0, 50, 200, 40);
    auto& drop = Add<Dropdown>("Drop", 0, 100, 200, 40);
    drop.options = {"800x480", "1280x720", "1920x1080"};
    auto& field = Add<InputField>("Field", 0, 150, 200, 40);
    field.characterLimit = 5;
    Calls s, t, d, f;
    s.Listen(slider.onValueChanged);
    t.Listen(toggle.onValueChanged);
    d.Listen(drop.onValueChanged);
    f.Listen(field.onValueChanged);

    // Every step starts from the value the one before it left: the second 55 is silent because the
    // slider already holds 55. Clamping comes before the event, so 500 is reported as 80, dropdown
    // index 7 as the last index 2, and the six letters of "Sakura" as "Sakur".
    struct Step {
        const char* what;
        std::function<void()> act;
        Calls* calls;
        std::vector<std::string> expectSeen;  // cumulative
    } steps[] = {
        {"slider to 55", [&] { slider.SetValue(55); }, &s, {"55"}},
        {"slider to 55 again", [&] { slider.SetValue(55); }, &s, {"55"}},
        {"slider past max clamps", [&] { slider.SetValue(500); }, &s, {"55", "80"}},
        {"slider without notify", [&] { slider.SetValueWithoutNotify(20); }, &s, {"55", "80"}},
        {"toggle off", [&] { toggle.SetIsOn(false); }, &t, {"false"}},
        {"toggle off again", [&] { toggle.SetIsOn(false); }, &t, {"false"}},
        {"toggle without notify", [&] { toggle.SetIsOnWithoutNotify(true); }, &t, {"false"}},
        {"dropdown to 1", [&] { drop.SetValue(1); }, &d, {"1"}},
        {"dropdown past the end clamps", [&] { drop.SetValue(7); }, &d, {"1", "2"}},
        {"dropdown without notify", [&] { drop.SetValueWithoutNotify(0); }, &d, {"1", "2"}},
        {"text set", [&] { field.SetText("Aiko"); }, &f, {"Aiko"}},
        {"text cut to the limit", [&] { field.SetText("Sakura"); }, &f, {"Aiko", "Sakur"}},
        {"text without notify", [&] { field.SetTextWithoutNotify(""); }, &f, {"Aiko", "Sakur"}},
    };
    for (auto& st : steps) {
        st.act();
        // Comparing the whole list catches an extra event as well as a missing or wrong one.
        EXPECT_EQ(st.calls->seen, st.expectSeen) << st.what;
    }
    // These four values come from the steps without notify, which shows that those setters store
    // the value although no event is recorded.
    EXPECT_EQ(slider.value, 20);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(drop.value, 0);
    EXPECT_EQ(field.text, "");
}

TEST_F(WidgetTest, WholeNumberSliderRoundsAndTheEventCarriesAFloat) {
    auto& slider = Add<Slider>("Fov", 0, 0, 200, 40);
    slider.minValue = 20;
    slider.maxValue = 90;
    slider.wholeNumbers = true;
    // Kept as Arg rather than as text: a float of 55 is written "55", without a decimal point, so
    // the text could not show which type was sent.
    std::vector<Arg> got;
    slider.onValueChanged.AddListener([&](const Arg& a) { got.push_back(a); });
    // 54.6 tells rounding from truncation: rounded it is 55, cut off it would be 54.
    slider.SetValue(54.6f);
    ASSERT_EQ(got.size(), 1u);
    // Fatal on purpose, like the size check before it: std::get on a variant that holds another
    // type throws.
    ASSERT_TRUE(std::holds_alternative<float>(got[0]));
    EXPECT_EQ(std::get<float>(got[0]), 55);
}

TEST_F(WidgetTest, InputFieldLimitCountsCharactersNotBytes) {
    auto& field = Add<InputField>("Field", 0, 0, 200, 40);
    field.characterLimit = 3;
    // Four characters take eight bytes. A limit of 3 counted in bytes would cut through the middle
    // of the second character; counted in characters it keeps three whole ones, six bytes.
    field.SetText("¥¥¥¥");  // two bytes each
    EXPECT_EQ(field.text, "¥¥¥");
}

TEST_F(WidgetTest, ClickFiresOnReleaseInsideOnly) {
    // At the fixture's 1280 x 720 the canvas scale is 1, so units are pixels: the button covers x
    // 100 to 300 and y 100 to 180, and (600, 600) is well outside.
    auto& button = Add<Button>("Resume", 100, 100, 200, 80);
    int clicks = 0;
    button.onClick.AddListener([&](const Arg&) { ++clicks; });
    struct Case {
        const char* what;
        Vector2 down, up;
        bool interactable;
        int clicks;
    } cases[] = {
        {"tap", {150, 120}, {160, 130}, true, 1},
        {"press and slide off", {150, 120}, {600, 600}, true, 0},
        {"press outside, release inside", {600, 600}, {150, 120}, true, 0},
        {"locked button", {150, 120}, {150, 120}, false, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        button.interactable = c.interactable;
        // Each press is released with the same pointer number, so no case leaves a held pointer
        // behind for the next.
        ui().PointerDown(0, c.down);
        ui().PointerUp(0, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(WidgetTest, TheFrontMostWidgetTakesThePress) {
    // Both buttons contain (150, 150). They are siblings on one canvas, so the one added later is
    // drawn in front and gets the press.
    auto& back = Add<Button>("Back", 0, 0, 400, 400);
    auto& front = Add<Button>("Front", 100, 100, 100, 100);
    int backClicks = 0, frontClicks = 0;
    back.onClick.AddListener([&](const Arg&) { ++backClicks; });
    front.onClick.AddListener([&](const Arg&) { ++frontClicks; });
    ui().PointerDown(0, {150, 150});
    ui().PointerUp(0, {150, 150});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Hidden widgets take nothing.
    front.gameObject().SetActive(false);
    // The same point as before, and the count for the back button was still 0, so the 1 expected
    // below comes from this press alone.
    ui().PointerDown(0, {150, 150});
    ui().PointerUp(0, {150, 150});
    EXPECT_EQ(backClicks, 1);
}

TEST_F(WidgetTest, SliderFollowsTheDragAndToggleFlipsOnTap) {
    auto& slider = Add<Slider>("Music", 100, 100, 400, 40);
    Calls s;
    s.Listen(slider.onValueChanged);
    // The slider runs from x 100 to 500 and its default range is 0 to 1, so the press alone sets
    // (200 - 100) / 400 = 0.25, before any movement.
    ui().PointerDown(0, {200, 120});  // a quarter along
    EXPECT_NEAR(slider.value, 0.25f, 1e-5f);
    // This point is outside the slider in both directions. The press that began on it still steers
    // it, and the value stops at the maximum.
    ui().PointerMove(0, {900, 0});  // far past the end: full
    EXPECT_NEAR(slider.value, 1, 1e-5f);
    ui().PointerUp(0, {900, 0});
    // One event for the press and one for the move; the release does not change the value, so it
    // adds none.
    EXPECT_EQ(s.seen.size(), 2u);

    auto& toggle = Add<Toggle>("Shadows", 100, 300, 200, 40);
    ui().PointerDown(0, {120, 320});
    ui().PointerUp(0, {120, 320});
    // A toggle starts switched on, so a single tap turns it off.
    EXPECT_FALSE(toggle.isOn);
}

TEST_F(WidgetTest, DropdownOpensOnTapAndTheNextPressChoosesOrCloses) {
    auto& drop = Add<Dropdown>("Resolution", 100, 400, 300, 50);
    drop.options = {"800x480", "1280x720", "1920x1080"};
    Calls d;
    d.Listen(drop.onValueChanged);
    ui().PointerDown(0, {150, 420});
    ui().PointerUp(0, {150, 420});
    // Fatal, since the presses that follow make sense only with the list open.
    ASSERT_EQ(ui().openDropdown(), &drop);
    Rect item2 = drop.ItemRect(2);
    EXPECT_LT(item2.y, 400);  // the list opens below
    // The item lies below the dropdown's own rect, which spans y 400 to 450, so while the list is
    // open a press there has to reach the dropdown all the same.
    ui().PointerDown(0, item2.center());
    ui().PointerUp(0, item2.center());
    EXPECT_EQ(drop.value, 2);
    EXPECT_EQ(d.seen, std::vector<std::string>{"2"});
    EXPECT_EQ(ui().openDropdown(), nullptr);

    // A press anywhere else only closes the list.
    ui().PointerDown(0, {150, 420});
    ui().PointerUp(0, {150, 420});
    // Outside both the box and its list. The value chosen earlier has to survive the closing.
    ui().PointerDown(0, {1000, 100});
    ui().PointerUp(0, {1000, 100});
    EXPECT_EQ(ui().openDropdown(), nullptr);
    EXPECT_EQ(drop.value, 2);
}

TEST_F(WidgetTest, EditEndsWhenThePlayerTapsElsewhereOrTheFieldLocks) {
    auto& field = Add<InputField>("Name", 100, 100, 300, 50);
    Calls ended;
    ended.Listen(field.onEndEdit);
    ui().PointerDown(0, {150, 120});
    ui().PointerUp(0, {150, 120});
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(Input::typingText());  // typed letters are the name, not game keys
    // Changing the text does not end the edit: the list of ended edits checked below holds a
    // single "Mei", from the press elsewhere.
    field.SetText("Mei");
    // The press by itself ends the edit; no release has been sent when the focus is checked.
    ui().PointerDown(0, {900, 600});
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(Input::typingText());
    EXPECT_EQ(ended.seen, std::vector<std::string>{"Mei"});

    field.Focus();
    field.interactable = false;  // as the name entry does while it confirms
    // The expectations follow one frame, by which time the lock must have ended the edit.
    Frame();
    EXPECT_FALSE(field.isFocused());
    // Losing the field to a lock reports the end of the edit just as a tap elsewhere does, which
    // makes two.
    EXPECT_EQ(ended.seen.size(), 2u);
}

// An answer field: it has the keyboard as soon as it shows, the keys typed into it are text (a
// whole number only), Enter hands its text on and empties it for the next one, and it lets the
// keyboard go while the pause panel is over it.
TEST_F(WidgetTest, AnAnswerFieldKeepsTheKeyboardAndSubmitsWithEnter) {
    GameObject& screen = scene->CreateGameObject("Screen", canvasObject);
    screen.AddComponent<RectTransform>();
    auto& field = Add<InputField>("Answer", 100, 100, 300, 50, &screen);
    field.keepFocus = field.clearOnSubmit = true;
    field.contentType = InputField::kWholeNumber;
    Calls submitted, ended;
    submitted.Listen(field.onSubmit);
    ended.Listen(field.onEndEdit);
    screen.SetActive(false);
    Frame();
    EXPECT_FALSE(field.isFocused());
    screen.SetActive(true);
    Frame();
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(Input::typingText());

    // A letter still held from before (E) types nothing; digits and a minus sign do.
    for (KeyCode k : {KeyCode::E, KeyCode::Alpha5, KeyCode::Q, KeyCode::Alpha6})
        EXPECT_TRUE(ui::KeyIntoField(*scene, k));
    EXPECT_EQ(field.text, "56");
    ui::KeyIntoField(*scene, KeyCode::Backspace);
    field.Type("-x3");
    EXPECT_EQ(field.text, "5-3");
    field.SetText("56");
    ui::KeyIntoField(*scene, KeyCode::Return);
    EXPECT_EQ(submitted.seen, std::vector<std::string>{"56"});
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(ended.seen.empty());

    // A tap elsewhere takes the keyboard for a moment; the field has it again the next frame.
    ui().PointerDown(0, {900, 600});
    EXPECT_FALSE(field.isFocused());
    Frame();
    EXPECT_TRUE(field.isFocused());

    // Escape leaves the field (and is the pause key); while paused the field waits.
    EXPECT_FALSE(ui::KeyIntoField(*scene, KeyCode::Escape));
    Input::SetPaused(true);
    Frame();
    Frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(Input::typingText());
    Input::SetPaused(false);
    Frame();
    EXPECT_TRUE(field.isFocused());
    // Nothing is typed anywhere without a focused field.
    screen.SetActive(false);
    Frame();
    EXPECT_FALSE(ui::KeyIntoField(*scene, KeyCode::Alpha1));
    EXPECT_EQ(submitted.seen.size(), 1u);
}

// A field without clearOnSubmit (the name) ends its edit on Enter, as a tap elsewhere does.
TEST_F(WidgetTest, EnterEndsAPlainFieldsEdit) {
    auto& field = Add<InputField>("Name", 100, 100, 300, 50);
    Calls submitted, ended;
    submitted.Listen(field.onSubmit);
    ended.Listen(field.onEndEdit);
    field.Focus();
    EXPECT_TRUE(ui::KeyIntoField(*scene, KeyCode::M));
    EXPECT_TRUE(ui::KeyIntoField(*scene, KeyCode::Space));
    EXPECT_TRUE(ui::KeyIntoField(*scene, KeyCode::Return));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(submitted.seen, std::vector<std::string>{"m "});
    EXPECT_EQ(ended.seen, std::vector<std::string>{"m "});
    EXPECT_EQ(field.text, "m ");
}

TEST_F(WidgetTest, PointerOverUiWhileOverAWidgetOrHoldingOne) {
    Add<Button>("Pause", 0, 600, 100, 100);
    struct Case {
        const char* what;
        Vector2 mouse;
        bool over;
    } cases[] = {{"over the button", {50, 650}, true}, {"over the world", {600, 300}, false}};
    for (const auto& c : cases) {
        // No button is pressed in these cases: merely resting over a widget already counts as
        // being over the interface.
        Input::SetMousePosition(c.mouse);
        Frame();
        EXPECT_EQ(Input::pointerOverUi(), c.over) << c.what;
    }
    // A press that began on the button keeps the pointer after it leaves it.
    UiSystem::Queue({PointerEvent::Down, 0, {50, 650}});
    // The mouse is placed where the table above found no widget, so a true result can come only
    // from the press that is still held.
    Input::SetMousePosition({600, 300});
    Frame();
    EXPECT_TRUE(Input::pointerOverUi());
    // The queued release is handled by the next frame; with nothing held and no widget under the
    // mouse, the pointer is free for the game again.
    UiSystem::Queue({PointerEvent::Up, 0, {600, 300}});
    Frame();
    EXPECT_FALSE(Input::pointerOverUi());
}

// --- touch controls ---------------------------------------------------------------------------

class TouchControlsTest : public UiFixture {
protected:
    // The base SetUp resets Application, so the configuration has to come after it. The last test
    // of this group passes false as the first argument instead and finds its control hidden.
    void SetUp() override {
        UiFixture::SetUp();
        Application::Configure(true, false, true);
    }
};

TEST_F(TouchControlsTest, JoystickReadsTheDragFromItsCentre) {
    // A 200-unit pad centred at (200, 200).
    auto& stick = Add<OnScreenJoystick>("Joystick", 100, 100, 200, 200);
    // Readings are the finger's offset from the centre divided by the 100-unit radius: 50 / 100 =
    // 0.5. At (0, 0) the offset is (-200, -200), longer than the radius, so it is shortened to
    // length 1, about -0.7071 on each axis. At (202, 201) the offset is some 2 % of the radius and
    // reads as zero.
    struct Case {
        const char* what;
        Vector2 finger;
        float h, v;
    } cases[] = {
        {"centre", {200, 200}, 0, 0},
        {"half right", {250, 200}, 0.5f, 0},
        {"full up", {200, 300}, 0, 1},
        {"past the rim, down-left", {0, 0}, -0.70710678f, -0.70710678f},
        {"inside the dead zone", {202, 201}, 0, 0},
    };
    // One press is held through the whole table; the cases only move it, so even the finger at (0,
    // 0), off the pad, still steers.
    ui().PointerDown(1, {200, 200});
    for (const auto& c : cases) {
        ui().PointerMove(1, c.finger);
        EXPECT_NEAR(Joystick::Horizontal(), c.h, 1e-4f) << c.what;
        EXPECT_NEAR(Joystick::Vertical(), c.v, 1e-4f) << c.what;
        EXPECT_NEAR(stick.Horizontal(), c.h, 1e-4f) << c.what;
    }
    ui().PointerUp(1, {0, 0});
    // The finger is lifted far from the centre, and the stick must read zero all the same rather
    // than keep its last direction.
    EXPECT_EQ(Joystick::Horizontal(), 0);
    EXPECT_EQ(Joystick::Vertical(), 0);
}

TEST_F(TouchControlsTest, ButtonHoldsItsKeyBesideTheJoystick) {
    Add<OnScreenJoystick>("Joystick", 100, 100, 200, 200);
    Add<OnScreenButton>("E", 1000, 100, 120, 120);
    // The press lands off-centre and reads 0.5 without any move: the offset counts from the pad's
    // centre, not from where the finger came down.
    ui().PointerDown(1, {250, 200});   // one thumb steering
    ui().PointerDown(2, {1060, 160});  // the other holding E
    Frame();
    EXPECT_TRUE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_NEAR(Joystick::Horizontal(), 0.5f, 1e-4f);
    // Lifting pointer 2 lets go of its own key only; pointer 1 still holds the stick at half
    // right.
    ui().PointerUp(2, {1060, 160});
    Frame();
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_NEAR(Joystick::Horizontal(), 0.5f, 1e-4f);
}

TEST_F(TouchControlsTest, HeldControlsLetGoWhenHiddenOrWhenTheSceneGoes) {
    auto& stick = Add<OnScreenJoystick>("Joystick", 100, 100, 200, 200);
    Add<OnScreenButton>("F", 1000, 100, 120, 120).key = "F";
    ui().PointerDown(1, {300, 200});
    ui().PointerDown(2, {1060, 160});
    stick.gameObject().SetActive(false);  // a cutscene hides the controls mid-drag
    Frame();
    EXPECT_EQ(Joystick::Horizontal(), 0);
    // Hiding the stick drops the finger on the stick alone; the other finger keeps its key down.
    EXPECT_TRUE(ButtonLayer::GetKey(KeyCode::F));
    // No release is sent and no frame runs before the check, so replacing the scene must itself
    // let go of the key. The stick reference belongs to the old scene and is not used after this.
    Engine::Instance().SetScene(std::make_unique<Scene>("Next"));
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::F));
}

TEST_F(TouchControlsTest, HiddenOnADesktopUnlessTheSceneAsks) {
    // Overrides what this group's SetUp configured, before the control is added.
    Application::Configure(false, false, true);
    auto& button = Add<OnScreenButton>("E", 1000, 100, 120, 120);
    EXPECT_FALSE(button.isShown());
    ui().PointerDown(1, {1060, 160});
    // A control that is not shown takes no press, even one that lands inside its rect.
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    ui().PointerUp(1, {1060, 160});
    // The canvas's flag outweighs the platform setting and counts at once, with no frame in
    // between.
    canvas->showTouchControls = true;
    EXPECT_TRUE(button.isShown());
}
