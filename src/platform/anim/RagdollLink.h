// The one place where animation meets physics: the rigid bodies on a character's bones are
// kinematic while its animator poses them and simulated once it lets go.
#pragma once

#include <vector>

namespace kokoro {

class Transform;

namespace ragdoll {
// Sets isKinematic on the Rigidbody of each bone (null bones and bones without a body are
// skipped).
void SetBonesKinematic(const std::vector<Transform*>& bones, bool kinematic);
}  // namespace ragdoll

}  // namespace kokoro
