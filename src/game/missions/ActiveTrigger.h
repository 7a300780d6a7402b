// A tag probe that remembers what last touched it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

// Stay mode (isPlayer false): whether the collider staying inside carries `_tag`. Hit mode
// (isPlayer true): whether what this object's character controller ran into is the player.
class ActiveTrigger : public Component {
public:
    std::string _tag;
    bool isTrigged = false;
    bool isPlayer = false;

    void OnTriggerStay(Collider& other) override;
    void OnControllerColliderHit(ControllerColliderHit& hit) override;
    static void Describe(Schema<ActiveTrigger>& s);
};

}  // namespace kokoro
