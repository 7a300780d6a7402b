// Carrying bodies.
#include "game/violence/Carry.h"

#include "game/state/GameManager.h"
#include "game/students/Talk.h"
#include "game/violence/KillNpc.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

// Switches a body between ragdoll and carried pose. Start gathers the colliders and rigidbodies
// that Ragdoll later flips. Once KillNpc reports death, Update offers the pick-up, pins the held
// body to the carry point each frame, and on Q starts the drop, which ends in Settle. Two flags
// run side by side: isCarry marks this body, GameManager::isCarry says that some body is held.
void Carry::Start() {
    _colliders.clear();
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->rayOnly) _colliders.emplace_back(c);  // the probe's target is no part of the body
    _rigids.clear();
    for (Rigidbody* r : gameObject().GetComponentsInChildren<Rigidbody>(true)) _rigids.emplace_back(r);
    _carryPos = scene().FindWithTag("carry");
    _carryLook = scene().FindWithTag("carry look");
    _player = scene().FindWithTag("Player");
    RigidToggle();
    Ragdoll(false);
    // Has to follow Ragdoll(false), which turns this capsule off too; a living student needs it
    // on.
    Ref<CapsuleCollider>(GetComponent<CapsuleCollider>())->enabled = true;
}

// The root capsule goes off for either value of on. It is cleared after each collider is set, so
// it ends up off even when the list contains it.
void Carry::Ragdoll(bool on) {
    for (auto& c : _colliders) {
        c->enabled = on;
        Ref<CapsuleCollider>(GetComponent<CapsuleCollider>())->enabled = false;
    }
    for (auto& r : _rigids) r->useGravity = on;
}

void Carry::RigidToggle() {
    for (auto& r : _rigids) r->collisionDetectionMode = CollisionDetectionMode::Continuous;
}

void Carry::ShowMarker(bool shown) {
    Ref<Talk> talk = GetComponent<Talk>();
    SetMarkerShown(*talk->_letraE, shown);
}

// The animator is switched back on because death and every drop leave it disabled. Update sets
// GameManager::isCarry, not this method.
void Carry::CarryNpc() {
    Ragdoll(false);
    Ref<Animator> anim = GetComponent<Animator>();
    anim->enabled = true;
    anim->SetBool("Carry", true);
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Carry", true);
    ShowMarker(false);
    isCarry = true;
}

// Ends a carry for body and player alike. The hips are brought back to the root, since the pick-up
// distance is measured from them.
void Carry::Settle() {
    Ref<Animator> anim = GetComponent<Animator>();
    anim->SetBool("Carry", false);
    Ref<Animator>(_player->GetComponent<Animator>())->SetBool("Carry", false);
    anim->enabled = false;
    _hips->transform().SetPosition(transform().position());
    isCarry = false;
}

// During the wait isCarry stays true, so Update still holds the body at the carry point while its
// ragdoll is already on.
Routine Carry::WaithRag() {
    co_await WaitForSeconds{0.2f};
    Settle();
}

void Carry::BuryBody() { Settle(); }

void Carry::Update() {
    if (isCarry) {
        transform().SetPosition(_carryPos->transform().position());
        transform().LookAt(_carryLook->transform().position());
        if (ButtonLayer::GetKeyDown(KeyCode::Q)) {
            GameManager::isCarry = false;
            Ragdoll(true);
            StartRoutine(WaithRag());
        }
    }
    bool dead = Ref<KillNpc>(GetComponent<KillNpc>())->isDead;
    Ref<Animator> playerAnim = _player->GetComponent<Animator>();
    // The player's "Carry" flag keeps her to one body at a time, and it stays set until Settle, so
    // nothing can be picked up during a drop's 0.2 s either.
    if (dead && !playerAnim->GetBool("Carry") && !isCarry) {
        if (Vector3::Distance(_player->transform().position(), _hips->transform().position()) < 1.5f &&
            !playerAnim->GetBool("Kill") && !GameManager::isTalk && !GameManager::isRide && !GameManager::isKill) {
            ShowMarker(true);
            if (ButtonLayer::GetKeyDown(KeyCode::E)) {
                CarryNpc();
                GameManager::isCarry = true;
            }
            // Leaves before the last line, which would hide the marker just shown.
            return;
        }
    }
    // Only for the dead: a living student's marker belongs to the chat prompt.
    if (dead) ShowMarker(false);
}

void Carry::Describe(Schema<Carry>& s) {
    s.Field("_colliders", &Carry::_colliders)
        .Field("_rigids", &Carry::_rigids)
        .Field("_carryPos", &Carry::_carryPos)
        .Field("_carryLook", &Carry::_carryLook)
        .Field("_player", &Carry::_player)
        .Field("_hips", &Carry::_hips)
        .Field("_letra", &Carry::_letra)
        .Field("isCarry", &Carry::isCarry);
    s.Op("Ragdoll", &Carry::Ragdoll).Op("RigidToggle", &Carry::RigidToggle).Op("CarryNpc", &Carry::CarryNpc);
    s.Op("BuryBody", &Carry::BuryBody);
}

}  // namespace kokoro
