// A switch that keeps chosen colliders on and chosen bodies free of gravity whatever else
// // touches them.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class CapsuleCollider;
class MeshCollider;
class Rigidbody;

class EnableAllTime : public Component {
public:
    std::vector<Ref<MeshCollider>> _meshColl;
    std::vector<Ref<Rigidbody>> _rigid;
    std::vector<Ref<CapsuleCollider>> _capsule;

    void Update() override;
    static void Describe(Schema<EnableAllTime>& s);
};

}  // namespace kokoro
