// The game's component types, by the names scenes use.
#include "game/GameTypes.h"

#include "game/player/PlayerController.h"
#include "game/player/PlayerRaycast.h"
#include "game/state/DayManager.h"
#include "game/state/GameManager.h"
#include "game/state/Statics.h"
#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Bury.h"
#include "game/violence/Carry.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"

namespace kokoro {

void RegisterGameTypes() {
    auto& r = Registry::Instance();
    r.Register<GameManager>("GameManager");
    r.Register<Statics>("Statics");
    r.Register<PlayerController>("PlayerController");
    r.Register<WeaponManager>("WeaponManager");
    r.Register<KillNpc>("KillNpc");
    r.Register<NPC>("NPC");
    r.Register<Talk>("Talk");
    r.Register<Interest>("Interest");
    r.Register<KillSound>("KillSound");
    r.Register<PlayerRaycast>("PlayerRaycast");
    r.Register<Carry>("Carry");
    r.Register<BloodManager>("BloodManager");
    r.Register<ClearBlood>("ClearBlood");
    r.Register<Bury>("Bury");
    r.Register<DayManager>("DayManager");
    r.Register<FinishDay>("FinishDay");
    r.Register<TimeNow>("TimeNow");
    r.Register<Money>("Money");
}

}  // namespace kokoro
