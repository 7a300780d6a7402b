// The phone's touch controls: the movement joystick and the E/Q/F/C buttons. They feed the
// same input the keyboard does (Joystick, ButtonLayer). Shown on a phone, or on a desktop when
// the canvas asks for them (showTouchControls) or the widget does (showOnDesktop).
#pragma once

#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

class OnScreenJoystick : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Joystick;
    OnScreenJoystick() : Widget(kKind) {}
    // How far the knob travels from the centre, as a fraction of the rect's half size.
    float handleRange = 1;
    float deadZone = 0.05f;  // below this the stick reads 0
    bool showOnDesktop = false;
    Color color{1.f, 1.f, 1.f, 0.35f};

    // The values the player controller reads; the script's joystick command sets the same.
    float Horizontal() const { return Joystick::Horizontal(); }
    float Vertical() const { return Joystick::Vertical(); }
    // What steers where the stick alone is asked for (the bicycle, the tutorial's first stage):
    // the stick, or on a desktop while it rests, the walking keys and the gamepad's left stick.
    Vector2 StickOrKeys() const;
    // The widget's own reading, -1..1 each, while a finger holds it.
    Vector2 value() const { return value_; }

    bool BlocksPointer() const override { return true; }
    bool isShown() const override;
    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnDrag(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int pointer) override { OnPointerUp(pointer, {}, false); }
    static void Describe(Schema<OnScreenJoystick>& s);

private:
    Vector2 value_;
};

class OnScreenButton : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::OnScreenButton;
    OnScreenButton() : Widget(kKind) {}
    std::string key = "E";  // E interacts, Q drops, F kills, C crouches
    std::string label;      // drawn on the button; the key's name when empty
    bool showOnDesktop = false;
    Color color{0.2f, 0.16f, 0.28f, 0.5f};  // dark and see-through, so the white key reads over a bright sky
    float fontSize = 40;

    KeyCode keyCode() const { return KeyFromName(key); }
    bool BlocksPointer() const override { return true; }
    bool isShown() const override;
    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int pointer) override { OnPointerUp(pointer, {}, false); }
    static void Describe(Schema<OnScreenButton>& s);
};

// Touch controls show on a phone, or where the scene asks for them.
bool TouchControlsShown(const Widget& w, bool showOnDesktop);

}  // namespace kokoro
