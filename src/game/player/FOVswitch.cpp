// The field-of-view setting.
#include "game/player/FOVswitch.h"

#include "game/settings/GameSettings.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kokoro {

void FOVswitch::Start() {
    _FOV = settings.FOV.Read();
    // Without notifying: the slider's binding would store its clamped value as the player's.
    _FOVSlider->SetValueWithoutNotify(_FOV);
}

void FOVswitch::Update() { _cine->m_Lens.FieldOfView = _FOV; }

void FOVswitch::SwitchFOV(float fov) {
    _FOV = fov;
    settings.FOV.Set(fov);
}

void FOVswitch::Describe(Schema<FOVswitch>& s) {
    s.Field("_cine", &FOVswitch::_cine).Field("_FOVSlider", &FOVswitch::_FOVSlider).Field("_FOV", &FOVswitch::_FOV);
    s.Op("SwitchFOV", &FOVswitch::SwitchFOV);
}

}  // namespace kokoro
