// Input state, kept for one frame at a time.
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kokoro {
namespace {
constexpr size_t kKeys = size_t(KeyCode::Count);
struct KeyState {
    std::array<bool, kKeys> down{}, pressed{}, released{};
    void Set(KeyCode k, bool d) {
        size_t i = size_t(k);
        if (i == 0 || i >= kKeys || down[i] == d) return;
        down[i] = d;
        (d ? pressed : released)[i] = true;
    }
    void BeginFrame() {
        pressed.fill(false);
        released.fill(false);
    }
};
KeyState gKeys, gButtons;
Vector2 gMouse, gMouseDelta, gMoveStick, gLookStick, gJoystick;
bool gBlocked = false;
bool gPaused = false;
// A key the game may read now: nothing while a card is up; only Escape while paused.
bool Live(KeyCode k) { return !gBlocked && (!gPaused || k == KeyCode::Escape); }
bool Held() { return gBlocked || gPaused; }
float gScroll = 0;
bool gOverUi = false;
bool gTyping = false;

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

bool At(const std::array<bool, kKeys>& a, KeyCode k) {
    size_t i = size_t(k);
    return i < kKeys && a[i];
}
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0;
    if (At(gKeys.down, pos1) || At(gKeys.down, pos2)) v += 1;
    if (At(gKeys.down, neg1) || At(gKeys.down, neg2)) v -= 1;
    return v;
}
float StickRaw(float v) { return v > 0.5f ? 1.f : (v < -0.5f ? -1.f : 0.f); }
}  // namespace

KeyCode KeyFromName(std::string_view name) {
    if (name == "Up") return KeyCode::UpArrow;
    if (name == "Down") return KeyCode::DownArrow;
    if (name == "Left") return KeyCode::LeftArrow;
    if (name == "Right") return KeyCode::RightArrow;
    if (name == "Shift") return KeyCode::LeftShift;
    for (size_t i = 1; i < kKeys; ++i)
        if (name == kNames[i]) return KeyCode(i);
    return KeyCode::None;
}
const char* KeyName(KeyCode k) { return size_t(k) < kKeys ? kNames[size_t(k)] : "None"; }

bool Input::GetKey(KeyCode k) { return Live(k) && At(gKeys.down, k); }
bool Input::GetKeyDown(KeyCode k) { return Live(k) && At(gKeys.pressed, k); }
bool Input::GetKeyUp(KeyCode k) { return Live(k) && At(gKeys.released, k); }

float Input::GetAxisRaw(std::string_view axis) {
    if (Held()) return 0;
    if (axis == "Horizontal") {
        float v = KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
        return v != 0 ? v : StickRaw(gMoveStick.x);
    }
    if (axis == "Vertical") {
        float v = KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
        return v != 0 ? v : StickRaw(gMoveStick.y);
    }
    if (axis == "Mouse X") return gMouseDelta.x;
    if (axis == "Mouse Y") return gMouseDelta.y;
    return 0;
}
Vector2 Input::mousePosition() { return gMouse; }
Vector2 Input::mouseDelta() { return Held() ? Vector2{} : gMouseDelta; }
float Input::scrollDelta() { return Held() ? 0.f : gScroll; }
Vector2 Input::lookStick() { return Held() ? Vector2{} : gLookStick; }
bool Input::pointerOverUi() { return gOverUi; }
bool Input::typingText() { return gTyping; }

void Input::SetKey(KeyCode k, bool down) { gKeys.Set(k, down); }
void Input::SetMousePosition(Vector2 p) { gMouse = p; }
void Input::AddMouseDelta(Vector2 d) { gMouseDelta = gMouseDelta + d; }
void Input::AddScroll(float s) { gScroll += s; }
void Input::SetMoveStick(Vector2 v) { gMoveStick = v; }
void Input::SetLookStick(Vector2 v) { gLookStick = v; }
void Input::SetPointerOverUi(bool over) { gOverUi = over; }
void Input::SetTypingText(bool typing) { gTyping = typing; }
void Input::SetBlocked(bool blocked) { gBlocked = blocked; }
bool Input::blocked() { return gBlocked; }
void Input::SetPaused(bool paused) { gPaused = paused; }
bool Input::paused() { return gPaused; }

void Input::BeginFrame() {
    gKeys.BeginFrame();
    gButtons.BeginFrame();
    gMouseDelta = {};
    gScroll = 0;
}

void Input::Reset() {
    gKeys = {};
    gButtons = {};
    gMouse = gMouseDelta = gMoveStick = gLookStick = gJoystick = {};
    gScroll = 0;
    gOverUi = false;
    gTyping = false;
    gBlocked = false;
    gPaused = false;
}

bool ButtonLayer::GetKey(KeyCode k) { return !Held() && (At(gButtons.down, k) || At(gKeys.down, k)); }
bool ButtonLayer::GetKeyDown(KeyCode k) { return !Held() && (At(gButtons.pressed, k) || At(gKeys.pressed, k)); }
bool ButtonLayer::GetKeyUp(KeyCode k) { return !Held() && (At(gButtons.released, k) || At(gKeys.released, k)); }
void ButtonLayer::SetButton(KeyCode k, bool down) { gButtons.Set(k, down); }

float Joystick::Horizontal() {
    return Held() ? 0.f : std::clamp(gJoystick.x != 0 ? gJoystick.x : gMoveStick.x, -1.f, 1.f);
}
float Joystick::Vertical() {
    return Held() ? 0.f : std::clamp(gJoystick.y != 0 ? gJoystick.y : gMoveStick.y, -1.f, 1.f);
}
void Joystick::Set(float h, float v) { gJoystick = {h, v}; }

InputSystem& InputSystem::Instance() {
    static InputSystem s;
    return s;
}
void InputSystem::AddSource(InputSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void InputSystem::RemoveSource(InputSource* s) { std::erase(sources_, s); }
void InputSystem::PollInput() {
    Input::BeginFrame();
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Poll();
}

}  // namespace kokoro
