// The door to the town.
#include "game/missions/Room.h"

#include "game/state/DayKeeper.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

void Room::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !ButtonLayer::GetKey(KeyCode::E)) return;
    if (_dayKeeper) _dayKeeper->Keep(gameObject());
    SceneManager::LoadScene("City");
}

void Room::Describe(Schema<Room>& s) { s.Field("_arrival", &Room::_arrival).Field("_dayKeeper", &Room::_dayKeeper); }

}  // namespace kokoro
