// The ears of the scene.
#include "platform/audio/AudioListener.h"

#include "platform/core/GameObject.h"

namespace kokoro {

void AudioListener::Describe(Schema<AudioListener>& s) { s.Static("volume", &AudioListener::volume); }

}  // namespace kokoro
