// Views over the rest of the screen: the press that misses a view goes nowhere behind it, and
// the back key (Escape) closes the front-most view, one a press, before anything else hears it.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace kokoro;
using kokoro::testing::UiFixture;

class ViewsTest : public UiFixture {
protected:
    // A full-screen view on the canvas, with a button on it at (x, y, 200, 60).
    Modal& View(const std::string& name, float x, float y) {
        GameObject& go = scene->CreateGameObject(name, canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        auto& m = go.AddComponent<Modal>();
        Add<Button>(name + "Button", x, y, 200, 60, &go);
        return m;
    }
    // The back key pressed in a frame of its own: the interface's turn, then what is left of it.
    bool PressBack(KeyCode key = KeyCode::Escape) {
        Input::BeginFrame();
        Input::SetKey(key, false);
        Input::SetKey(key, true);
        ui().PollInput();
        return Input::GetKeyDown(KeyCode::Escape);  // what the pause menu would hear
    }
    void Click(Vector2 p) {
        ui().PointerDown(0, p);
        ui().PointerUp(0, p);
    }
};

// Two views open, settings under controls: each Escape closes the front one only (through its
// binding when it has one, by hiding it otherwise) and is used up; with none left it passes on.
TEST_F(ViewsTest, EscapeClosesTheFrontViewOneAPressAndIsUsedUp) {
    Modal& settings = View("Settings", 100, 100);
    Modal& controls = View("Controls", 400, 100);
    int closed = 0;
    controls.onClose.AddListener([&](const Arg&) {
        ++closed;
        controls.gameObject().SetActive(false);
    });
    EXPECT_EQ(ui().FrontModal(), &controls);

    EXPECT_FALSE(PressBack());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(controls.gameObject().activeSelf());
    EXPECT_TRUE(settings.gameObject().activeSelf());

    EXPECT_FALSE(PressBack());
    EXPECT_FALSE(settings.gameObject().activeSelf());
    EXPECT_EQ(closed, 1);

    EXPECT_TRUE(PressBack()) << "nothing open: Escape is the game's again";
    EXPECT_EQ(ui().FrontModal(), nullptr);
}

// The key the player gave the pause action closes views as Escape does; a held key closes one
// view, not one a frame; an open list closes before its view.
TEST_F(ViewsTest, TheBoundPauseKeyAHeldKeyAndAnOpenList) {
    Modal& settings = View("Settings", 100, 100);
    auto& drop = Add<Dropdown>("Size", 100, 400, 300, 50, &settings.gameObject());
    drop.options = {"100 %", "200 %"};

    drop.Show();
    ASSERT_EQ(ui().openDropdown(), &drop);
    EXPECT_FALSE(PressBack());
    EXPECT_EQ(ui().openDropdown(), nullptr);
    EXPECT_TRUE(settings.gameObject().activeSelf()) << "the list, not the view";

    ui().PollInput();  // Escape still held the next frame: not pressed again
    EXPECT_TRUE(settings.gameObject().activeSelf());

    Bindings::BindKey(Action::Pause, KeyCode::P);
    PressBack(KeyCode::P);
    EXPECT_FALSE(settings.gameObject().activeSelf());
    Bindings::ResetDefaults();
}

// While the Controls page waits for a key, Escape is that page's (it cancels the choice) and no
// view closes; while the house card blocks the game's keys, Escape still reaches the views.
TEST_F(ViewsTest, EscapeWaitsForTheControlsPageButReachesThroughACard) {
    Modal& page = View("Controls", 100, 100);
    Input::SetCapturing(true);
    PressBack();
    EXPECT_TRUE(page.gameObject().activeSelf());
    EXPECT_EQ(Input::capturedKey(), KeyCode::Escape);
    Input::SetCapturing(false);
    Input::BeginFrame();  // the capture ends with the frame

    Input::SetBlocked(true);
    PressBack();
    EXPECT_FALSE(page.gameObject().activeSelf());
    Input::SetBlocked(false);
}

// A press on a view's button works; one that misses it lands on the view, not on the button
// behind, and the pointer counts as over the interface there; a light window also closes at a
// press outside its own rect, not at one inside it.
TEST_F(ViewsTest, NothingBehindAViewTakesAPress) {
    int behind = 0, onView = 0;
    auto& menu = Add<Button>("NewGame", 20, 500, 200, 60);
    menu.onClick.AddListener([&](const Arg&) { ++behind; });
    Modal& view = View("Settings", 500, 100);
    Button& back = *scene->Find("Canvas/Settings/SettingsButton")->GetComponent<Button>();
    back.onClick.AddListener([&](const Arg&) { ++onView; });

    Click({100, 530});
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(ui().HitTest({100, 530}), &view);
    Input::SetMousePosition({100, 530});
    ui().PollInput();
    EXPECT_TRUE(Input::pointerOverUi());
    Click({600, 130});
    EXPECT_EQ(onView, 1);
    EXPECT_TRUE(view.gameObject().activeSelf()) << "a dimmed view stays for a press outside";

    view.gameObject().SetActive(false);
    Click({100, 530});
    EXPECT_EQ(behind, 1);

    // The name window: 400 x 200 in the middle of the screen.
    GameObject& nameGo = scene->CreateGameObject("Name", canvasObject);
    auto& rt = nameGo.AddComponent<RectTransform>();
    rt.sizeDelta = {400, 200};
    nameGo.AddComponent<Modal>().closeOnPressOutside = true;
    Click({640, 360});
    EXPECT_TRUE(nameGo.activeSelf());
    Click({100, 530});
    EXPECT_FALSE(nameGo.activeSelf());
    EXPECT_EQ(behind, 1) << "the press that closed it went no further";
}
