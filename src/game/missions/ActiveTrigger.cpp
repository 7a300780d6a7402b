// The tag probe.
#include "game/missions/ActiveTrigger.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

// Both callbacks write the one isTrigged flag and isPlayer picks which of them may; leaving does
// not clear it, so the last answer stands until the next contact.
void ActiveTrigger::OnTriggerStay(Collider& other) {
    if (!isPlayer) isTrigged = other.gameObject().CompareTag(_tag);
}

void ActiveTrigger::OnControllerColliderHit(ControllerColliderHit& hit) {
    // Tests the fixed Player tag, not _tag; a hit without an object counts as no.
    if (isPlayer) isTrigged = hit.gameObject && hit.gameObject->CompareTag("Player");
}

void ActiveTrigger::Describe(Schema<ActiveTrigger>& s) {
    s.Field("_tag", &ActiveTrigger::_tag)
        .Field("isTrigged", &ActiveTrigger::isTrigged)
        .Field("isPlayer", &ActiveTrigger::isPlayer);
}

}  // namespace kokoro
