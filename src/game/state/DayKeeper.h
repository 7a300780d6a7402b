// Keeps the school day across a trip to the town: what the day has done is written down as Sakura
// leaves by a door, and put back when the school loads again, with her at that door. A school
// that starts otherwise (a new game, a restart, the menu) begins a new day.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Bury;
class DayManager;
class FreeLookCamera;
class WeaponManager;

// The school's last object, so that it starts after everything else has set itself up afresh
// and can put the day back over it.
class DayKeeper : public Component {
public:
    Ref<GameObject> _player;
    Ref<FreeLookCamera> _freeLook;
    Ref<WeaponManager> _weaponManager;
    Ref<DayManager> _dayManager;
    std::vector<Ref<Bury>> _spots;
    // Things whose place and active flag the day keeps: weapons on the floor, the blood marks,
    // the letter on its bench or on a desk.
    std::vector<Ref<GameObject>> _kept;
    // Every student of the school, found as it starts (before anyone is dead).
    std::vector<Ref<GameObject>> _students;
    // How far to her right a body she carried to the door lies when she comes back.
    float _setDownAside = 1;

    void Start() override;
    // She leaves the school by `door` (an object carrying a Room): the day, as it stands, is
    // kept for her return.
    void Keep(GameObject& door);

    static void Describe(Schema<DayKeeper>& s);

private:
    void PutBack();
};

}  // namespace kokoro
