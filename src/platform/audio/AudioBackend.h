// Where sounds go: the real mixer (MixerBackend.cpp) or the silent backend of headless runs and tests,
// behind one interface. Sound effects follow game time (they pause while the time scale is 0);
// music plays on through pauses. The silent backend keeps a voice "playing" for its clip's
// length in game time (real time for music), as the mixer would.
#pragma once

#include <memory>
#include <string>

namespace kokoro {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a clip; returns a voice id above 0, or 0 when it cannot play.
    virtual int Play(const AudioClip& clip, float volume, bool loop, bool music) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Volume 0..1 as heard: the source's volume times the master volume.
    virtual void SetVolume(int voice, float volume) = 0;
    virtual float Volume(int voice) const = 0;
    // Effects hold while game time stands still.
    virtual void SetEffectsPaused(bool paused) = 0;
};

class Audio {
public:
    enum class Kind { Silent, Mixer };
    // Opens a backend for the whole program. The mixer falls back to silent, logging why once,
    // when no sound device can be opened; returns whether the kind asked for is the one open.
    static bool Open(Kind kind);
    static void Close();
    // The open backend; the silent one when nothing was opened (tests, tools).
    static AudioBackend& Backend();
    static const char* BackendName() { return Backend().name(); }

    static std::unique_ptr<AudioBackend> MakeSilent();
    // Null (after logging the reason) when the device cannot be opened.
    static std::unique_ptr<AudioBackend> MakeMixer();
};

}  // namespace kokoro
