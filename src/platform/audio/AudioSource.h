// A sound source on an object: plays its clip (by name, assets/audio/<clip>.wav) at its volume
// times the listener's master volume. Sound effects follow game time; a `music` source plays on
// while the game is paused. Disabling the source or deactivating its object stops it.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/Assets.h"
#include "platform/data/Registry.h"

namespace kokoro {

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;  // assets/audio/<clip>.wav, checked when the scene loads
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // a source stays quiet until asked unless the scene says so
    bool music = false;

    // Plays the clip from its start (restarting it if it plays); nothing when the source is
    // disabled or the clip cannot be loaded.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // The clip or any one-shot of this source is sounding.
    bool isPlaying() const;
    // Plays another clip over the source's own, at the source's volume times `volumeScale`.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    // The clip's length in seconds (0 when it has none).
    float clipLength() const;
    // The volume the backend was last given for the clip: volume times master volume.
    float heardVolume() const;

    void OnAttached() override;
    void Awake() override;
    static void Describe(Schema<AudioSource>& s);

    // Engine-side, from the scene's audio system each frame: follows volume changes, drops
    // finished one-shots and stops when the source is switched off.
    void Refresh();
    void Halt();

private:
    void PlayOneShotOp(std::string name) { PlayOneShot(name); }
    float Heard(float scale) const;
    struct OneShot {
        int voice;
        float scale;
    };
    int voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool awaitingPlay_ = false;  // playOnAwake: starts at the end of the frame
};

}  // namespace kokoro
