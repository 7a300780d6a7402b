// The door to the town and the tag probe.
#include "game/missions/Room.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

void Room::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Player") && ButtonLayer::GetKey(KeyCode::E)) SceneManager::LoadScene("City");
}

void ActiveTrigger::OnTriggerStay(Collider& other) {
    if (!isPlayer) isTrigged = other.gameObject().CompareTag(_tag);
}

void ActiveTrigger::OnControllerColliderHit(ControllerColliderHit& hit) {
    if (isPlayer) isTrigged = hit.gameObject && hit.gameObject->CompareTag("Player");
}

void ActiveTrigger::Describe(Schema<ActiveTrigger>& s) {
    s.Field("_tag", &ActiveTrigger::_tag)
        .Field("isTrigged", &ActiveTrigger::isTrigged)
        .Field("isPlayer", &ActiveTrigger::isPlayer);
}

}  // namespace kokoro
