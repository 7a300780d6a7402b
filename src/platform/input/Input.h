// What the player presses: keyboard keys (held, pressed and released this frame), the raw axes,
// the mouse, the gamepad, the on-screen button layer (E, Q, F, C) and the on-screen joystick.
// Backends (the window's event pump, the headless script) feed it during the frame's first step;
// components only read it. A key that is an action's default (E, Q, F, C, W A S D, Left Shift,
// Escape) reads as that action, through whatever key and button the player bound to it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/input/Bindings.h"

namespace kokoro {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

// "E", "LeftShift", "Up" (also "UpArrow"), "Escape"...; KeyCode::None when unknown.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode k);

// One thing a backend fed, as the recorder hears it and a replay feeds it back.
struct InputEvent {
    enum Kind { Key, Pad, MoveStick, LookStick, MousePosition, MouseDelta, Scroll } kind = Key;
    KeyCode key{};
    PadButton pad = PadButton::None;
    bool down = false;
    Vector2 value;  // sticks, the mouse; Scroll in x
};

// What the player asks of a menu in one frame, from the keys and a gamepad: a step (the arrow
// keys, the D-pad or the left stick, which repeat while held), Tab (Shift+Tab goes back), choose
// (Enter, the gamepad's A) and back (the gamepad's B; Escape is the back key, BackPressed).
struct MenuInput {
    int dx = 0, dy = 0;  // -1, 0 or 1; y up, as on the screen
    int tab = 0;         // 1 forward, -1 back
    bool choose = false;
    bool back = false;
    bool any() const { return dx || dy || tab || choose || back; }
};

// What the player plays with, for the words that name her controls.
enum class InputDevice { Keyboard, Gamepad, Touch };

class Input {
public:
    // The device she used last: a key or the mouse, or a gamepad's button or stick; always Touch
    // on a phone, whose on-screen buttons are what the game's own texts name.
    static InputDevice device();
    static void SetTouchScreen(bool touch);
    // Counts every change of device, so a text can be rebuilt only when it moved.
    static int deviceVersion();

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // "Horizontal" (A/D, Left/Right) and "Vertical" (S/W, Down/Up): -1, 0 or 1 from keys; a
    // gamepad stick's value when no key is held. "Mouse X"/"Mouse Y": this frame's pointer motion
    // in pixels. 0 for an unknown axis.
    static float GetAxisRaw(std::string_view axis);
    static Vector2 mousePosition();  // pixels, y up from the bottom-left
    static Vector2 mouseDelta();
    static float scrollDelta();
    // A right stick or other look input, -1..1 each, for the camera rig.
    static Vector2 lookStick();
    // True when the pointer is over a widget this frame, so dragging does not turn the camera.
    static bool pointerOverUi();
    // True while a text field has the keyboard: typed letters are text then, not game keys.
    static bool typingText();

    // Backends, during the frame's first step.
    static void SetKey(KeyCode k, bool down);
    static void SetPad(PadButton b, bool down);
    static void SetMousePosition(Vector2 p);
    static void AddMouseDelta(Vector2 d);
    static void AddScroll(float s);
    static void SetMoveStick(Vector2 v);  // the gamepad's left stick
    static void SetLookStick(Vector2 v);  // the gamepad's right stick
    static void SetPointerOverUi(bool over);
    static void SetTypingText(bool typing);
    // The field with the keyboard is one of a menu's controls: Tab and the Up and Down arrows,
    // which type nothing on one line, still move through the menu.
    static void SetTypingInMenu(bool inMenu);
    static bool typingInMenu();
    // Enter went down this frame while a field had the keyboard: the window's backend tells it,
    // since a tap shorter than a frame never shows in the field's own key state.
    static void SetEnterTyped();
    static bool enterTyped();
    // While blocked (a full-screen card is up) the game reads every key, button, stick, the
    // joystick and pointer motion as released; the backends go on feeding the real state.
    static void SetBlocked(bool blocked);
    static bool blocked();
    // While the pause panel is open the game's controls read as released in the same way, all
    // but Escape (the pause action: the gamepad's Start too), which closes the panel again.
    static void SetPaused(bool paused);
    static bool paused();
    // The Controls page waiting for a key: the game reads everything as released, and the page
    // reads the first key or button pressed. Ending it takes effect at the next frame, so the
    // key that ends it (Escape) does not also pause.
    static void SetCapturing(bool capturing);
    static bool capturing();
    // The back key of the interface pressed this frame: Escape, or the key and button the pause
    // action has. It reads through a card and the pause panel (it is what closes them), but not
    // while the Controls page waits for a key. ConsumeBack takes the press, so that nothing else
    // reads it this frame: the step back a view took does not also pause the game.
    static bool BackPressed();
    static void ConsumeBack();
    // A menu has the keys (a view, a panel of choices): the game reads every key, button, stick
    // and the joystick as released, all but Escape (the back key, which the menu hears first),
    // so nothing behind it acts; the pointer still works the interface and turns the camera.
    static void SetMenuOpen(bool open);
    static bool menuOpen();
    // This frame's asks of a menu, read from the raw keys and buttons whatever holds the game's.
    // Nothing while the Controls page waits for a key.
    static const MenuInput& menu();
    // A key or button a menu used this frame (Enter on New game, A on Resume) reads as released
    // to the game until it goes up, so it does not also act when the menu goes; the Controls page
    // does not take it as the key to bind either. Takes every key and button menu() read.
    static void SwallowMenuKeys();
    static KeyCode capturedKey();         // the first bindable key pressed this frame, or None
    static PadButton capturedPad();       // the first button pressed this frame, or None
    static bool GetPadDown(PadButton b);  // raw, for the page

    // Every axis is kept within its range before anything reads it (or the recorder hears
    // it), whatever a backend, a script or a recording hands in: a stick's and the joystick's
    // values within -1..1, the pointer's position and motion within kMaxPointerPixels, the
    // scroll within kMaxScroll; a value that is no number at all reads as 0.
    static constexpr float kMaxPointerPixels = 65536;
    static constexpr float kMaxScroll = 1000;
    static float ClampAxis(float v, float limit);

    // Everything the backends feed goes through Feed; the observer (the recorder) hears each in
    // order. Widgets' own effects (an on-screen button, the joystick) are not fed: they follow
    // from the pointer events, which the interface reports on its own.
    static void Feed(const InputEvent& e);
    static void SetObserver(std::function<void(const InputEvent&)> observer);

    // Clears the this-frame flags; called once at the start of each frame.
    static void BeginFrame();
    static void Reset();
};

// The on-screen button layer: E interacts, Q drops, F kills, C crouches. A key counts when its
// on-screen button or the keyboard key is down.
class ButtonLayer {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static void SetButton(KeyCode k, bool down);  // from an on-screen widget
};

// The on-screen joystick, -1..1 on each axis; a gamepad's left stick drives it too.
class Joystick {
public:
    static float Horizontal();
    static float Vertical();
    static void Set(float horizontal, float vertical);  // from the widget or the script
};

// Something that feeds input at the start of a frame: the window's event pump, the headless script.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll() = 0;
};

// The engine-wide system that opens each frame: clears the this-frame flags, then polls the
// sources in the order they were added.
class InputSystem : public System {
public:
    static InputSystem& Instance();
    void AddSource(InputSource* s);
    void RemoveSource(InputSource* s);
    void PollInput() override;

private:
    std::vector<InputSource*> sources_;
};

}  // namespace kokoro
