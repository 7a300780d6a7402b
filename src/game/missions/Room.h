// The door to the town.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class DayKeeper;

// E held by the player inside the volume loads "City". The school's day is kept as she goes, and
// she comes back at `_arrival`, facing away from the door.
class Room : public Component {
public:
    Ref<Transform> _arrival;
    // The school's keeper of the day; a door without one keeps nothing.
    Ref<DayKeeper> _dayKeeper;

    void OnTriggerStay(Collider& other) override;
    static void Describe(Schema<Room>& s);
};

}  // namespace kokoro
