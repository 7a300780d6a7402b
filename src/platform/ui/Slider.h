// A slider: a value between its ends, set by dragging or in code (which fires the change event).
#pragma once

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Selectable.h"

namespace kokoro {

class Image;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Slider;
    Slider() : Selectable(kKind) {}
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event onValueChanged;  // fires with the new value (float)
    // Optional: an image that shows the filled part; its fillAmount follows the value, and
    // the slider then draws only its knob (or nothing, without a knob).
    Ref<Image> fillImage;
    bool handle = true;  // draw a knob
    Color fillColor{1.f, 0.56f, 0.69f, 1};
    Color backgroundColor{0.15f, 0.13f, 0.2f, 0.55f};

    // The value as shown: clamped to the range and rounded when whole numbers are asked for.
    float Clamp(float v) const;
    void SetValue(float v);  // fires onValueChanged when the shown value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Update() override;  // keeps fillImage in line with the value
    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnDrag(int pointer, Vector2 p) override;
    void OnPointerUp(int, Vector2, bool) override { pressed_ = false; }
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Slider>& s);

private:
    void SetFromPointer(Vector2 p);
};

}  // namespace kokoro
