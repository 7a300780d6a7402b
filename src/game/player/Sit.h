// Seats. A seat lets a player with free hands sit with E when she is within 1 unit, facing its
// look point; E again stands her up, after a half-second cool-down.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;

class Sit : public Component {
public:
    static constexpr float kReach = 1;         // the player must be nearer than this
    static constexpr float kCoolDownRate = 2;  // _time climbs back to 1 in 0.5 s

    Ref<GameObject> _player;
    Ref<Animator> _anim;
    bool isSit = false;
    float _time = 1;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Sit>& s);

private:
    // `isTrue` is the current isSit: true stands her up, false seats her.
    void SitSwitch(bool isTrue);
};

}  // namespace kokoro
