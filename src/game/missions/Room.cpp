// The door to the town.
#include "game/missions/Room.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {

// The key is read as held, not newly pressed, so walking in with it already down changes the scene
// too.
void Room::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Player") && ButtonLayer::GetKey(KeyCode::E)) SceneManager::LoadScene("City");
}

}  // namespace kokoro
