// Registers the audio layer's component types: AudioSource, AudioListener.
#pragma once

namespace kokoro {
void RegisterAudioTypes();
}  // namespace kokoro
