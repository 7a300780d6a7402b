// Without the physics layer there are no bodies to hand over; bones are only posed.
#include "platform/anim/RagdollLink.h"

namespace kokoro::ragdoll {
void SetBonesKinematic(const std::vector<Transform*>&, bool) {}
}  // namespace kokoro::ragdoll
