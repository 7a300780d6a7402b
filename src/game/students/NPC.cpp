// The student agent.
#include "game/students/NPC.h"

#include "game/state/GameManager.h"
#include "game/violence/KillNpc.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <optional>

namespace kokoro {

namespace {
// A route index outside the route is the scene's mistake: a setup error like a missing point.
Transform& Point(std::vector<Ref<Transform>>& points, int i) {
    if (i < 0 || i >= int(points.size())) throw MissingReference();
    return *points[size_t(i)];
}
}  // namespace

Vector3 NPC::FollowPoint(Vector3 self, const Transform& followed) const {
    Vector3 player = followed.position();
    // The player's own spot is taken by her body: a follower heads for a place beside her, on
    // her own side of her, and the speed rule stops her at her stand-off distance before it.
    Vector3 away{self.x - player.x, 0, self.z - player.z};
    if (away.sqrMagnitude() < 1e-8f) {
        // Right on her spot: behind her.
        Vector3 back = followed.forward() * -1.f;
        away = {back.x, 0, back.z};
        if (away.sqrMagnitude() < 1e-8f) away = {0, 0, -1};
    }
    Vector3 want = player + away.normalized() * kFollowGap;
    // A wall between them cuts the point short: she comes round to the player's side of it.
    Vector3 hit;
    if (NavWorld* nav = scene().FindSystem<NavWorld>(); nav && nav->Raycast(player, want, hit)) return hit;
    return want;
}

void NPC::Start() {
    _rigids.clear();
    for (Rigidbody* r : gameObject().GetComponentsInChildren<Rigidbody>(true)) _rigids.emplace_back(r);
    _colliders.clear();
    // The ragdoll's colliders and the living capsule; the probe's ray-only target is neither.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->rayOnly) _colliders.emplace_back(c);
    _agent = GetComponent<NavMeshAgent>();
    _anim = GetComponent<Animator>();
    _capsule = GetComponent<CapsuleCollider>();
    DistanceRun = 20;
    _move = 1;
    _moveReturn = 1;
    Rigid();
    Move();
    _notRun = true;
    StartRoutine(WaitNotRun());
}

// A failed lookup is not remembered: while kill_ is null, the next call searches again.
bool NPC::dead() const {
    // Components are only ever added: once found, her KillNpc stays hers.
    if (!kill_) kill_ = GetComponent<KillNpc>();
    return Ref<KillNpc>(kill_)->isDead;
}

void NPC::StandUp() {
    if (_anim->GetBool("Sit")) _anim->SetBool("Sit", false);
}

void NPC::Rigid() {
    for (auto& r : _rigids) r->collisionDetectionMode = CollisionDetectionMode::Continuous;
    for (auto& c : _colliders) {
        c->enabled = false;
        // The capsule can be among the colliders just switched off, so each pass switches it back
        // on; it is the one left enabled.
        _capsule->enabled = true;
    }
}

// An index equal to the size means the route is finished: no new destination is set, but she still
// stands up.
void NPC::Move() {
    if (_move != int(_movePosition.size())) _agent->SetDestination(Point(_movePosition, _move).position());
    StandUp();
}

void NPC::Follow(bool isFollow) {
    StandUp();
    if (isFollow) {
        DistanceRun = 5;
        isPlayerFollow = true;
        // Update holds _move at 0 while she follows, so her place on the route is saved here.
        // Asked at point 3, she heads for point 3 again when released.
        _moveReturn = _move;
    } else {
        DistanceRun = 20;
        // Must come before Move, which reads _move to choose the destination.
        _move = _moveReturn;
        Move();
        isPlayerFollow = false;
        _agent->speed = 1;
    }
}

void NPC::RunAway() {
    StandUp();
    // An alarm counts once: a second would restart the reaction of a student already fleeing.
    if (isAway || gameObject().CompareTag("Dead")) return;
    _move = 0;
    Vector3 self = transform().position();
    // The point as far beyond her as the player is on the other side: she at x = 10 and the player
    // at x = 4 gives x = 16.
    _agent->SetDestination(self + (self - Point(_movePosition, 0).position()));
    isReact = true;
    StartRoutine(React());
    isAway = true;
}

// The speed is not restored here. Update leaves it alone while isReact is up and picks a fleeing
// speed once it drops.
Routine NPC::React() {
    StandUp();
    _agent->speed = 0;
    _anim->SetBool("React", true);
    co_await WaitForSeconds{5};
    _anim->SetBool("React", false);
    isReact = false;
}

Routine NPC::WaitNotRun() {
    StandUp();
    co_await WaitForSeconds{30};
    _notRun = false;
}

void NPC::Update() {
    _anim->SetFloat("Move", _agent->velocity().magnitude());

    const int length = int(_movePosition.size());
    auto target = [&](int i) -> Transform& { return Point(_movePosition, i); };
    // Nothing below moves her or changes whether she is dead before the last step's turn: her
    // place and her state are read once (her state where it was first asked, so that a missing
    // KillNpc ends the frame's step at the same point).
    const Vector3 self = transform().position();
    std::optional<bool> deadNow;
    auto isDead = [&] {
        if (!deadNow) deadNow = dead();
        return *deadNow;
    };

    if (isPlayerFollow) {
        _move = 0;
        // An alarmed follower flees from the player: she no longer heads for her.
        if (isAway) isPlayerFollow = false;
        else _agent->SetDestination(FollowPoint(self, target(0)));
    }

    if (isAway && !isDead()) {
        _move = 0;
        Vector3 player = target(0).position();
        if (Vector3::Distance(self, player) < 15) _agent->SetDestination(self + (self - player));
    }

    if (_move != length) {
        Transform& point = target(_move);
        Vector3 t = point.position();
        pos = {t.x, self.y, t.z};
        if (self == pos && !point.gameObject().destroyed()) {
            _move++;
            Move();
        }
    }

    if (isDead()) {
        _agent->speed = 0;
    } else if (_move != length) {
        float d = Vector3::Distance(self, target(_move).position());
        if (isAway && isReact) {
            // The startled reaction holds the agent still.
        } else if (isAway && d < 12) {
            _agent->speed = 4;
        } else if (isAway) {
            _agent->speed = 3;
            GameManager::_endGame = true;
        } else if (d < DistanceRun && isPlayerFollow && d < 2) {
            _agent->speed = 0;
        } else if (d < DistanceRun) {
            _agent->speed = 1;
        } else if (!_notRun) {
            _agent->speed = 2.5f;
        } else if (isPlayerFollow) {
            // Too early in the day to run: a follower left behind walks after the player rather
            // than keep the standstill she had beside her.
            _agent->speed = 1;
        }
    }

    if (isReact) transform().LookAt(target(_move).position());
}

void NPC::Describe(Schema<NPC>& s) {
    s.Field("_rigids", &NPC::_rigids)
        .Field("_colliders", &NPC::_colliders)
        .Field("_movePosition", &NPC::_movePosition)
        .Field("_move", &NPC::_move)
        .Field("_moveReturn", &NPC::_moveReturn)
        .Field("isPlayerFollow", &NPC::isPlayerFollow)
        .Field("DistanceRun", &NPC::DistanceRun)
        .Field("isAway", &NPC::isAway)
        .Field("isReact", &NPC::isReact)
        .Field("_notRun", &NPC::_notRun)
        .Field("pos", &NPC::pos);
    s.Op("Rigid", &NPC::Rigid).Op("Move", &NPC::Move).Op("Follow", &NPC::Follow).Op("RunAway", &NPC::RunAway);
}

}  // namespace kokoro
