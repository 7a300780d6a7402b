// Keeps an object only where it makes sense: the keyboard hint on a desktop, a touch-only tip
// on a phone. It decides once, when the object first wakes.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class PlatformOnly : public Component {
public:
    bool desktop = true;
    bool phone = true;
    void Awake() override;
    static void Describe(Schema<PlatformOnly>& s) {
        s.Field("desktop", &PlatformOnly::desktop).Field("phone", &PlatformOnly::phone);
    }
};

}  // namespace kokoro
