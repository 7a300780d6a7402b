// A student walking her route on the navigation mesh, following the player when asked, and,
// once alarmed, startled for five seconds before she flees. A fleeing student who gets 12 units
// from the player ends the game.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Animator;
class CapsuleCollider;
class Collider;
class NavMeshAgent;
class KillNpc;
class Rigidbody;

class NPC : public Component {
public:
    std::vector<Ref<Rigidbody>> _rigids;
    std::vector<Ref<Collider>> _colliders;
    // 0: the player's transform (followed and fled from); 1 and up: the route.
    std::vector<Ref<Transform>> _movePosition;
    int _move = 0;
    int _moveReturn = 0;
    bool isPlayerFollow = false;
    float DistanceRun = 0;
    bool isAway = false;
    bool isReact = false;
    bool _notRun = false;
    Vector3 pos;

    void Start() override;
    void Update() override;

    void Rigid();
    void Move();
    void Follow(bool isFollow);
    void RunAway();

    // How far from the player a follower heads for: inside her stand-off distance (2), where
    // the speed rule stops her, and clear of the player's body.
    static constexpr float kFollowGap = 1.5f;
    // The point of the navigation mesh a follower at `self` walks to, beside the player.
    Vector3 FollowPoint(Vector3 self, const Transform& player) const;

    static void Describe(Schema<NPC>& s);

private:
    Routine React();
    Routine WaitNotRun();
    void StandUp();
    bool dead() const;

    Ref<CapsuleCollider> _capsule;
    Ref<NavMeshAgent> _agent;
    Ref<Animator> _anim;
    mutable KillNpc* kill_ = nullptr;
};

}  // namespace kokoro
