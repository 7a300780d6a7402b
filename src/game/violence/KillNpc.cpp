// The kill sequence: 0.2 s frozen in place, then a second of kill and death before the ragdoll
// takes the body and the player moves again.
#include "game/violence/KillNpc.h"

#include "game/player/PlayerController.h"
#include "game/player/PlayerRaycast.h"
#include "game/state/GameManager.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Carry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"

namespace kokoro {

// Turns a living student into a body, either through the timed sequence begun by Kill or at once
// through LieDead. Both set isDead, retag her "Dead" and hand her to Carry's ragdoll; Kill also
// holds the player for about 1.2 s and adds to the blood count. Start must have run before either,
// as it finds the animator they use.
void KillNpc::Start() {
    _player = scene().FindWithTag("Player");
    _anim = GetComponent<Animator>();
    _animation = GetComponent<Animation>();
}

void KillNpc::Kill() {
    if (_anim->GetBool("Sit")) _anim->SetBool("Sit", false);
    isDead = true;
    gameObject().tag = "Dead";
    _letra->SetActive(false);
    StartRoutine(KillFase());
    Log::Game("Kill");
}

// The controller is off before the player is moved to _killPos and stays off through both waits.
// The student turns first, so she faces where the player stood before the move.
Routine KillNpc::KillFase() {
    Ref<Carry>(GetComponent<Carry>())->Ragdoll(true);
    Ref<NavMeshAgent> agent = GetComponent<NavMeshAgent>();
    agent->speed = 0;
    Ref<PlayerController> controller = _player->GetComponent<PlayerController>();
    controller->enabled = false;
    transform().LookAt(_player->transform().position());
    agent->enabled = false;
    Ref<CapsuleCollider>(GetComponent<CapsuleCollider>())->enabled = false;
    // Her probe target goes with her living body: a body stands in no probe's way.
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->rayOnly) c->enabled = false;
    _player->transform().SetPosition(_killPos->position());
    co_await WaitForSeconds{0.2f};

    Ref<Animator> playerAnim = _player->GetComponent<Animator>();
    playerAnim->SetBool("Kill", true);
    _anim->SetBool("Dead", true);
    co_await WaitForSeconds{1};

    // The animator stops only after the death animation has had its second, leaving the pose to
    // the ragdoll. Clearing "Kill" and isKill also lifts two of the conditions that block Carry's
    // pick-up.
    _anim->enabled = false;
    controller->enabled = true;
    playerAnim->SetBool("Kill", false);
    GameManager::isKill = false;
    BloodManager::_blood += 1;
}

// Only hides the prompt. The ray flag is shared by all students, so the distance test is what
// drops the prompt of one farther than 1.3 away; at exactly 1.3 it stays.
void KillNpc::LateUpdate() {
    if (!PlayerRaycast::isColliderInStudant ||
        Vector3::Distance(transform().position(), _player->transform().position()) > 1.3f)
        _letra->SetActive(false);
}

// Call it after Carry::Start as well: that fills the lists Ragdoll walks, and run later it would
// switch the ragdoll off and the capsule on again.
void KillNpc::LieDead() {
    isDead = true;
    gameObject().tag = "Dead";
    _letra->SetActive(false);
    Ref<Carry>(GetComponent<Carry>())->Ragdoll(true);
    Ref<NavMeshAgent> agent = GetComponent<NavMeshAgent>();
    agent->speed = 0;
    agent->enabled = false;
    Ref<CapsuleCollider>(GetComponent<CapsuleCollider>())->enabled = false;
    // Set while the animator is still enabled, as in the kill sequence.
    _anim->SetBool("Dead", true);
    _anim->enabled = false;
}

void KillNpc::LetraAc() { _letra->SetActive(true); }
void KillNpc::LetraDe() { _letra->SetActive(false); }

void KillNpc::Describe(Schema<KillNpc>& s) {
    s.Field("_player", &KillNpc::_player)
        .Field("_killPos", &KillNpc::_killPos)
        .Field("_letra", &KillNpc::_letra)
        .Field("isDead", &KillNpc::isDead);
    s.Op("Kill", &KillNpc::Kill).Op("LieDead", &KillNpc::LieDead).Op("LetraAc", &KillNpc::LetraAc).Op("LetraDe", &KillNpc::LetraDe);
}

}  // namespace kokoro
