// The door to the town.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

// E held by the player inside the volume loads "City".
class Room : public Component {
public:
    void OnTriggerStay(Collider& other) override;
};

}  // namespace kokoro
