// A changing point: holding E inside its volume opens the choosing view, where the camera looks
// at Sakura from a fixed viewpoint and next/back buttons step through her outfits, hairstyles and
// masks; exit gives her back the controls and the usual camera.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Camera;
class CharacterCustom;

class CustomPoint : public Component {
public:
    static constexpr float kReopenAfter = 1.f;  // seconds after an exit before the point opens again

    Ref<GameObject> _player;
    Ref<GameObject> _lookForward;
    Ref<GameObject> _freeLook;
    Ref<Camera> _cam;
    Ref<GameObject> _camLook;
    Ref<GameObject> _buttons;
    std::vector<Ref<GameObject>> _disable;
    float _time = 0;
    bool isCustom = false;
    bool isRoom = false;
    Vector3 _camInicial;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(Collider& other) override;

    void ClothesNext();
    void ClothesBack();
    void HairsNext();
    void HairsBack();
    void MaskNext();
    void MaskBack();
    void Exit() { OpenCustom(false); }

    static void Describe(Schema<CustomPoint>& s);

private:
    void OpenCustom(bool CustomEnable);
    CharacterCustom& Custom() const;
};

}  // namespace kokoro
