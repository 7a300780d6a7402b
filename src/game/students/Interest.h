// Switches a head-aim object on while the player is close, and off once when she leaves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class Interest : public Component {
public:
    Ref<GameObject> _headAim;
    Ref<GameObject> _player;
    float Distance = 1;
    bool isAim = false;

    void Start() override;
    void Update() override;
    static void Describe(Schema<Interest>& s);
};

}  // namespace kokoro
