// Turns an object to face a target, the main camera by default.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Renderer;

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
