// A toggle: an on/off switch that fires its change event when flipped.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Selectable.h"

namespace kokoro {

class Toggle : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Toggle;
    Toggle() : Selectable(kKind) {}
    bool isOn = true;
    Event onValueChanged;  // fires with the new state (bool)
    std::string label;     // optional caption, right of the switch
    std::string offLabel;  // the caption while off, for a switch that names its state ("On" / "Off")
    Color onColor{1.f, 0.56f, 0.69f, 1};
    float fontSize = 28;

    void SetIsOn(bool on);  // fires onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    // The caption drawn now: `offLabel` while off when it is given, else `label`.
    const std::string& caption() const { return !isOn && !offLabel.empty() ? offLabel : label; }

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Toggle>& s);
};

}  // namespace kokoro
