// Camera settings: Cine freezes the orbit while its background object is hidden (on a phone),
// FOVswitch keeps the rig's field of view in line with its slider and the store, and LookAt
// turns an object to face a target, the main camera by default.
#pragma once

#include "game/settings/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class FreeLookCamera;
class Renderer;
class Slider;

class Cine : public Component {
public:
    Ref<FreeLookCamera> cam;
    Ref<GameObject> Background;
    bool _test = false;  // keeps it on outside a phone, in a development run only
    float XSensiInicial = 0;
    float YSensiInicial = 0;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Cine>& s);
};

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

class LookAt : public Component {
public:
    Ref<Transform> _target;  // the main camera when the scene leaves it empty

    void Start() override;
    void Update() override;
    // Faces the target now (a hidden sign shown again, before its next update).
    void FaceTarget();
    static void Describe(Schema<LookAt>& s);

private:
    // The object's own drawing, found at the start: while it is off and nothing hangs below the
    // object, no one can see which way it faces, so the turn waits until it shows again.
    Ref<Renderer> drawnBy_;
    // What the last turn was made from, and the rotation it left.
    struct Turn {
        Vector3 way;
        Quaternion parentRotation;
        const Transform* parent = nullptr;
        Quaternion result;
    };
    bool turned_ = false;
    Turn turnedWith_;
};

}  // namespace kokoro
