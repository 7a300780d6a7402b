// The audio layer's entries in the component registry.
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"

namespace kokoro {

void RegisterAudioTypes() {
    RegisterAudioAssets();
    Registry& r = Registry::Instance();
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace kokoro
