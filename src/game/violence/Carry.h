// A body after death: the ragdoll switched on and off, the pick-up near the hips, the body held
// at the carry point, and the drop.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Collider;
class Rigidbody;

class Carry : public Component {
public:
    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Rigidbody>> _rigids;
    Ref<GameObject> _carryPos;
    Ref<GameObject> _carryLook;
    Ref<GameObject> _player;
    Ref<GameObject> _hips;
    Ref<GameObject> _letra;
    bool isCarry = false;

    void Start() override;
    void Update() override;

    void Ragdoll(bool RagDollEnable);
    void RigidToggle();
    void CarryNpc();
    void BuryBody();
    static void Describe(Schema<Carry>& s);

private:
    Routine WaithRag();
    void Settle();
    void ShowMarker(bool shown);
};

}  // namespace kokoro
