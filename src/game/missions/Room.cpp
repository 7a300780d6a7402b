// The door to the town.
#include "game/missions/Room.h"

#include "game/settings/InteractBar.h"
#include "game/state/DayKeeper.h"
#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

void Room::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !ButtonLayer::GetKey(KeyCode::E)) return;
    if (GameManager::_endGame) return;
    // A witness who is startled or already running is not left behind at school: walking out
    // of it is letting her get away, so the day is lost rather than kept for later.
    for (GameObject* student : scene().ObjectsTagged("Studant")) {
        NPC* npc = student->GetComponent<NPC>();
        if (npc && npc->isAway && student->activeInHierarchy()) {
            GameManager::_endGame = true;
            return;
        }
    }
    InteractBar::Acted(scene());
    if (_dayKeeper) _dayKeeper->Keep(gameObject());
    SceneManager::LoadScene("City");
}

void Room::Describe(Schema<Room>& s) { s.Field("_arrival", &Room::_arrival).Field("_dayKeeper", &Room::_dayKeeper); }

}  // namespace kokoro
