// A control the player can use: interactable or dimmed, and the chosen one of the menu in front.
#pragma once

#include "platform/data/Registry.h"
#include "platform/ui/Widget.h"

namespace kokoro {

// A control with an interactable switch; non-interactable ones are drawn dimmed and take
// presses without acting, so a press on them never turns the camera either. One control of the
// menu in front is the chosen one, which the keys and a gamepad use (UiSystem).
class Selectable : public Widget {
public:
    using Widget::Widget;
    bool interactable = true;
    bool BlocksPointer() const override { return true; }
    bool IsInteractable() const { return interactable && isShown(); }
    // The control the keys are on now (shown in dumps as "selected").
    bool isSelected() const;
    // Every kind of control, or null for another widget.
    static Selectable* Of(Widget* w);
};

}  // namespace kokoro
