// The bindings of the game's actions, and their stored form.
#include "platform/input/Bindings.h"

#include <array>

#include "platform/core/ShownText.h"
#include "platform/input/Input.h"

namespace kokoro {
namespace {
// Keeps one key and one gamepad button for each action, starting from the kInfo table, and turns
// them into stored text and into words for the player. kInfo is indexed by Action, so its rows
// must stay in enum order. The current choice lives in one State reached through S(); BindKey and
// BindPad change it through Swap, Parse rebuilds it from the defaults, and both ways leave no two
// actions sharing a key or button. Changes raise a version number that tells readers their text is
// stale. What is shown also depends on the device Input reports.
struct ActionInfo {
    const char* name;
    const char* label;
    KeyCode key;
    PadButton pad;
};
// Walking also has the arrow keys and the left stick, which are not bindings (Input's axes).
constexpr std::array<ActionInfo, Bindings::kActions> kInfo{{
    {"WalkForward", "Walk forward", KeyCode::W, PadButton::DPadUp},
    {"WalkBack", "Walk back", KeyCode::S, PadButton::DPadDown},
    {"WalkLeft", "Walk left", KeyCode::A, PadButton::DPadLeft},
    {"WalkRight", "Walk right", KeyCode::D, PadButton::DPadRight},
    {"Run", "Run", KeyCode::LeftShift, PadButton::LeftShoulder},
    {"Interact", "Interact", KeyCode::E, PadButton::A},
    {"Drop", "Drop", KeyCode::Q, PadButton::B},
    {"Kill", "Kill", KeyCode::F, PadButton::X},
    {"Crouch", "Crouch", KeyCode::C, PadButton::Y},
    {"Pause", "Pause", KeyCode::Escape, PadButton::Start},
}};

// Indexed by PadButton, so the order must follow the enum. PadFromName searches the same table,
// which makes these the names in stored text too.
constexpr const char* kPadNames[] = {
    "None",          "A",         "B",          "X",      "Y",        "Back",     "Start",    "LeftShoulder",
    "RightShoulder", "LeftStick", "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
// Checks the count only: two names in the wrong order would still compile.
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == size_t(PadButton::Count));

struct State {
    std::array<KeyCode, Bindings::kActions> keys{};
    std::array<PadButton, Bindings::kActions> pads{};
    int version = 0;
    // Starts at the defaults, so lookups give real bindings even before Parse has run.
    State() { Defaults(); }
    void Defaults() {
        for (int i = 0; i < Bindings::kActions; ++i) {
            keys[size_t(i)] = kInfo[size_t(i)].key;
            pads[size_t(i)] = kInfo[size_t(i)].pad;
        }
    }
};
State& S() {
    static State s;
    return s;
}

// Binds `value` to slot `a` of `slots`, giving the old value to whoever had `value`.
template <class T>
Action Swap(std::array<T, Bindings::kActions>& slots, Action a, T value) {
    size_t i = size_t(a);
    Action other = Action::Count;
    // slots[i] still holds the old value here and is overwritten only after the loop. With
    // Interact on E and Drop on Q, binding Interact to Q puts E on Drop and Q on Interact, and
    // returns Drop.
    for (size_t j = 0; j < slots.size(); ++j)
        if (j != i && slots[j] == value) {
            slots[j] = slots[i];
            other = Action(j);
        }
    slots[i] = value;
    // Counts even when the action already had this value.
    ++S().version;
    return other;
}

// Returns a narrower view of the same characters, so the text behind it must outlive the result;
// blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

// Action::Count is what the searches return for no action, so this and the five lookups below
// accept it and give a neutral answer instead of reading past the table.
const char* Bindings::ActionName(Action a) { return a < Action::Count ? kInfo[size_t(a)].name : "None"; }
const char* Bindings::ActionLabel(Action a) { return a < Action::Count ? kInfo[size_t(a)].label : ""; }
KeyCode Bindings::DefaultKey(Action a) { return a < Action::Count ? kInfo[size_t(a)].key : KeyCode::None; }
PadButton Bindings::DefaultPad(Action a) { return a < Action::Count ? kInfo[size_t(a)].pad : PadButton::None; }
KeyCode Bindings::Key(Action a) { return a < Action::Count ? S().keys[size_t(a)] : KeyCode::None; }
PadButton Bindings::Pad(Action a) { return a < Action::Count ? S().pads[size_t(a)] : PadButton::None; }

// KeyFromName gives None for an unknown name, so Parse also uses this as its test for an
// unreadable key.
bool Bindings::Bindable(KeyCode k) {
    return k != KeyCode::None && k < KeyCode::Count && k != KeyCode::Mouse0 && k != KeyCode::Mouse1 &&
           k != KeyCode::Mouse2;
}

// A refused key returns Action::Count too, just like a binding that took nothing from another
// action; a refusal leaves version() alone.
Action Bindings::BindKey(Action a, KeyCode k) {
    if (a >= Action::Count || !Bindable(k)) return Action::Count;
    return Swap(S().keys, a, k);
}
Action Bindings::BindPad(Action a, PadButton b) {
    if (a >= Action::Count || b == PadButton::None || b >= PadButton::Count) return Action::Count;
    return Swap(S().pads, a, b);
}
void Bindings::ResetDefaults() {
    S().Defaults();
    // Defaults() does not touch the version, so the change is counted here.
    ++S().version;
}

// Writes the fixed names, not the labels, because Parse looks them up again. With nothing changed
// the text starts WalkForward=W/DPadUp;WalkBack=S/DPadDown.
std::string Bindings::Serialize() {
    std::string out;
    for (int i = 0; i < kActions; ++i) {
        if (i) out += ';';
        out += kInfo[size_t(i)].name;
        out += '=';
        out += KeyName(S().keys[size_t(i)]);
        out += '/';
        out += PadName(S().pads[size_t(i)]);
    }
    return out;
}

// Starts from the defaults, lays each readable entry over them, then settles clashes. Actions the
// text leaves out keep their defaults, so empty text amounts to a reset.
std::vector<std::string> Bindings::Parse(std::string_view text) {
    std::vector<std::string> problems;
    State& s = S();
    s.Defaults();
    ++s.version;
    while (!text.empty()) {
        size_t end = text.find(';');
        std::string_view entry = Trim(text.substr(0, end));
        // Without a semicolon end is npos, and npos + 1 wraps to 0: substr would return the same
        // text and the loop would not end, hence the separate case.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.empty()) continue;
        size_t eq = entry.find('='), slash = entry.find('/');
        // The slash must come after the equals sign, or the length slash - eq - 1 below would
        // wrap. In Run=LeftShift/X, eq is 3 and slash is 13, so the key is the 9 characters from
        // index 4.
        if (eq == std::string_view::npos || slash == std::string_view::npos || slash < eq) {
            problems.push_back("controls: '" + ShownText(entry) + "' is not ACTION=KEY/BUTTON");
            continue;
        }
        std::string_view name = Trim(entry.substr(0, eq));
        std::string_view keyName = Trim(entry.substr(eq + 1, slash - eq - 1));
        std::string_view padName = Trim(entry.substr(slash + 1));
        int a = 0;
        while (a < kActions && name != kInfo[size_t(a)].name) ++a;
        if (a == kActions) {
            problems.push_back("controls: unknown action '" + ShownText(name) + "'");
            continue;
        }
        KeyCode k = KeyFromName(keyName);
        PadButton b = PadFromName(padName);
        // Key and button are judged apart: Run=Foo/RightShoulder reports the key and still takes
        // the button.
        if (!Bindable(k))
            problems.push_back("controls: " + std::string(name) + ": unknown key '" + ShownText(keyName) + "', " +
                               KeyName(kInfo[size_t(a)].key) + " kept");
        else s.keys[size_t(a)] = k;
        // The name None lands here as well, so an entry cannot leave an action without a button.
        if (b == PadButton::None)
            problems.push_back("controls: " + std::string(name) + ": unknown button '" + ShownText(padName) + "', " +
                               PadName(kInfo[size_t(a)].pad) + " kept");
        else s.pads[size_t(a)] = b;
    }
    // A key or button that two actions claim would do both: each of them goes back to its
    // default, until no two share one (the defaults never do).
    auto settle = [&](auto& slots, auto defaultOf, const char* what) {
        // A slot sent back can land on another that had taken its default, hence the repeat. With
        // Interact on Q and both Drop and Kill on F, the first pass returns Drop to Q, the second
        // returns Interact to E, and the third finds nothing. It ends because a slot moves at most
        // once, to its default.
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i < slots.size(); ++i)
                for (size_t j = i + 1; j < slots.size(); ++j)
                    if (slots[i] == slots[j]) {
                        // The action whose default this is keeps it and the other gives way; where
                        // it is neither's default, both go back.
                        for (size_t n : {i, j})
                            if (slots[n] != defaultOf(Action(n))) {
                                problems.push_back(std::string("controls: ") + kInfo[n].name + ": " + what +
                                                   " shared, default kept");
                                slots[n] = defaultOf(Action(n));
                                again = true;
                            }
                    }
        }
    };
    settle(s.keys, DefaultKey, "key");
    settle(s.pads, DefaultPad, "button");
    return problems;
}

// Searches the fixed table, so the answer does not change when the player rebinds.
Action Bindings::OfDefaultKey(KeyCode k) {
    for (int i = 0; i < kActions; ++i)
        if (kInfo[size_t(i)].key == k) return Action(i);
    return Action::Count;
}
Action Bindings::OfKey(KeyCode k) {
    // Swap and Parse keep keys unique, so the first match is the only one.
    for (int i = 0; i < kActions; ++i)
        if (S().keys[size_t(i)] == k) return Action(i);
    return Action::Count;
}

std::string Bindings::KeyLabel(KeyCode k) {
    switch (k) {
        case KeyCode::LeftShift: return "Shift";
        case KeyCode::RightShift: return "Right Shift";
        case KeyCode::LeftControl: return "Ctrl";
        case KeyCode::RightControl: return "Right Ctrl";
        case KeyCode::UpArrow: return "Up";
        case KeyCode::DownArrow: return "Down";
        case KeyCode::LeftArrow: return "Left";
        case KeyCode::RightArrow: return "Right";
        case KeyCode::Escape: return "Esc";
        case KeyCode::Return: return "Enter";
        default: break;
    }
    // Relies on the ten digit keys being consecutive: Alpha7 is Alpha0 + 7 and gives "7".
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9)
        return std::string(1, char('0' + (int(k) - int(KeyCode::Alpha0))));
    return KeyName(k);
}

std::string Bindings::ShownKey(std::string_view defaultKey) {
    KeyCode k = KeyFromName(defaultKey);
    // With Interact moved to G, "E" becomes "G" on a keyboard; "Tab" is no action's default and
    // comes back unchanged.
    Action a = k == KeyCode::None ? Action::Count : OfDefaultKey(k);
    return a == Action::Count ? std::string(defaultKey) : Shown(a);
}

std::string Bindings::PadLabel(PadButton b) {
    switch (b) {
        case PadButton::LeftShoulder: return "LB";
        case PadButton::RightShoulder: return "RB";
        case PadButton::LeftStick: return "L3";
        case PadButton::RightStick: return "R3";
        case PadButton::DPadUp: return "D-pad up";
        case PadButton::DPadDown: return "D-pad down";
        case PadButton::DPadLeft: return "D-pad left";
        case PadButton::DPadRight: return "D-pad right";
        default: return PadName(b);
    }
}

std::string Bindings::Shown(Action a) {
    switch (Input::device()) {
        case InputDevice::Touch: return KeyLabel(DefaultKey(a));
        case InputDevice::Gamepad: return PadLabel(Pad(a));
        case InputDevice::Keyboard: break;
    }
    return KeyLabel(Key(a));
}

std::string Bindings::ShownWalk() {
    if (Input::device() == InputDevice::Touch) return "the joystick";
    if (Input::device() == InputDevice::Gamepad) return "the left stick";
    // Forward, left, back, right, so the defaults spell WASD; the order of Action would give WSAD.
    const Action walk[] = {Action::WalkForward, Action::WalkLeft, Action::WalkBack, Action::WalkRight};
    // Four letters read as one word ("WASD"); longer names are spaced.
    bool letters = true;
    // One long name spaces them all: the arrow keys give "Up Left Down Right".
    for (Action a : walk) letters = letters && KeyLabel(Key(a)).size() == 1;
    std::string out;
    for (Action a : walk) out += (out.empty() || letters ? "" : " ") + KeyLabel(Key(a));
    return out;
}

// Both only ever count up, so their sum moves whenever either does.
int Bindings::shownVersion() { return S().version + Input::deviceVersion(); }

const char* Bindings::PadName(PadButton b) { return b < PadButton::Count ? kPadNames[size_t(b)] : "None"; }
PadButton Bindings::PadFromName(std::string_view name) {
    // Starts at 1 because None is already the answer for no match.
    for (size_t i = 1; i < size_t(PadButton::Count); ++i)
        if (name == kPadNames[i]) return PadButton(i);
    return PadButton::None;
}

int Bindings::version() { return S().version; }

}  // namespace kokoro
