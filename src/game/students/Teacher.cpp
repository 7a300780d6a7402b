// Teacher patrol.
#include "game/students/Teacher.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace kokoro {

void Teacher::Start() {
    _agent = GetComponent<NavMeshAgent>();
    _anim = GetComponent<Animator>();
    _move = 1;
    _agent->speed = 1;
}

void Teacher::Update() {
    _anim->SetFloat("Move", _agent->velocity().magnitude());
    // A point the list does not have is the scene's mistake, like an empty one.
    if (_move < 0 || _move >= int(_movePositions.size())) throw MissingReference();
    _agent->SetDestination(_movePositions[size_t(_move)]->position());
}

void Teacher::Describe(Schema<Teacher>& s) {
    s.Field("_movePositions", &Teacher::_movePositions).Field("_move", &Teacher::_move);
}

}  // namespace kokoro
