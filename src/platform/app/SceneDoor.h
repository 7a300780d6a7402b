// A door to another scene: E held by the player inside its trigger volume loads the scene it
// names.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class SceneDoor : public Component {
public:
    std::string sceneName;

    void OnTriggerStay(Collider& other) override;
    static void Describe(Schema<SceneDoor>& s) { s.Field("sceneName", &SceneDoor::sceneName); }
};

}  // namespace kokoro
