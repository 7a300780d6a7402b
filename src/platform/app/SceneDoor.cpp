// Doors between scenes.
#include "platform/app/SceneDoor.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace kokoro {

void SceneDoor::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !ButtonLayer::GetKey(KeyCode::E)) return;
    if (sceneName.empty()) throw MissingReference();  // a door that leads nowhere is the scene's mistake
    SceneManager::LoadScene(sceneName);
}

}  // namespace kokoro
