// Keeps an object only where it makes sense: the keyboard hint on a desktop, a touch-only tip
// on a phone, the Quit button where the game can quit (not in a web page). It decides once,
// when the object first wakes.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

class PlatformOnly : public Component {
public:
    bool desktop = true;
    bool phone = true;
    bool browser = true;
    void Awake() override;
    static void Describe(Schema<PlatformOnly>& s) {
        s.Field("desktop", &PlatformOnly::desktop).Field("phone", &PlatformOnly::phone).Field("browser", &PlatformOnly::browser);
    }
};

}  // namespace kokoro
