// A switch that hides or shows a set of widgets.
#include "game/settings/CanvasSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void CanvasSwitch::Enable(bool isEnable) {
    for (auto& entry : _obj) {
        // An entry with an image hides only that image, so its children stay visible.
        if (auto* image = entry->GetComponent<Image>()) image->enabled = !isEnable;
        else entry->SetActive(!isEnable);
    }
}

void CanvasSwitch::Describe(Schema<CanvasSwitch>& s) {
    s.Field("_obj", &CanvasSwitch::_obj);
    s.Op("Enable", &CanvasSwitch::Enable);
}

}  // namespace kokoro
