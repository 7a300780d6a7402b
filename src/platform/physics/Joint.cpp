// Joints join the scene's physics as they are attached.
#include "platform/physics/Joint.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {

void Joint::OnAttached() { scene().GetSystem<PhysicsWorld>().Add(*this); }

}  // namespace kokoro
