// The cleaning spot: E held within 2 units of it clears every blood mark.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class ClearBlood : public Component {
public:
    Ref<Transform> _player;
    void Update() override;
    static void Describe(Schema<ClearBlood>& s) { s.Field("_player", &ClearBlood::_player); }
};

}  // namespace kokoro
