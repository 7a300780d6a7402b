// The student probe.
#include "game/player/PlayerRaycast.h"

#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "game/students/Talk.h"
#include "game/violence/KillNpc.h"
#include "game/violence/WeaponManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace kokoro {

// Casts one ray a frame along the player's forward direction and acts on the object it meets. An
// armed and unoccupied player gets the kill prompt on a living target, and the key press starts
// the kill. The two static flags tell other code what the probe found, and are touched just when
// the ray hits something. CanTalkTo holds the talking rules apart from the probe, as a free
// function.
void PlayerRaycast::Raycast() {
    RaycastHit hit;
    if (!Physics::Raycast(_rayOrigin->position(), transform().forward(), Distance, _studentLayer, hit)) return;
    if (!hit.gameObject) return;
    GameObject& s = *hit.gameObject;
    KillNpc* kill = s.GetComponent<KillNpc>();
    bool armed = Ref<WeaponManager>(GetComponent<WeaponManager>())->isArmed;
    bool free = !GameManager::isRide && !GameManager::isKill && !GameManager::isTalk;
    if (kill && !kill->isDead && armed && free && s.name != "Senpai") {
        isColliderInStudant = true;
        kill->_letra->SetActive(true);
        if (ButtonLayer::GetKeyDown(KeyCode::F)) {
            kill->Kill();
            // Once set, this makes `free` false on later frames, so no second kill can start while
            // it holds.
            GameManager::isKill = true;
        }
    } else {
        isColliderInStudant = false;
    }

    // The conversation itself is StudentChat's; the probe only clears its flag.
    if (!CanTalkTo(s, armed)) isColliderTalk = false;
}

bool CanTalkTo(GameObject& s, bool playerArmed) {
    // This test comes first because the lines below use the other components without checking that
    // they exist.
    if (!s.GetComponent<Talk>()) return false;
    Ref<KillNpc> k = s.GetComponent<KillNpc>();
    Ref<Animator> anim = s.GetComponent<Animator>();
    Ref<NPC> npc = s.GetComponent<NPC>();
    bool free = !GameManager::isRide && !GameManager::isKill && !GameManager::isTalk;
    return !anim->GetBool("Sit") && !k->isDead && !playerArmed && free && !npc->isAway;
}

void PlayerRaycast::Describe(Schema<PlayerRaycast>& s) {
    s.Field("_rayOrigin", &PlayerRaycast::_rayOrigin)
        .Field("Distance", &PlayerRaycast::Distance)
        .Field("_studentLayer", &PlayerRaycast::_studentLayer);
    s.Static("isColliderInStudant", &PlayerRaycast::isColliderInStudant)
        .Static("isColliderTalk", &PlayerRaycast::isColliderTalk);
}

}  // namespace kokoro
