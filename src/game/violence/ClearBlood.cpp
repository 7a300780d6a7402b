// Cleaning the blood.
#include "game/violence/ClearBlood.h"

#include "game/settings/InteractBar.h"
#include "game/violence/BloodManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace kokoro {

void ClearBlood::Update() {
    if (Vector3::Distance(_player->position(), transform().position()) < 2 && ButtonLayer::GetKey(KeyCode::E)) {
        BloodManager::_blood = 0;
        // The marks are elsewhere: the bar is what tells her, at the sink, that she is cleaning.
        InteractBar::Acted(scene());
    }
}

}  // namespace kokoro
