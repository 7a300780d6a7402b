// A toggle's switch.
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Flips a switch on a completed press: going down only arms it, and a release inside the rect
// changes the state. The new state is stored before listeners run, and setting the present state
// fires nothing.
void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
}

bool Toggle::OnPointerDown(int, Vector2) {
    pressed_ = IsInteractable();
    return true;
}

void Toggle::OnPointerUp(int, Vector2, bool inside) {
    // Cleared before the checks, so a release outside or on a disabled toggle still ends the
    // press.
    bool was = pressed_;
    pressed_ = false;
    if (!was || !inside || !IsInteractable()) return;
    if (RectTransform* rt = rectTransform(); rt && rt->canvas()) rt->canvas()->Click();
    SetIsOn(!isOn);
}

void Toggle::Describe(Schema<Toggle>& s) {
    s.Field("interactable", static_cast<bool Toggle::*>(&Toggle::interactable))
        .Computed("selected", static_cast<bool (Toggle::*)() const>(&Toggle::isSelected))
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("label", &Toggle::label)
        .Field("offLabel", &Toggle::offLabel)
        .Field("onColor", &Toggle::onColor)
        .Field("fontSize", &Toggle::fontSize);
}

}  // namespace kokoro
