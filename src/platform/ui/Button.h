// A button: a press and release inside it runs its bindings.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/data/Registry.h"
#include "platform/ui/Selectable.h"

namespace kokoro {

class Button : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Button;
    Button() : Selectable(kKind) {}
    Event onClick;
    Color color{1.f, 1.f, 1.f, 0.92f};  // the panel; alpha 0 for an invisible hit area
    std::string label;                  // optional caption, centred
    Color labelColor{0.25f, 0.2f, 0.3f, 1};
    float fontSize = 30;

    // What a tap does: the click's bindings, if the button can be used now.
    void Press();

    bool OnPointerDown(int pointer, Vector2 p) override;
    void OnPointerUp(int pointer, Vector2 p, bool inside) override;
    void OnPointerCancel(int) override { pressed_ = false; }
    static void Describe(Schema<Button>& s);
};

}  // namespace kokoro
