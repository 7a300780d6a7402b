// Switches one light's shadows by the game-wide choice.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Light;

// Switches one light's shadows by the game-wide choice, back to its own strength when on.
class ConfigPortable : public Component {
public:
    bool _shadows = false;
    Ref<Light> _light;
    float _inicialShadows = 0;

    void Start() override;
    void Update() override;
    static void Describe(Schema<ConfigPortable>& s);
};

}  // namespace kokoro
