// The ragdoll's joints: what binds one bone's body to its parent's.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

// Binds this object's Rigidbody to `connectedBody` (the parent bone's) at `anchor` (in this
// object's local space). Made when the physics step first sees both bodies: the pose at that
// moment is the joint's rest pose.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::right();  // in this object's local space
    void OnAttached() override;
    bool broken_ = false;
    void* constraint_ = nullptr;  // owned by the scene's PhysicsWorld
};

}  // namespace kokoro
