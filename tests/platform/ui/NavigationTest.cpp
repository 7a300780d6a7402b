// Menus by keys and a gamepad: the arrows pick the nearest control that way and go round their
// row or column, Tab goes in reading order, a hidden or locked control is never chosen, Enter or A
// uses the chosen control, the back key leaves a chat, and the game's own keys are held while a
// menu shows.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Time.h"

using namespace kokoro;
using kokoro::testing::UiFixture;

class NavigationTest : public UiFixture {
protected:
    // A menu over the whole canvas: a column A..D down the left and a row R1 R2 level with A.
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& go = scene->CreateGameObject("Menu", canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        menu = &go.AddComponent<KeyMenu>();
        const char* column[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) Add<Button>(column[i], 100, 500 - 100 * float(i), 200, 60, &go);
        Add<Button>("R1", 700, 500, 150, 60, &go);
        Add<Button>("R2", 900, 500, 150, 60, &go);
    }
    Button& B(const std::string& name) { return *scene->Find("Canvas/Menu/" + name)->GetComponent<Button>(); }
    std::string Chosen() {
        Selectable* s = ui().selected();
        return s ? s->gameObject().name : "";
    }
    // One frame of the interface with a key (or a gamepad button) tapped in it.
    void Tap(KeyCode k, bool shift = false) {
        Input::BeginFrame();
        if (shift) Input::SetKey(KeyCode::LeftShift, true);
        Input::SetKey(k, true);
        ui().PollInput();
        Input::SetKey(k, false);
        Input::SetKey(KeyCode::LeftShift, false);
    }
    void TapPad(PadButton b) {
        Input::BeginFrame();
        Input::SetPad(b, true);
        ui().PollInput();
        Input::SetPad(b, false);
    }
    void Idle() {
        Input::BeginFrame();
        ui().PollInput();
    }

    KeyMenu* menu = nullptr;
};

TEST_F(NavigationTest, TheArrowsPickTheNearestControlThatWayAndGoRoundItsRowOrColumn) {
    Idle();
    EXPECT_EQ(Chosen(), "A") << "a menu opens on its first control";
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    } cases[] = {
        {"A", KeyCode::DownArrow, "B"},  {"B", KeyCode::UpArrow, "A"},      {"C", KeyCode::DownArrow, "D"},
        {"D", KeyCode::DownArrow, "A"},  // round the column to its top
        {"A", KeyCode::UpArrow, "D"},    {"A", KeyCode::RightArrow, "R1"},  {"R1", KeyCode::RightArrow, "R2"},
        {"R2", KeyCode::RightArrow, "A"},  // round the row to its start
        {"R1", KeyCode::LeftArrow, "A"}, {"B", KeyCode::RightArrow, "R1"},  // off her row, within the cone
        {"R2", KeyCode::DownArrow, "R2"},  // nothing below it nor round its column: it stays
        {"D", KeyCode::LeftArrow, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + KeyName(c.key));
        ui().Select(&B(c.from));
        Tap(c.key);
        EXPECT_EQ(Chosen(), c.to);
    }
    // The D-pad and the stick step the same way.
    ui().Select(&B("A"));
    TapPad(PadButton::DPadDown);
    EXPECT_EQ(Chosen(), "B");
    TapPad(PadButton::DPadRight);
    EXPECT_EQ(Chosen(), "R1");
}

// A stick steps once it is pushed past half way; at half way or less it does not.
TEST_F(NavigationTest, TheStickStepsPastHalfWay) {
    for (float push : {0.49f, 0.5f, 0.51f}) {
        SCOPED_TRACE(push);
        Input::SetMoveStick({0, 0});
        Idle();
        ui().Select(&B("A"));
        Input::BeginFrame();
        Input::SetMoveStick({0, -push});
        ui().PollInput();
        EXPECT_EQ(Chosen(), push > 0.5f ? "B" : "A");
    }
}

TEST_F(NavigationTest, TabGoesInReadingOrderAndShiftTabGoesBack) {
    Idle();
    const char* order[] = {"A", "R1", "R2", "B", "C", "D", "A"};
    for (int i = 1; i < 7; ++i) {
        Tap(KeyCode::Tab);
        EXPECT_EQ(Chosen(), order[i]) << "tab " << i;
    }
    Tap(KeyCode::Tab, true);
    EXPECT_EQ(Chosen(), "D") << "Shift+Tab from the first goes round to the last";
    Tap(KeyCode::Tab, true);
    EXPECT_EQ(Chosen(), "C");
}

TEST_F(NavigationTest, AHiddenOrLockedControlIsNeverChosen) {
    B("A").interactable = false;
    B("B").gameObject().SetActive(false);
    B("C").enabled = false;
    Idle();
    EXPECT_EQ(Chosen(), "D") << "the first usable control, in the scene's order";
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Chosen(), "D") << "nothing usable above it, nor round its column";
    Tap(KeyCode::Tab);
    EXPECT_EQ(Chosen(), "R1");
    Tap(KeyCode::Tab);
    Tap(KeyCode::Tab);
    EXPECT_EQ(Chosen(), "D") << "round the order, past the three unusable ones";

    B("A").interactable = true;
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Chosen(), "A");
    B("A").interactable = false;  // the chosen one locked: the choice moves to the first usable one
    Idle();
    EXPECT_EQ(Chosen(), "D");
    menu->gameObject().SetActive(false);
    Idle();
    EXPECT_EQ(ui().selected(), nullptr) << "no menu, nothing chosen";
}

TEST_F(NavigationTest, EnterOrAUsesTheChosenControl) {
    GameObject& m = menu->gameObject();
    int clicks = 0;
    B("A").onClick.AddListener([&](const Arg&) { ++clicks; });
    auto& toggle = Add<Toggle>("Toggle", 300, 200, 200, 40, &m);
    toggle.isOn = false;
    auto& volume = Add<Slider>("Volume", 300, 150, 300, 30, &m);
    volume.value = 0.5f;
    auto& fov = Add<Slider>("Fov", 300, 100, 300, 30, &m);
    fov.minValue = 30;
    fov.maxValue = 70;
    fov.wholeNumbers = true;
    fov.value = 70;
    auto& drop = Add<Dropdown>("Size", 300, 40, 300, 40, &m);
    drop.options = {"100 %", "125 %", "150 %", "200 %"};
    Idle();

    Tap(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    TapPad(PadButton::A);
    EXPECT_EQ(clicks, 2);
    B("A").interactable = false;
    ui().Select(&B("B"));
    B("A").interactable = true;

    ui().Select(&toggle);
    Tap(KeyCode::Return);
    EXPECT_TRUE(toggle.isOn);
    TapPad(PadButton::A);
    EXPECT_FALSE(toggle.isOn);

    ui().Select(&volume);
    Tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(volume.value, 0.55f) << "a twentieth of the range a step";
    Tap(KeyCode::LeftArrow);
    Tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(volume.value, 0.45f);
    EXPECT_EQ(Chosen(), "Volume") << "Left and Right move the slider, not the choice";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "Fov");
    Tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(fov.value, 70) << "held at its end";
    Tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(fov.value, 69) << "a whole-number slider steps by one";

    ui().Select(&drop);
    Tap(KeyCode::Return);
    ASSERT_EQ(ui().openDropdown(), &drop);
    EXPECT_EQ(ui().listItem(), 0);
    bool below = drop.ItemRect(1).y < drop.ItemRect(0).y;
    KeyCode next = below ? KeyCode::DownArrow : KeyCode::UpArrow;  // toward the next option as drawn
    Tap(next);
    Tap(next);
    EXPECT_EQ(ui().listItem(), 2);
    EXPECT_EQ(drop.value, 0) << "only Enter takes the option";
    Tap(KeyCode::Return);
    EXPECT_EQ(ui().openDropdown(), nullptr);
    EXPECT_EQ(drop.value, 2);
    Tap(KeyCode::Return);
    for (int i = 0; i < 6; ++i) Tap(next);
    EXPECT_EQ(ui().listItem(), 3) << "the last option, no further";
    Tap(KeyCode::Escape);
    EXPECT_EQ(ui().openDropdown(), nullptr);
    EXPECT_EQ(drop.value, 2) << "Escape closes the list without a choice";
    EXPECT_TRUE(m.activeSelf());
}

// A text field chosen takes the keyboard; on a menu's field Down goes on to the next control and
// ends the edit.
TEST_F(NavigationTest, AChosenTextFieldTakesTheKeyboard) {
    auto& field = Add<InputField>("Field", 100, 600, 300, 50, &menu->gameObject());
    Idle();
    EXPECT_EQ(Chosen(), "A") << "the scene's order: the field came last";
    ui().Select(&field);
    EXPECT_TRUE(field.isFocused());
    Idle();
    EXPECT_TRUE(Input::typingInMenu());
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "A");
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(Input::typingText());
}

TEST_F(NavigationTest, AMousePressChoosesTheControlItPresses) {
    Idle();
    Vector2 at = B("C").screenRect().min() + Vector2{10, 10};
    ui().PointerDown(0, at);
    ui().PointerUp(0, at);
    Idle();
    EXPECT_EQ(Chosen(), "C");
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "D");
}

// While a menu shows, the game's own keys read as released; Escape still reaches the game. The key
// that used a control is not the game's until it is let go, nor the Controls page's to bind.
TEST_F(NavigationTest, WhileAMenuShowsTheGameKeysAreHeldAndTheKeyItUsedStaysItsOwn) {
    B("A").onClick.AddListener([&](const Arg&) { menu->gameObject().SetActive(false); });
    Input::BeginFrame();
    Input::SetKey(KeyCode::W, true);
    Input::SetKey(KeyCode::E, true);
    Input::SetPad(PadButton::X, true);
    ui().PollInput();
    EXPECT_TRUE(Input::menuOpen());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_FALSE(ButtonLayer::GetKeyDown(KeyCode::F)) << "X, the kill's button";
    EXPECT_EQ(Joystick::Vertical(), 0.f);

    Input::BeginFrame();
    Input::SetKey(KeyCode::Escape, true);
    ui().PollInput();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "a menu without a way back leaves Escape to the game";
    Input::SetKey(KeyCode::Escape, false);

    // Enter on A, which closes the menu: from the next frame the game has its keys, but not Enter.
    Input::BeginFrame();
    Input::SetKey(KeyCode::Return, true);
    ui().PollInput();
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::capturedKey(), KeyCode::None) << "the Controls page would not bind Enter";
    Idle();
    EXPECT_FALSE(Input::menuOpen());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    EXPECT_TRUE(ButtonLayer::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return)) << "still held from the menu";
    Input::SetKey(KeyCode::Return, false);
    Idle();
    Input::BeginFrame();
    Input::SetKey(KeyCode::Return, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "pressed again, it is the game's";
}

TEST_F(NavigationTest, TheBackKeyRunsAKeyMenusWayBackAndIsUsedUp) {
    int backs = 0;
    menu->onBack.AddListener([&](const Arg&) { ++backs; });
    Tap(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the pause menu does not also open";
    TapPad(PadButton::B);
    EXPECT_EQ(backs, 2);
    TapPad(PadButton::Start);
    EXPECT_EQ(backs, 3) << "the pause's button is the back key too";
    menu->gameObject().SetActive(false);
    TapPad(PadButton::B);
    EXPECT_EQ(backs, 3) << "no menu: B is the game's";
}

// The menu in front is the one the keys work; back on the one under it, its last choice is
// chosen again; a menu that closed and opens again starts on its first control.
TEST_F(NavigationTest, TheFrontMenuHasTheKeysAndTheOneUnderItKeepsItsChoice) {
    GameObject& page = scene->CreateGameObject("Page", canvasObject);
    auto& rt = page.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    page.AddComponent<Modal>();
    Button& first = Add<Button>("First", 500, 300, 200, 60, &page);
    Add<Button>("Second", 500, 200, 200, 60, &page);
    page.SetActive(false);
    Idle();
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "C");

    page.SetActive(true);
    Idle();
    EXPECT_EQ(ui().FrontMenu()->gameObject().name, "Page");
    EXPECT_EQ(ui().selected(), &first);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "Second") << "the menu behind is out of reach";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Chosen(), "First");
    Tap(KeyCode::Escape);  // the view closes
    Idle();
    EXPECT_EQ(Chosen(), "C");
    // A menu that closed opens afresh on its first control (a new chat, a new pause).
    menu->gameObject().SetActive(false);
    Idle();
    menu->gameObject().SetActive(true);
    Idle();
    EXPECT_EQ(Chosen(), "A");
}

// A held arrow steps at once, again after 0.4 s, then every 0.12 s (real time, so a paused game's
// menu keeps its pace).
TEST_F(NavigationTest, AHeldArrowRepeatsAfterFourTenthsThenEveryTwelveHundredths) {
    for (int i = 0; i < 6; ++i) Add<Button>("E" + std::to_string(i), 100, 100 - 10 * float(i), 200, 8,
                                            &menu->gameObject());
    Idle();
    int steps = 0;
    Selectable* last = ui().selected();
    auto frameAt = [&](double until) {
        while (Time::unscaledTime() < until - 1e-6) {
            Input::BeginFrame();
            Engine::Instance().Frame(0.01);
            if (ui().selected() != last) {
                ++steps;
                last = ui().selected();
            }
        }
    };
    Input::BeginFrame();
    Input::SetKey(KeyCode::DownArrow, true);
    double t0 = Time::unscaledTime();
    Engine::Instance().Frame(0.01);
    steps += ui().selected() != last;
    last = ui().selected();
    EXPECT_EQ(steps, 1) << "at once";
    frameAt(t0 + 0.395);
    EXPECT_EQ(steps, 1) << "just before 0.4 s";
    frameAt(t0 + 0.415);
    EXPECT_EQ(steps, 2) << "just after 0.4 s";
    frameAt(t0 + 0.515);
    EXPECT_EQ(steps, 2) << "just before 0.12 s more";
    frameAt(t0 + 0.545);
    EXPECT_EQ(steps, 3) << "just after";
    Input::SetKey(KeyCode::DownArrow, false);
    frameAt(t0 + 1.2);
    EXPECT_EQ(steps, 3) << "let go, it stops";
}

// The pause menu's shape: a wide switch above two buttons side by side. Sideways the arrows keep
// to the buttons' row while they share it (overlapping or touching), even with the switch nearer;
// a pixel apart they are rows of their own and the nearer switch is taken. Down from the switch
// reaches the nearer button.
class RowsTest : public UiFixture {
protected:
    void Build(float menuY) {  // Main menu's bottom edge
        GameObject& go = scene->CreateGameObject("Menu", canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        go.AddComponent<KeyMenu>();
        sw = &Add<Toggle>("Invert", 370, 222, 540, 36, &go);
        settings = &Add<Button>("Settings", 375, 130, 250, 60, &go);
        mainMenu = &Add<Button>("MainMenu", 655, menuY, 250, 60, &go);
    }
    std::string Chosen() {
        Selectable* s = ui().selected();
        return s ? s->gameObject().name : "";
    }
    void Tap(KeyCode k) {
        Input::BeginFrame();
        Input::SetKey(k, true);
        ui().PollInput();
        Input::SetKey(k, false);
    }
    Toggle* sw = nullptr;
    Button* settings = nullptr;
    Button* mainMenu = nullptr;
};

TEST_F(RowsTest, SidewaysKeepsToTheRowItShares) {
    Build(130);
    Tap(KeyCode::None);
    // Main menu's bottom 1 px into Settings' row, level with its top, 1 px above it.
    struct Case {
        float menuY;
        const char* right;
    } cases[] = {{189, "MainMenu"}, {190, "MainMenu"}, {191, "Invert"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuY);
        mainMenu->rectTransform()->anchoredPosition.y = c.menuY;
        ui().Select(settings);
        Tap(KeyCode::RightArrow);
        EXPECT_EQ(Chosen(), c.right);
    }
}

TEST_F(RowsTest, DownFromTheSwitchReachesTheNearerOfTheButtonsBelowAndSidewaysGoesAlongTheirRow) {
    Build(130);
    Tap(KeyCode::None);
    struct Case {
        float switchX;  // the switch's left edge: its middle nearer one button or the other
        const char* down;
    } cases[] = {{369, "Settings"}, {371, "MainMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchX);
        sw->rectTransform()->anchoredPosition.x = c.switchX;
        ui().Select(sw);
        Tap(KeyCode::DownArrow);
        EXPECT_EQ(Chosen(), c.down);
    }
    ui().Select(mainMenu);
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(Chosen(), "Settings");
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(Chosen(), "MainMenu") << "round the row";
}
