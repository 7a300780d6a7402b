// The ears of the scene: a master volume over every sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace kokoro {

// The ears of the scene; its static master volume scales every sound (music included).
class AudioListener : public Component {
public:
    static inline float volume = 1;
    static void Describe(Schema<AudioListener>& s);
};

}  // namespace kokoro
