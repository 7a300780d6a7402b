// Registers the physics components with the scene registry.
#pragma once

namespace kokoro {

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody, CharacterController,
// CharacterJoint, HingeJoint.
void RegisterPhysicsTypes();

}  // namespace kokoro
