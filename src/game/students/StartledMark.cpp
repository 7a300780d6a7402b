// The startled witness.
#include "game/students/StartledMark.h"

#include "game/students/NPC.h"
#include "game/violence/KillNpc.h"
#include "platform/core/GameObject.h"

namespace kokoro {

// Reads both components afresh on each call, so the mark drops as soon as the reaction ends or she
// is killed.
bool StartledMark::Startled() const {
    Ref<NPC> npc = GetComponent<NPC>();
    Ref<KillNpc> kill = GetComponent<KillNpc>();
    return npc->isReact && !kill->isDead;
}

void StartledMark::Describe(Schema<StartledMark>& s) {
    s.Field("height", &StartledMark::height).Field("isShown", &StartledMark::isShown);
}

}  // namespace kokoro
