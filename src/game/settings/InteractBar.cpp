// The fill bar under the middle of the view.
#include "game/settings/InteractBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void InteractBar::Acted(Scene& scene) {
    GameObject* go = scene.FindWithTag("InteractSlider");
    if (InteractBar* bar = go ? go->GetComponent<InteractBar>() : nullptr) bar->Acted();
}

void InteractBar::LateUpdate() {
    if (_left <= 0) return;
    // Over whatever a filling hold wrote this frame; empty again once the moment is over.
    _left -= Time::unscaledDeltaTime();
    _slider->value = _left > 0 ? 1.f : 0.f;
}

void InteractBar::Describe(Schema<InteractBar>& s) {
    s.Field("_slider", &InteractBar::_slider).Field("linger", &InteractBar::linger).Field("_left", &InteractBar::_left);
}

}  // namespace kokoro
