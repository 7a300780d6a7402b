// Input state, kept for one frame at a time.
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/Time.h"

namespace kokoro {
namespace {
// Holds the state of keys, gamepad, pointer and on-screen controls for the current frame and
// answers the game, the menus and the choice of a new binding from it. InputSystem::PollInput
// first clears what lasts one frame and then polls the sources, so readers should come after it.
// The game's key reads pass through gates (blocked, paused, capturing, menu open) and through
// Bindings, which maps a default key to the player's choice; menu() reads the raw state instead.
// Everything sits in file-level variables without locking, so it belongs to one thread.
constexpr size_t kKeys = size_t(KeyCode::Count);
constexpr size_t kPads = size_t(PadButton::Count);
// Level and edges of N keys. Index 0 stands for None and is never set. The edges last until
// BeginFrame, so a key that goes down and up within one frame shows in both pressed and released
// while down is false.
template <size_t N>
struct KeyState {
    std::array<bool, N> down{}, pressed{}, released{};
    int first = 0;  // the first index pressed this frame, 0 when none
    void Set(size_t i, bool d) {
        // An unchanged state is no edge, so reporting a held key again does not press it again.
        if (i == 0 || i >= N || down[i] == d) return;
        down[i] = d;
        (d ? pressed : released)[i] = true;
        if (d && !first) first = int(i);
    }
    void BeginFrame() {
        pressed.fill(false);
        released.fill(false);
        first = 0;
    }
};
// gButtons holds what ButtonLayer::SetButton reports, apart from gKeys: Input::GetKey does not see
// it, while ButtonLayer reads both.
KeyState<kKeys> gKeys, gButtons;
KeyState<kPads> gPad;
// The sticks, the joystick and gMouse are levels that stay until the next report; gMouseDelta is a
// sum that BeginFrame clears.
Vector2 gMouse, gMouseDelta, gMoveStick, gLookStick, gJoystick;
bool gBlocked = false;
bool gPaused = false;
// gCaptureEnding keeps the capture on until the next BeginFrame, so the press that was captured
// does not also reach the game in the same frame.
bool gCapturing = false, gCaptureEnding = false;
bool gMenu = false;
// Keys and buttons a menu used, read as released by the game until they go up.
std::array<bool, kKeys> gKeySwallowed{};
std::array<bool, kPads> gPadSwallowed{};
// Worked out by the first menu() call of a frame and then kept, with gMenuRead marking it done;
// working it out twice would move the repeat timer in between.
MenuInput gMenuInput;
bool gMenuRead = false;
// The step a held arrow, D-pad or stick repeats, and when it next does (real time, so a paused
// game's menu moves at the same pace).
struct Repeat {
    int dx = 0, dy = 0;
    float next = 0;
} gRepeat;
constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.12f;
constexpr float kStickStep = 0.5f;  // a stick pushed past this steps through a menu
bool gTypingInMenu = false;
std::function<void(const InputEvent&)> gObserver;
// The setters call this before they change the state, with values already clamped.
void Tell(const InputEvent& e) {
    if (gObserver) gObserver(e);
}
// A key the game may read now: nothing while a card is up or the Controls page waits for a key;
// only Escape while paused or while a menu has the keys.
bool Live(KeyCode k) { return !gBlocked && !gCapturing && (!(gPaused || gMenu) || k == KeyCode::Escape); }
// Everything the game reads held still: the pointer's motion too.
bool Held() { return gBlocked || gPaused || gCapturing; }
// The keys, buttons, sticks and joystick held still; a menu leaves the pointer to the camera.
bool KeysHeld() { return Held() || gMenu; }
float gScroll = 0;
bool gOverUi = false;
bool gTyping = false;
bool gTouchScreen = false;
InputDevice gDevice = InputDevice::Keyboard;
int gDeviceVersion = 0;
// Counts only a real change of device, since texts are rebuilt when the version moves.
void Used(InputDevice d) {
    if (gDevice == d) return;
    gDevice = d;
    ++gDeviceVersion;
}
// A stick pushed past this counts as the gamepad in use; resting drift does not.
constexpr float kStickUse = 0.5f;
bool gEnterTyped = false;

// Indexed by KeyCode, so the order must follow the enum. KeyFromName searches it, and Bindings
// stores these names, so a renamed key is no longer found in controls stored earlier.
const char* kNames[] = {"None",        "A",
                        "B",           "C",
                        "D",           "E",
                        "F",           "G",
                        "H",           "I",
                        "J",           "K",
                        "L",           "M",
                        "N",           "O",
                        "P",           "Q",
                        "R",           "S",
                        "T",           "U",
                        "V",           "W",
                        "X",           "Y",
                        "Z",           "Alpha0",
                        "Alpha1",      "Alpha2",
                        "Alpha3",      "Alpha4",
                        "Alpha5",      "Alpha6",
                        "Alpha7",      "Alpha8",
                        "Alpha9",      "Space",
                        "Return",      "Escape",
                        "Tab",         "Backspace",
                        "LeftShift",   "RightShift",
                        "LeftControl", "RightControl",
                        "UpArrow",     "DownArrow",
                        "LeftArrow",   "RightArrow",
                        "Mouse0",      "Mouse1",
                        "Mouse2"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);

// False for a value outside the table, so Count or a stray code does not read past it.
bool At(const std::array<bool, kKeys>& a, KeyCode k) {
    size_t i = size_t(k);
    return i < kKeys && a[i];
}
bool AtPad(const std::array<bool, kPads>& a, PadButton b) {
    size_t i = size_t(b);
    return i < kPads && a[i];
}
// As the game reads them: a key or button a menu used is not there until it goes up.
bool GameAt(const std::array<bool, kKeys>& a, KeyCode k) { return At(a, k) && !At(gKeySwallowed, k); }
bool GameAtPad(const std::array<bool, kPads>& a, PadButton b) { return AtPad(a, b) && !AtPad(gPadSwallowed, b); }
// A key as the game means it: an action's default key stands for the action (its bound key or
// its bound button); any other key is itself.
bool Logical(KeyCode k, const std::array<bool, kKeys>& keys, const std::array<bool, kPads>& pads) {
    // With Drop moved from Q to G, asking for Q answers for G or for Drop's button, and the Q key
    // itself no longer counts.
    Action a = Bindings::OfDefaultKey(k);
    if (a == Action::Count) return GameAt(keys, k);
    return GameAt(keys, Bindings::Key(a)) || GameAtPad(pads, Bindings::Pad(a));
}
// The arrow keys walk too, unless the player gave one to another action.
bool Arrow(KeyCode k) { return GameAt(gKeys.down, k) && Bindings::OfKey(k) == Action::Count; }
float KeyAxis(KeyCode neg, KeyCode negArrow, KeyCode pos, KeyCode posArrow) {
    // A bound key and its arrow together still give 1. Opposite directions cancel to 0, and
    // GetAxisRaw then falls back on the stick.
    float v = 0;
    if (Logical(pos, gKeys.down, gPad.down) || Arrow(posArrow)) v += 1;
    if (Logical(neg, gKeys.down, gPad.down) || Arrow(negArrow)) v -= 1;
    return v;
}
// Gives a stick the same three values as the keys: 0.7 becomes 1, while 0.5 is still 0.
float StickRaw(float v) { return v > 0.5f ? 1.f : (v < -0.5f ? -1.f : 0.f); }
Vector2 ClampAxes(Vector2 v, float limit) { return {Input::ClampAxis(v.x, limit), Input::ClampAxis(v.y, limit)}; }
}  // namespace

KeyCode KeyFromName(std::string_view name) {
    if (name == "Up") return KeyCode::UpArrow;
    if (name == "Down") return KeyCode::DownArrow;
    if (name == "Left") return KeyCode::LeftArrow;
    if (name == "Right") return KeyCode::RightArrow;
    if (name == "Shift") return KeyCode::LeftShift;
    // Starts at 1 because None is already the answer for no match.
    for (size_t i = 1; i < kKeys; ++i)
        if (name == kNames[i]) return KeyCode(i);
    return KeyCode::None;
}
const char* KeyName(KeyCode k) { return size_t(k) < kKeys ? kNames[size_t(k)] : "None"; }

// The gate looks at the key asked for, not the one bound: with Pause on P, asking for Escape
// passes while paused and then finds P.
bool Input::GetKey(KeyCode k) { return Live(k) && Logical(k, gKeys.down, gPad.down); }
bool Input::GetKeyDown(KeyCode k) { return Live(k) && Logical(k, gKeys.pressed, gPad.pressed); }
bool Input::GetKeyUp(KeyCode k) { return Live(k) && Logical(k, gKeys.released, gPad.released); }

float Input::GetAxisRaw(std::string_view axis) {
    if (Held()) return 0;
    if (axis == "Mouse X") return gMouseDelta.x;
    if (axis == "Mouse Y") return gMouseDelta.y;
    // Not a repeat of the test above: this one adds the open menu, which stops walking but leaves
    // the mouse axes alone.
    if (KeysHeld()) return 0;
    if (axis == "Horizontal") {
        float v = KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
        return v != 0 ? v : StickRaw(gMoveStick.x);
    }
    if (axis == "Vertical") {
        float v = KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
        return v != 0 ? v : StickRaw(gMoveStick.y);
    }
    return 0;
}
Vector2 Input::mousePosition() { return gMouse; }
Vector2 Input::mouseDelta() { return Held() ? Vector2{} : gMouseDelta; }
float Input::scrollDelta() { return Held() ? 0.f : gScroll; }
Vector2 Input::lookStick() { return KeysHeld() ? Vector2{} : gLookStick; }
bool Input::pointerOverUi() { return gOverUi; }
bool Input::typingText() { return gTyping; }

InputDevice Input::device() { return gTouchScreen ? InputDevice::Touch : gDevice; }
void Input::SetTouchScreen(bool touch) {
    if (gTouchScreen == touch) return;
    gTouchScreen = touch;
    ++gDeviceVersion;
}
int Input::deviceVersion() { return gDeviceVersion; }

void Input::SetKey(KeyCode k, bool down) {
    size_t i = size_t(k);
    if (i == 0 || i >= kKeys || gKeys.down[i] == down) return;
    // Only a press names the device, so letting go of a key after taking up the gamepad does not
    // switch back.
    if (down) Used(InputDevice::Keyboard);
    Tell({InputEvent::Key, k, PadButton::None, down, {}});
    gKeys.Set(i, down);
}
void Input::SetPad(PadButton b, bool down) {
    size_t i = size_t(b);
    if (i == 0 || i >= kPads || gPad.down[i] == down) return;
    if (down) Used(InputDevice::Gamepad);
    Tell({InputEvent::Pad, KeyCode::None, b, down, {}});
    gPad.Set(i, down);
}
// std::clamp hands NaN back unchanged, and it would then stay in the running sums, so it becomes
// 0; infinity is cut to the limit.
float Input::ClampAxis(float v, float limit) { return std::isnan(v) ? 0.f : std::clamp(v, -limit, limit); }

void Input::SetMousePosition(Vector2 p) {
    p = ClampAxes(p, kMaxPointerPixels);
    if (p.x == gMouse.x && p.y == gMouse.y) return;
    Tell({InputEvent::MousePosition, KeyCode::None, PadButton::None, false, p});
    gMouse = p;
}
void Input::AddMouseDelta(Vector2 d) {
    d = ClampAxes(d, kMaxPointerPixels);
    if (d.x == 0 && d.y == 0) return;
    Tell({InputEvent::MouseDelta, KeyCode::None, PadButton::None, false, d});
    // Moves within a frame add up, and the sum is clamped again so that many large ones stay in
    // range.
    gMouseDelta = ClampAxes(gMouseDelta + d, kMaxPointerPixels);
}
void Input::AddScroll(float s) {
    s = ClampAxis(s, kMaxScroll);
    if (s == 0) return;
    Tell({InputEvent::Scroll, KeyCode::None, PadButton::None, false, {s, 0}});
    gScroll = ClampAxis(gScroll + s, kMaxScroll);
}
void Input::SetMoveStick(Vector2 v) {
    // Each axis is clamped alone, so a full diagonal may be longer than 1.
    v = ClampAxes(v, 1);
    if (v.x == gMoveStick.x && v.y == gMoveStick.y) return;
    // Compares squares, which needs no root: (0.4, 0.4) gives 0.32 against 0.25 and counts as use,
    // (0.3, 0.3) gives 0.18 and does not.
    if (v.x * v.x + v.y * v.y > kStickUse * kStickUse) Used(InputDevice::Gamepad);
    Tell({InputEvent::MoveStick, KeyCode::None, PadButton::None, false, v});
    gMoveStick = v;
}
void Input::SetLookStick(Vector2 v) {
    v = ClampAxes(v, 1);
    if (v.x == gLookStick.x && v.y == gLookStick.y) return;
    if (v.x * v.x + v.y * v.y > kStickUse * kStickUse) Used(InputDevice::Gamepad);
    Tell({InputEvent::LookStick, KeyCode::None, PadButton::None, false, v});
    gLookStick = v;
}
// Sends an event through the same setters as live input, so the clamping, the duplicate checks and
// the observer apply to it too. A scroll travels in value.x.
void Input::Feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Key: SetKey(e.key, e.down); break;
        case InputEvent::Pad: SetPad(e.pad, e.down); break;
        case InputEvent::MoveStick: SetMoveStick(e.value); break;
        case InputEvent::LookStick: SetLookStick(e.value); break;
        case InputEvent::MousePosition: SetMousePosition(e.value); break;
        case InputEvent::MouseDelta: AddMouseDelta(e.value); break;
        case InputEvent::Scroll: AddScroll(e.value.x); break;
    }
}
void Input::SetObserver(std::function<void(const InputEvent&)> observer) { gObserver = std::move(observer); }

void Input::SetCapturing(bool capturing) {
    if (capturing) {
        gCapturing = true;
        // Starting again cancels an end that is still waiting for BeginFrame.
        gCaptureEnding = false;
    } else if (gCapturing) {
        gCaptureEnding = true;
    }
}
// False as soon as the end is asked for, though the game's keys stay held until the next frame.
bool Input::capturing() { return gCapturing && !gCaptureEnding; }
KeyCode Input::capturedKey() {
    auto take = [](size_t i) { return gKeys.pressed[i] && !gKeySwallowed[i] && Bindings::Bindable(KeyCode(i)); };
    // The key pressed first wins. The scan is for when that one cannot be taken, such as a mouse
    // button, and goes by key order instead.
    if (gKeys.first && take(size_t(gKeys.first))) return KeyCode(gKeys.first);
    for (size_t i = 1; i < kKeys; ++i)
        if (take(i)) return KeyCode(i);
    return KeyCode::None;
}

void Input::SetMenuOpen(bool open) { gMenu = open; }
bool Input::menuOpen() { return gMenu; }

const MenuInput& Input::menu() {
    if (gMenuRead) return gMenuInput;
    gMenuRead = true;
    MenuInput m;
    if (gCapturing) {
        // Forgetting the repeat makes a direction still held after the capture count as new, so it
        // steps at once.
        gRepeat = {};
        gMenuInput = m;
        return gMenuInput;
    }
    auto either = [](const auto& keys, const auto& pads, KeyCode k, PadButton b) { return At(keys, k) || AtPad(pads, b); };
    auto axis = [&](const auto& keys, const auto& pads, KeyCode neg, PadButton negPad, KeyCode pos, PadButton posPad) {
        return either(keys, pads, pos, posPad) ? 1 : either(keys, pads, neg, negPad) ? -1 : 0;
    };
    // A tap this frame, even one that went up again within it.
    int px = axis(gKeys.pressed, gPad.pressed, KeyCode::LeftArrow, PadButton::DPadLeft, KeyCode::RightArrow,
                  PadButton::DPadRight);
    int py = axis(gKeys.pressed, gPad.pressed, KeyCode::DownArrow, PadButton::DPadDown, KeyCode::UpArrow,
                  PadButton::DPadUp);
    // What is held, for the repeat: the keys and the D-pad, else the stick's stronger axis.
    int hx = axis(gKeys.down, gPad.down, KeyCode::LeftArrow, PadButton::DPadLeft, KeyCode::RightArrow,
                  PadButton::DPadRight);
    int hy = axis(gKeys.down, gPad.down, KeyCode::DownArrow, PadButton::DPadDown, KeyCode::UpArrow, PadButton::DPadUp);
    if (!hx && !hy) {
        Vector2 v = gMoveStick;
        // A tie between the axes goes to the vertical one.
        if (std::fabs(v.x) > std::fabs(v.y) && std::fabs(v.x) > kStickStep) hx = v.x > 0 ? 1 : -1;
        else if (std::fabs(v.y) > kStickStep) hy = v.y > 0 ? 1 : -1;
    }
    if (hy) hx = 0;  // a diagonal steps up or down
    if (py) px = 0;
    float now = Time::unscaledTime();
    // A fresh press steps at once and starts the delay: pressed at 10.0 s and held, it is due
    // again at 10.4 and then every 0.12 s.
    if (px || py) {
        m.dx = px;
        m.dy = py;
        gRepeat = {px, py, now + kRepeatDelay};
    } else if (hx || hy) {
        // A held direction that differs from the last one counts as a new press; the stick, which
        // has no press edge, takes its first step this way.
        if (hx != gRepeat.dx || hy != gRepeat.dy) {
            m.dx = hx;
            m.dy = hy;
            gRepeat = {hx, hy, now + kRepeatDelay};
        } else if (now >= gRepeat.next) {
            m.dx = hx;
            m.dy = hy;
            // On the beat however the frames fall; after a stall, one step and the beat again.
            gRepeat.next += kRepeatEvery;
            // With next at 10.52 and a stall until 10.9, adding 0.12 gives 10.64, already past, so
            // the next step waits until 11.02.
            if (gRepeat.next <= now) gRepeat.next = now + kRepeatEvery;
        }
    } else {
        // Letting go clears the direction, so a stick pushed the same way again steps at once.
        gRepeat = {};
    }
    if (At(gKeys.pressed, KeyCode::Tab))
        m.tab = At(gKeys.down, KeyCode::LeftShift) || At(gKeys.down, KeyCode::RightShift) ? -1 : 1;
    // Fixed keys and buttons, read without Bindings, so a rebinding cannot leave a menu without
    // them.
    m.choose = At(gKeys.pressed, KeyCode::Return) || AtPad(gPad.pressed, PadButton::A);
    m.back = AtPad(gPad.pressed, PadButton::B);
    gMenuInput = m;
    return gMenuInput;
}

void Input::SwallowMenuKeys() {
    // A key pressed and let go within this frame is marked too, since its press would still reach
    // the game.
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Tab,
                      KeyCode::Return})
        if (At(gKeys.down, k) || At(gKeys.pressed, k)) gKeySwallowed[size_t(k)] = true;
    for (PadButton b : {PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight, PadButton::A,
                        PadButton::B})
        if (AtPad(gPad.down, b) || AtPad(gPad.pressed, b)) gPadSwallowed[size_t(b)] = true;
}
bool Input::BackPressed() {
    // Escape itself counts even when Pause has moved to another key; Logical adds that key and the
    // button of Pause.
    return !gCapturing && (At(gKeys.pressed, KeyCode::Escape) || Logical(KeyCode::Escape, gKeys.pressed, gPad.pressed));
}
// Clears only the press edges, so a later reader in this frame does not act on the same press; the
// keys still read as down.
void Input::ConsumeBack() {
    for (KeyCode k : {KeyCode::Escape, Bindings::Key(Action::Pause)})
        if (size_t(k) < kKeys) gKeys.pressed[size_t(k)] = false;
    PadButton b = Bindings::Pad(Action::Pause);
    if (size_t(b) < kPads) gPad.pressed[size_t(b)] = false;
}
PadButton Input::capturedPad() {
    if (gPad.first && !gPadSwallowed[size_t(gPad.first)]) return PadButton(gPad.first);
    for (size_t i = 1; i < kPads; ++i)
        if (gPad.pressed[i] && !gPadSwallowed[i]) return PadButton(i);
    return PadButton::None;
}
// Reads the raw press: no gate, binding or swallowing applies.
bool Input::GetPadDown(PadButton b) { return AtPad(gPad.pressed, b); }
void Input::SetPointerOverUi(bool over) { gOverUi = over; }
void Input::SetTypingText(bool typing) { gTyping = typing; }
void Input::SetTypingInMenu(bool inMenu) { gTypingInMenu = inMenu; }
// Needs both flags, so a leftover gTypingInMenu means nothing once typing stops.
bool Input::typingInMenu() { return gTyping && gTypingInMenu; }
void Input::SetEnterTyped() { gEnterTyped = true; }
bool Input::enterTyped() { return gEnterTyped; }
void Input::SetBlocked(bool blocked) { gBlocked = blocked; }
bool Input::blocked() { return gBlocked; }
void Input::SetPaused(bool paused) { gPaused = paused; }
bool Input::paused() { return gPaused; }

void Input::BeginFrame() {
    gKeys.BeginFrame();
    gButtons.BeginFrame();
    gPad.BeginFrame();
    if (gCaptureEnding) gCapturing = gCaptureEnding = false;
    // A swallowed key is the game's again once it is up.
    for (size_t i = 0; i < kKeys; ++i)
        if (!gKeys.down[i]) gKeySwallowed[i] = false;
    // In the frame a swallowed button goes up its mark is still set, so the game misses the
    // release as well; the next BeginFrame clears both.
    for (size_t i = 0; i < kPads; ++i)
        if (!gPad.down[i]) gPadSwallowed[i] = false;
    gMenuRead = false;
    gEnterTyped = false;
    gMouseDelta = {};
    gScroll = 0;
}

// Leaves the observer, the touch screen flag and the device version as they are. The version must
// not go back, since shown texts rely on it counting up.
void Input::Reset() {
    gKeys = {};
    gButtons = {};
    gPad = {};
    gCapturing = gCaptureEnding = false;
    gMenu = false;
    gKeySwallowed = {};
    gPadSwallowed = {};
    gMenuInput = {};
    gMenuRead = false;
    gRepeat = {};
    gTypingInMenu = false;
    gMouse = gMouseDelta = gMoveStick = gLookStick = gJoystick = {};
    gScroll = 0;
    gOverUi = false;
    gTyping = false;
    gEnterTyped = false;
    Used(InputDevice::Keyboard);  // the touch screen is the platform's, set by the application
    gBlocked = false;
    gPaused = false;
}

// A layer button is matched by the key asked for, without bindings: with Interact moved to G, a
// button set as E still answers for E. Escape gets no exception here, unlike in Input::GetKey.
bool ButtonLayer::GetKey(KeyCode k) { return !KeysHeld() && (At(gButtons.down, k) || Logical(k, gKeys.down, gPad.down)); }
bool ButtonLayer::GetKeyDown(KeyCode k) {
    return !KeysHeld() && (At(gButtons.pressed, k) || Logical(k, gKeys.pressed, gPad.pressed));
}
bool ButtonLayer::GetKeyUp(KeyCode k) {
    return !KeysHeld() && (At(gButtons.released, k) || Logical(k, gKeys.released, gPad.released));
}
// Does not go through SetKey, so neither the device in use nor the observer is affected.
void ButtonLayer::SetButton(KeyCode k, bool down) { gButtons.Set(size_t(k), down); }

float Joystick::Horizontal() {
    // The joystick wins on an axis where it is not 0; otherwise the stick gives its exact value,
    // not the stepped one of GetAxisRaw.
    return KeysHeld() ? 0.f : (gJoystick.x != 0 ? gJoystick.x : gMoveStick.x);
}
float Joystick::Vertical() {
    return KeysHeld() ? 0.f : (gJoystick.y != 0 ? gJoystick.y : gMoveStick.y);
}
void Joystick::Set(float h, float v) { gJoystick = ClampAxes({h, v}, 1); }

InputSystem& InputSystem::Instance() {
    static InputSystem s;
    return s;
}
void InputSystem::AddSource(InputSource* s) {
    // A source added twice is still polled once a frame. Only the pointer is kept, so remove a
    // source before it is destroyed.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void InputSystem::RemoveSource(InputSource* s) { std::erase(sources_, s); }
void InputSystem::PollInput() {
    // Must come before the sources: clearing afterwards would wipe the presses they just reported.
    Input::BeginFrame();
    // Going by index and reading the size each turn lets a Poll add a source, which is then polled
    // in the same frame.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Poll();
}

}  // namespace kokoro
