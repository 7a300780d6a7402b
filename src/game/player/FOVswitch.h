// Keeps the rig's field of view in line with its slider and the store.
#pragma once

#include "game/settings/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FreeLookCamera;
class Slider;

class FOVswitch : public Component {
public:
    Ref<FreeLookCamera> _cine;
    Ref<Slider> _FOVSlider;
    float _FOV = settings.FOV.defaultValue();

    void Start() override;
    void Update() override;
    void SwitchFOV(float fov);
    static void Describe(Schema<FOVswitch>& s);
};

}  // namespace kokoro
