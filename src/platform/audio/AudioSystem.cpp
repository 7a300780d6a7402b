// Keeping the scene's sounds in step with the game.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace kokoro {

AudioSystem::~AudioSystem() {
    // Runs before the scene's objects are freed: the sources are still there to be stopped.
    for (AudioSource* s : sources_) s->Halt();
}

void AudioSystem::EndFrame() {
    Audio::Backend().SetEffectsPaused(Time::timeScale() == 0);
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Refresh();
}

}  // namespace kokoro
