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
            GameManager::isKill = true;
        }
    } else {
        isColliderInStudant = false;
    }

    // Whether she could talk to this student; nothing starts a conversation from here yet.
    bool couldTalk = false;
    if (s.GetComponent<Talk>()) {
        Ref<KillNpc> k = kill;
        Ref<Animator> anim = s.GetComponent<Animator>();
        Ref<NPC> npc = s.GetComponent<NPC>();
        couldTalk = !anim->GetBool("Sit") && !k->isDead && !armed && free && !npc->isAway;
    }
    if (!couldTalk) isColliderTalk = false;
}

void PlayerRaycast::Describe(Schema<PlayerRaycast>& s) {
    s.Field("_rayOrigin", &PlayerRaycast::_rayOrigin)
        .Field("Distance", &PlayerRaycast::Distance)
        .Field("_studentLayer", &PlayerRaycast::_studentLayer);
    s.Static("isColliderInStudant", &PlayerRaycast::isColliderInStudant)
        .Static("isColliderTalk", &PlayerRaycast::isColliderTalk);
}

}  // namespace kokoro
