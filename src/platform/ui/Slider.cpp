// A slider's value and drag.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace kokoro {

// Turns pointer positions and assigned numbers into a value within the slider's ends. A press or
// drag becomes a fraction of the rect, then passes through SetNormalizedValue and SetValue, which
// tells listeners only of a change. Update hands the resulting fraction to the optional fill
// image. The ends may be given in either order, and a NaN or infinite input becomes the lower one.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    // Clamped first, so dragging on past an end fires nothing more; a listener that sets the same
    // value again also stops here.
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed ends work because both differences change sign: from 10 to 0, a value of 4 gives -6
    // / -10 = 0.6.
    return std::clamp((Clamp(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Update() {
    if (Image* img = fillImage.get()) img->fillAmount = normalizedValue();
}

void Slider::SetFromPointer(Vector2 p) {
    Rect r = screenRect();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        // With x 100 and width 200, a pointer at 150 gives 1 - 0.25 = 0.75; a rect without width
        // gives 0, the minValue end.
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(std::clamp(t, 0.f, 1.f));
}

bool Slider::OnPointerDown(int, Vector2 p) {
    pressed_ = IsInteractable();
    if (pressed_) SetFromPointer(p);
    return true;
}

void Slider::OnDrag(int, Vector2 p) {
    // Asked again on each move, since the slider can be disabled or hidden in mid-drag.
    if (pressed_ && IsInteractable()) SetFromPointer(p);
}

void Slider::Describe(Schema<Slider>& s) {
    // The inherited members have Selectable's pointer type, hence the casts to Slider's.
    s.Field("interactable", static_cast<bool Slider::*>(&Slider::interactable))
        .Computed("selected", static_cast<bool (Slider::*)() const>(&Slider::isSelected))
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Enum("direction", &Slider::direction,
              {{"LeftToRight", SliderDirection::LeftToRight},
               {"RightToLeft", SliderDirection::RightToLeft},
               {"BottomToTop", SliderDirection::BottomToTop},
               {"TopToBottom", SliderDirection::TopToBottom}})
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillImage", &Slider::fillImage)
        .Field("handle", &Slider::handle)
        .Field("fillColor", &Slider::fillColor)
        .Field("backgroundColor", &Slider::backgroundColor);
}

}  // namespace kokoro
