// Which control is chosen.
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace kokoro {

// Ties a widget to the control selection: the choice itself is held by the scene's UiSystem, so a
// scene without one reports nothing as selected.
bool Selectable::isSelected() const {
    const UiSystem* ui = scene().FindSystem<UiSystem>();
    return ui && ui->selected() == this;
}

Selectable* Selectable::Of(Widget* w) {
    if (!w) return nullptr;
    // The cast is unchecked, so a kind may be listed here only if its class derives from
    // Selectable.
    switch (w->kind()) {
        case WidgetKind::Button:
        case WidgetKind::Slider:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown:
        case WidgetKind::InputField: return static_cast<Selectable*>(w);
        default: return nullptr;
    }
}

}  // namespace kokoro
