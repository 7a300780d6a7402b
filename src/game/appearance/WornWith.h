// A piece of an outfit that hangs on another bone than the outfit itself (a skirt on the hips,
// sleeves on the arms): it is drawn exactly while its outfit is worn, so that switching the one
// outfit object on and off dresses and undresses the whole body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace kokoro {

class WornWith : public Component {
public:
    Ref<GameObject> _outfit;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    static void Describe(Schema<WornWith>& s);
};

}  // namespace kokoro
