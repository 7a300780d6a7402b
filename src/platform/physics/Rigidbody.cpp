// The rigid body's requests; the physics step carries them out.
#include "platform/physics/Rigidbody.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {

// Pushes add up in the pending fields and a wake request sets a flag, so calling these changes
// nothing in the simulation by itself.
void Rigidbody::OnAttached() { scene().GetSystem<PhysicsWorld>().Add(*this); }

void Rigidbody::AddImpulse(Vector3 impulse) { pendingImpulse_ += impulse; }
void Rigidbody::AddForce(Vector3 force) { pendingForce_ += force; }
void Rigidbody::WakeUp() { wakeRequested_ = true; }
bool Rigidbody::IsSleeping() const {
    // A body without a simulated object, or a kinematic one, never counts as asleep.
    if (!entry_ || !entry_->object || isKinematic) return false;
    return !entry_->object->isActive();
}

}  // namespace kokoro
