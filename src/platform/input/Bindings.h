// The player's controls: each action of the game (walk four ways, run, interact, drop, kill,
// crouch, pause) has one keyboard key and one gamepad button, which the player may change. Game
// code goes on asking for the key an action has by default (KeyCode::E for interact) and gets
// the action, whatever key now does it; so every reader of a key follows the player's binding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kokoro {

enum class KeyCode;

enum class Action { WalkForward, WalkBack, WalkLeft, WalkRight, Run, Interact, Drop, Kill, Crouch, Pause, Count };

enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

class Bindings {
public:
    static constexpr int kActions = int(Action::Count);

    static const char* ActionName(Action a);   // "Interact": the name in the stored entry
    static const char* ActionLabel(Action a);  // "Interact": what the Controls page shows
    static KeyCode DefaultKey(Action a);
    static PadButton DefaultPad(Action a);
    static KeyCode Key(Action a);
    static PadButton Pad(Action a);

    // Binds a key (or a button) to an action. When another action had it, that action gets this
    // action's old one in exchange, and is returned; Action::Count when nothing was swapped.
    static Action BindKey(Action a, KeyCode k);
    static Action BindPad(Action a, PadButton b);
    // Whether a key may be bound at all: not None, not a mouse button (the mouse works the
    // interface and the camera).
    static bool Bindable(KeyCode k);
    static void ResetDefaults();

    // "Interact=E/A;Drop=Q/B;...": every action, in order.
    static std::string Serialize();
    // Reads a stored entry over the defaults. An entry that is not understood (an unknown action,
    // key or button, a key bound twice) leaves that action at its default; each problem comes
    // back as a line for the log.
    static std::vector<std::string> Parse(std::string_view text);

    // The action whose default key this is (what the game asks for), or Action::Count.
    static Action OfDefaultKey(KeyCode k);
    // The action now bound to this key, or Action::Count.
    static Action OfKey(KeyCode k);
    // What to show for a key: "E", "Shift", "Up", "Esc".
    static std::string KeyLabel(KeyCode k);
    // A prompt's key ("E") as the player now presses it: an action's default key becomes what
    // Shown gives for the action; any other text stays as it is.
    static std::string ShownKey(std::string_view defaultKey);
    // What to show for a gamepad button: "A", "LB", "D-pad up".
    static std::string PadLabel(PadButton b);
    // An action as the player presses it on the device she uses now (Input::device): her key on
    // a keyboard, her button on a gamepad, the on-screen button's letter (the default key) on a
    // touch screen.
    static std::string Shown(Action a);
    // Walking on that device: "WASD" (spaced when a key's name is longer than a letter), "the
    // left stick", "the joystick".
    static std::string ShownWalk();
    // Changes whenever Shown may give another answer: a binding or the device changed.
    static int shownVersion();
    static const char* PadName(PadButton b);  // "A", "DPadUp", "None"
    static PadButton PadFromName(std::string_view name);

    // Counts every change, so a hint can rebuild its text only when something moved.
    static int version();
};

}  // namespace kokoro
