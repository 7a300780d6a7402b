// Colliders kept on, bodies kept free of gravity.
#include "game/students/EnableAllTime.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

// Sets all three lists again every frame, so a collider switched off or gravity switched on
// elsewhere lasts only until this component's next Update; an empty list is passed over.
void EnableAllTime::Update() {
    for (auto& c : _meshColl) c->enabled = true;
    for (auto& r : _rigid) r->useGravity = false;
    for (auto& c : _capsule) c->enabled = true;
}

void EnableAllTime::Describe(Schema<EnableAllTime>& s) {
    s.Field("_meshColl", &EnableAllTime::_meshColl)
        .Field("_rigid", &EnableAllTime::_rigid)
        .Field("_capsule", &EnableAllTime::_capsule);
}

}  // namespace kokoro
