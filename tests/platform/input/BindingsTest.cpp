// The player's bindings: rebinding, the swap on a conflict, defaults, the stored entry, and a
// bound key reaching the game's readers (the button layer, the walk axes, the pause key).
#include <gtest/gtest.h>

#include "platform/input/Bindings.h"
#include "platform/input/Input.h"

using namespace kokoro;

namespace {
// Input and Bindings keep their state in static calls that every test shares, so the fixture
// resets both before and after each test. A test rebinds an action, feeds raw key or pad changes
// as a device would, then asks the readers. The readers are asked by the action's default key, not
// the key pressed: with Interact bound to G, pressing G makes GetKeyDown(KeyCode::E) true. An
// expectation naming E is therefore about Interact, wherever it is bound.
class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Bindings::ResetDefaults();
    }
    void TearDown() override {
        Input::Reset();
        Bindings::ResetDefaults();
    }
    // One frame of the player pressing a key: down at the frame's start.
    static void Press(KeyCode k) {
        // The frame has to begin before the key is fed: BeginFrame ends the last frame's presses
        // and releases, so calling it afterwards would wipe the press before a test could read it.
        Input::BeginFrame();
        Input::SetKey(k, true);
    }
    // The release also opens its own frame, so GetKeyUp holds until the next BeginFrame.
    static void Release(KeyCode k) {
        Input::BeginFrame();
        Input::SetKey(k, false);
    }
};
}  // namespace

TEST_F(BindingsTest, ARoundKeyReachesTheButtonLayerAndTheOldKeyDoesNothing) {
    // BindKey returns the action it had to swap with, and Action::Count when no other action held
    // the key.
    EXPECT_EQ(Bindings::BindKey(Action::Interact, KeyCode::G), Action::Count);
    Press(KeyCode::E);
    EXPECT_FALSE(ButtonLayer::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
    Release(KeyCode::E);
    Press(KeyCode::G);
    EXPECT_TRUE(ButtonLayer::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(ButtonLayer::GetKey(KeyCode::E));
    // A new frame with no key fed ends the press but not the hold: GetKeyDown turns false while
    // GetKey stays true until G is released.
    Input::BeginFrame();
    EXPECT_FALSE(ButtonLayer::GetKeyDown(KeyCode::E)) << "a press lasts one frame";
    EXPECT_TRUE(ButtonLayer::GetKey(KeyCode::E));
    Release(KeyCode::G);
    EXPECT_TRUE(ButtonLayer::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
}

TEST_F(BindingsTest, AKeyAnotherActionUsesIsSwappedWithIt) {
    // Q is Drop's default, so Drop is handed the key Interact gives up, E. Swapping keeps both
    // actions reachable and leaves no key on two of them.
    EXPECT_EQ(Bindings::BindKey(Action::Interact, KeyCode::Q), Action::Drop);
    EXPECT_EQ(Bindings::Key(Action::Interact), KeyCode::Q);
    EXPECT_EQ(Bindings::Key(Action::Drop), KeyCode::E);
    Press(KeyCode::Q);
    // The Q key now answers for Interact, read as E. Asking for Q means asking for Drop, which
    // moved to E, so it stays false.
    EXPECT_TRUE(ButtonLayer::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(ButtonLayer::GetKeyDown(KeyCode::Q));
    // Binding an action to its own key swaps nothing.
    EXPECT_EQ(Bindings::BindKey(Action::Kill, KeyCode::F), Action::Count);
    // Pad buttons swap by the same rule as keys: A was Interact's, so Interact receives Kill's old
    // X.
    EXPECT_EQ(Bindings::BindPad(Action::Kill, PadButton::A), Action::Interact);
    EXPECT_EQ(Bindings::Pad(Action::Interact), PadButton::X);
}

TEST_F(BindingsTest, MouseButtonsAndNoKeyAreRefused) {
    for (KeyCode k : {KeyCode::None, KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2}) {
        // A refused key leaves the earlier binding as it was. Refusing None means an action cannot
        // lose its key this way.
        Bindings::BindKey(Action::Interact, k);
        EXPECT_EQ(Bindings::Key(Action::Interact), KeyCode::E) << KeyName(k);
    }
}

TEST_F(BindingsTest, DefaultsPutEveryBindingBack) {
    // This also moves Drop to E through the swap, so the reset has to restore an action the test
    // never names.
    Bindings::BindKey(Action::Interact, KeyCode::Q);
    Bindings::BindKey(Action::Pause, KeyCode::P);
    Bindings::BindPad(Action::Run, PadButton::B);
    // Read after the rebinding, so the increase checked below can come only from ResetDefaults.
    int before = Bindings::version();
    Bindings::ResetDefaults();
    EXPECT_GT(Bindings::version(), before);
    for (int i = 0; i < Bindings::kActions; ++i) {
        EXPECT_EQ(Bindings::Key(Action(i)), Bindings::DefaultKey(Action(i))) << Bindings::ActionName(Action(i));
        EXPECT_EQ(Bindings::Pad(Action(i)), Bindings::DefaultPad(Action(i))) << Bindings::ActionName(Action(i));
    }
}

TEST_F(BindingsTest, TheStoredEntryRoundTrips) {
    Bindings::BindKey(Action::Interact, KeyCode::G);
    Bindings::BindKey(Action::WalkForward, KeyCode::UpArrow);
    Bindings::BindPad(Action::Crouch, PadButton::RightStick);
    std::string stored = Bindings::Serialize();
    // Without this reset the checks below would pass on the bindings still in memory, even if
    // Parse did nothing.
    Bindings::ResetDefaults();
    EXPECT_TRUE(Bindings::Parse(stored).empty());
    // Comparing the whole text also covers the actions that are not checked by name below.
    EXPECT_EQ(Bindings::Serialize(), stored);
    EXPECT_EQ(Bindings::Key(Action::Interact), KeyCode::G);
    EXPECT_EQ(Bindings::Key(Action::WalkForward), KeyCode::UpArrow);
    EXPECT_EQ(Bindings::Pad(Action::Crouch), PadButton::RightStick);
}

// The key and the pad button of an entry are judged apart: "Interact=Nope/Back" returns the key to
// E but keeps Back, while an entry with no slash loses both. An unknown action such as Jump is
// reported without stopping Kill after it. A clash sends back only the half that clashes:
// "Kill=X/B" keeps the key X, but B is Drop's, so the pad returns to X. The told field says
// whether Parse must report a problem; empty text is none.
TEST_F(BindingsTest, ABadOrUnknownBindingFallsBackToThatActionsDefault) {
    struct Case {
        const char* stored;
        Action action;
        KeyCode key;
        PadButton pad;
        bool told;
    } cases[] = {
        {"Interact=G/RightShoulder", Action::Interact, KeyCode::G, PadButton::RightShoulder, false},
        {" Interact = G / Back ;", Action::Interact, KeyCode::G, PadButton::Back, false},
        {"Interact=Nope/Back", Action::Interact, KeyCode::E, PadButton::Back, true},
        {"Interact=G/Nope", Action::Interact, KeyCode::G, PadButton::A, true},
        {"Interact=Mouse0/A", Action::Interact, KeyCode::E, PadButton::A, true},
        {"Interact", Action::Interact, KeyCode::E, PadButton::A, true},
        {"Interact=G", Action::Interact, KeyCode::E, PadButton::A, true},
        {"Jump=G/A;Kill=K/X", Action::Kill, KeyCode::K, PadButton::X, true},
        {"\x01\xff garbage;;;", Action::Interact, KeyCode::E, PadButton::A, true},
        {"", Action::Interact, KeyCode::E, PadButton::A, false},
        // Q is still Drop's: two actions on one key would do both, so Interact goes back to E.
        {"Interact=Q/A", Action::Interact, KeyCode::E, PadButton::A, true},
        {"Interact=Q/A", Action::Drop, KeyCode::Q, PadButton::B, true},
        // Both moved onto one key: both go back.
        {"Interact=G/A;Drop=G/B", Action::Drop, KeyCode::Q, PadButton::B, true},
        {"Interact=G/A;Drop=G/B", Action::Interact, KeyCode::E, PadButton::A, true},
        {"Kill=X/B", Action::Kill, KeyCode::X, PadButton::X, true},
    };
    for (const Case& c : cases) {
        // No row names Run, so it must read LeftShift again after Parse: an action missing from
        // the text gets its default, not its last binding.
        Bindings::BindKey(Action::Run, KeyCode::Z);  // whatever was bound before is forgotten
        auto problems = Bindings::Parse(c.stored);
        EXPECT_EQ(Bindings::Key(c.action), c.key) << c.stored;
        EXPECT_EQ(Bindings::Pad(c.action), c.pad) << c.stored;
        EXPECT_EQ(Bindings::Key(Action::Run), KeyCode::LeftShift) << c.stored;
        EXPECT_EQ(!problems.empty(), c.told) << c.stored;
        // Whatever was read, no two actions share a key or a button.
        for (int i = 0; i < Bindings::kActions; ++i)
            for (int j = i + 1; j < Bindings::kActions; ++j) {
                // The pairs start at i + 1, so each two actions are compared once and none with
                // itself.
                EXPECT_NE(Bindings::Key(Action(i)), Bindings::Key(Action(j))) << c.stored;
                EXPECT_NE(Bindings::Pad(Action(i)), Bindings::Pad(Action(j))) << c.stored;
            }
    }
}

// What a stored binding says is outside text: named in a problem, it comes escaped and cut.
TEST_F(BindingsTest, AProblemNamesTheStoredWordsQuoted) {
    // The three strings put the bad text in the action name, the key and the pad button in turn.
    for (const std::string& stored : {std::string("\x1b]0;owned\x07=G/A"), std::string("Interact=\x1b[2J/A"),
                                      std::string("Interact=G/") + std::string(40000, 'B')}) {
        auto problems = Bindings::Parse(stored);
        // With no problem reported the loop below would check nothing and pass, so the test stops
        // here instead.
        ASSERT_FALSE(problems.empty()) << stored.substr(0, 40);
        for (const std::string& p : problems) {
            EXPECT_EQ(p.find('\x1b'), std::string::npos) << p;
            EXPECT_EQ(p.find('\x07'), std::string::npos) << p;
            EXPECT_LT(p.size(), 400u);
        }
    }
}

TEST_F(BindingsTest, WalkingFollowsTheBoundKeysAndTheArrowsStayUnlessTaken) {
    Bindings::BindKey(Action::WalkForward, KeyCode::I);
    Press(KeyCode::W);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    Release(KeyCode::W);
    Press(KeyCode::I);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Release(KeyCode::I);
    Press(KeyCode::UpArrow);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Release(KeyCode::UpArrow);
    // An arrow given to another action only does that action.
    Bindings::BindKey(Action::Kill, KeyCode::LeftArrow);
    // LeftArrow is now Kill's key, so it reads as F and no longer moves the walk axis.
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(ButtonLayer::GetKeyDown(KeyCode::F));
}

TEST_F(BindingsTest, RunAndPauseFollowTheirKeysAndPauseStaysLiveWhilePaused) {
    Bindings::BindKey(Action::Run, KeyCode::RightShift);
    Bindings::BindKey(Action::Pause, KeyCode::P);
    Press(KeyCode::RightShift);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Input::SetPaused(true);
    // RightShift is still down here; the pause hides the hold from the game without any release.
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    // Escape lost its meaning when Pause moved to P, so only P is heard as Escape, even while
    // paused.
    Press(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Press(KeyCode::P);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(BindingsTest, GamepadButtonsAreActionsToo) {
    Input::BeginFrame();
    Input::SetPad(PadButton::A, true);
    EXPECT_TRUE(ButtonLayer::GetKeyDown(KeyCode::E));
    Input::SetPad(PadButton::Start, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::SetPad(PadButton::DPadLeft, true);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // A is still held, but it stops counting for Interact as soon as the binding moves, with no
    // release or new frame.
    Bindings::BindPad(Action::Interact, PadButton::RightShoulder);
    EXPECT_FALSE(ButtonLayer::GetKey(KeyCode::E));
}

TEST_F(BindingsTest, WaitingForAKeyHoldsTheGameAndEndsOnlyAtTheNextFrame) {
    Input::SetCapturing(true);
    Press(KeyCode::Escape);
    // While capturing, the key goes to capturedKey and the game's readers see nothing.
    EXPECT_EQ(Input::capturedKey(), KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the key that cancels does not also pause";
    // capturing() turns false at once, but the readers stay quiet until the next BeginFrame, which
    // Release brings below.
    Input::SetCapturing(false);
    EXPECT_FALSE(Input::capturing());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "still held for the rest of this frame";
    Release(KeyCode::Escape);
    Press(KeyCode::E);
    EXPECT_TRUE(ButtonLayer::GetKeyDown(KeyCode::E));
    // The mouse that clicks the page is no binding.
    Input::SetCapturing(true);
    Press(KeyCode::Mouse0);
    EXPECT_EQ(Input::capturedKey(), KeyCode::None);
    Input::BeginFrame();
    Input::SetPad(PadButton::Y, true);
    EXPECT_EQ(Input::capturedPad(), PadButton::Y);
}

TEST_F(BindingsTest, PromptsShowTheBoundKey) {
    // ShownKey takes the default key's name as prompt text writes it and gives the label of the
    // key now bound.
    EXPECT_EQ(Bindings::ShownKey("E"), "E");
    Bindings::BindKey(Action::Interact, KeyCode::G);
    Bindings::BindKey(Action::Kill, KeyCode::LeftShift);
    EXPECT_EQ(Bindings::ShownKey("E"), "G");
    EXPECT_EQ(Bindings::ShownKey("F"), "Shift");
    // Kill took LeftShift from Run, so Run holds F and its prompt follows. Words that are no
    // action's default key, such as "Up", come back unchanged.
    EXPECT_EQ(Bindings::ShownKey("LeftShift"), "F");
    EXPECT_EQ(Bindings::ShownKey("Up"), "Up");
    EXPECT_EQ(Bindings::ShownKey("Hello"), "Hello");
}

TEST_F(BindingsTest, TheObserverHearsEveryChangeFedInOrder) {
    std::vector<InputEvent> heard;
    Input::SetObserver([&](const InputEvent& e) { heard.push_back(e); });
    Input::Feed({InputEvent::Key, KeyCode::E, PadButton::None, true, {}});
    Input::Feed({InputEvent::Key, KeyCode::E, PadButton::None, true, {}});  // no change: not heard
    Input::Feed({InputEvent::Pad, KeyCode::None, PadButton::B, true, {}});
    Input::Feed({InputEvent::MouseDelta, KeyCode::None, PadButton::None, false, {3, -2}});
    Input::Feed({InputEvent::MoveStick, KeyCode::None, PadButton::None, false, {0.5f, 0}});
    Input::Feed({InputEvent::Key, KeyCode::E, PadButton::None, false, {}});
    // The observer holds a reference to heard, so it is removed before that vector goes away.
    Input::SetObserver(nullptr);
    // Six events were fed and the repeated press is dropped, leaving five. The assertion also
    // guards the indexing below.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].key, KeyCode::E);
    EXPECT_EQ(heard[1].pad, PadButton::B);
    EXPECT_EQ(heard[2].value.x, 3);
    EXPECT_EQ(heard[3].kind, InputEvent::MoveStick);
    EXPECT_FALSE(heard[4].down);
    EXPECT_EQ(Input::mouseDelta().y, -2);
}

namespace {
// What a prompt or a lesson names for an action, on each device: her bound key, her gamepad's
// button (the device she used last), or on a touch screen the on-screen button's letter.
TEST_F(BindingsTest, ShownKeysFollowTheDeviceAndTheBindings) {
    Bindings::BindKey(Action::Interact, KeyCode::G);
    Bindings::BindPad(Action::Run, PadButton::RightShoulder);
    struct Case {
        const char* what;
        const char* interact;  // ShownKey("E")
        const char* run;
        const char* walk;
    };
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bindings::ShownKey("E"), c.interact);
        EXPECT_EQ(Bindings::Shown(Action::Run), c.run);
        EXPECT_EQ(Bindings::ShownWalk(), c.walk);
        EXPECT_EQ(Bindings::ShownKey("Guide"), "Guide");  // not a key: as written
    };
    // Taken before the pad is touched: shownVersion must change when the device does, though no
    // binding has, so a prompt kept from earlier can tell it is stale.
    int v = Bindings::shownVersion();
    check({"keyboard", "G", "Shift", "WASD"});
    Input::SetPad(PadButton::A, true);
    EXPECT_NE(Bindings::shownVersion(), v);
    check({"gamepad", "A", "RB", "the left stick"});
    Input::SetPad(PadButton::A, false);
    Input::SetLookStick({0.3f, 0});  // resting drift is no use of the pad
    Input::SetKey(KeyCode::Mouse0, true);
    check({"the mouse", "G", "Shift", "WASD"});
    Input::SetLookStick({0.9f, 0});
    check({"a stick pushed", "A", "RB", "the left stick"});
    // A touch screen outranks the device used last, and its labels ignore the bindings: Interact
    // shows E although its key is G.
    Input::SetTouchScreen(true);
    check({"touch screen", "E", "Shift", "the joystick"});
    Input::SetKey(KeyCode::W, true);
    check({"touch screen, keys too", "E", "Shift", "the joystick"});
    Input::SetTouchScreen(false);
    // "WASD" is the short form for the default four; with one key changed, each is named
    // separately.
    Bindings::BindKey(Action::WalkForward, KeyCode::UpArrow);
    check({"keyboard, an arrow bound", "G", "Shift", "Up A S D"});
}
}  // namespace
