// A button's press.
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Turns a pointer's down and up into a click. The down arms pressed_ only while the button is
// interactable; the up disarms it and, if inside, calls Press, which checks again, sounds the
// canvas's click and then runs the bindings.
void Button::Press() {
    if (!IsInteractable()) return;
    if (RectTransform* rt = rectTransform(); rt && rt->canvas()) rt->canvas()->Click();
    onClick.Invoke();
}

bool Button::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void Button::OnPointerUp(int, Vector2, bool inside) {
    bool was = pressed_;
    // Cleared before Press, so the bindings run with the button already released.
    pressed_ = false;
    if (was && inside) Press();
}

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", static_cast<bool Button::*>(&Button::interactable))
        .Computed("selected", static_cast<bool (Button::*)() const>(&Button::isSelected))
        .Field("onClick", &Button::onClick)
        .Field("color", &Button::color)
        .Field("label", &Button::label)
        .Field("labelColor", &Button::labelColor)
        .Field("fontSize", &Button::fontSize);
}

}  // namespace kokoro
