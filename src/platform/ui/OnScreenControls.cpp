// Touch controls: a finger on the joystick steers, a finger on a button holds its key.
#include "platform/ui/OnScreenControls.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/ui/Canvas.h"

namespace kokoro {

// Turns touches on the on-screen controls into the input state the keyboard shares: the joystick
// writes its deflection to Joystick, a button sets its key in ButtonLayer. Both set pressed_ on
// the press and undo their input on release, and a cancelled pointer takes the same release path,
// so no input stays held. Both are shown only if the widget itself is shown and this check passes.
bool TouchControlsShown(const Widget& w, bool showOnDesktop) {
    if (Application::isMobilePlatform() || showOnDesktop) return true;
    RectTransform* rt = w.rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    // A widget with no rect or no canvas has no flag to consult and stays hidden on a desktop.
    return c && c->showTouchControls;
}

// --- OnScreenJoystick -------------------------------------------------------------------------

Vector2 OnScreenJoystick::StickOrKeys() const {
    Vector2 v{Horizontal(), Vertical()};
    // Testing for exactly 0 is enough, since both the dead zone and a release write plain zeros.
    if (v.x == 0 && v.y == 0 && !Application::isMobilePlatform())
        v = {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    return v;
}

bool OnScreenJoystick::isShown() const { return Widget::isShown() && TouchControlsShown(*this, showOnDesktop); }

bool OnScreenJoystick::OnPointerDown(int pointer, Vector2 p) {
    pressed_ = true;
    // Run after pressed_ is set, because OnDrag ignores an unpressed stick; the first touch steers
    // without waiting for a move.
    OnDrag(pointer, p);
    return true;
}

void OnScreenJoystick::OnDrag(int, Vector2 p) {
    if (!pressed_) return;
    Rect r = screenRect();
    // Pixels from the centre to full deflection on each axis. A pad 200 wide with handleRange 0.5
    // gives rx = 50, so a touch 25 pixels right of centre reads 0.5.
    float rx = r.width * 0.5f * handleRange, ry = r.height * 0.5f * handleRange;
    Vector2 c = r.center();
    // Far past the rim is full deflection anyway: kept small enough that its length is a number.
    Vector2 v{rx > 0 ? Input::ClampAxis((p.x - c.x) / rx, 1e6f) : 0, ry > 0 ? Input::ClampAxis((p.y - c.y) / ry, 1e6f) : 0};
    // The knob stays on the pad: a pull past the rim reads as full deflection that way.
    float m = v.magnitude();
    // Scales the length to 1 and keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    if (m > 1) v = v * (1.f / m);
    if (m < deadZone) v = {};
    value_ = v;
    Joystick::Set(v.x, v.y);
}

void OnScreenJoystick::OnPointerUp(int, Vector2, bool) {
    // A release without a press must not zero Joystick, which other code can set too.
    if (!pressed_) return;
    pressed_ = false;
    value_ = {};
    Joystick::Set(0, 0);
}

void OnScreenJoystick::Describe(Schema<OnScreenJoystick>& s) {
    s.Field("handleRange", &OnScreenJoystick::handleRange)
        .Field("deadZone", &OnScreenJoystick::deadZone)
        .Field("showOnDesktop", &OnScreenJoystick::showOnDesktop)
        .Field("color", &OnScreenJoystick::color);
}

// --- OnScreenButton ---------------------------------------------------------------------------

bool OnScreenButton::isShown() const { return Widget::isShown() && TouchControlsShown(*this, showOnDesktop); }

bool OnScreenButton::OnPointerDown(int, Vector2) {
    KeyCode k = keyCode();
    // A button whose key is None still takes the press but sends no input.
    if (k != KeyCode::None) ButtonLayer::SetButton(k, true);
    pressed_ = true;
    return true;
}

void OnScreenButton::OnPointerUp(int, Vector2, bool) {
    if (!pressed_) return;
    pressed_ = false;
    KeyCode k = keyCode();
    if (k != KeyCode::None) ButtonLayer::SetButton(k, false);
}

void OnScreenButton::Describe(Schema<OnScreenButton>& s) {
    s.Field("key", &OnScreenButton::key)
        .Field("label", &OnScreenButton::label)
        .Field("showOnDesktop", &OnScreenButton::showOnDesktop)
        .Field("color", &OnScreenButton::color)
        .Field("fontSize", &OnScreenButton::fontSize);
}

}  // namespace kokoro
