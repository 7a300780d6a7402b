// Bones' rigid bodies follow the animator: kinematic while posed, simulated when let go.
#include "platform/anim/RagdollLink.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro::ragdoll {

void SetBonesKinematic(const std::vector<Transform*>& bones, bool kinematic) {
    for (Transform* t : bones) {
        if (!t) continue;
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) rb->isKinematic = kinematic;
    }
}

}  // namespace kokoro::ragdoll
