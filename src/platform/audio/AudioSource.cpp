// Sources: starting, stopping and following the volume.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace kokoro {

// Plays one main clip voice and any number of overlapping one-shots on the shared backend, keeping
// their ids here. Play and PlayOneShot start voices at the volume Heard computes. Refresh must
// then be called repeatedly, since it passes on volume changes, forgets finished one-shots and
// stops everything once the source is inactive or destroyed.
void AudioSource::OnAttached() { scene().GetSystem<AudioSystem>().Add(*this); }

void AudioSource::Awake() {
    // Started at the end of the frame, once the frame's steps have set the volumes (the music
    // at the player's level): a scene that opens with music at 0 is silent from its first sample.
    if (playOnAwake) awaitingPlay_ = true;
}

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("music", &AudioSource::music)
        // For scripts and tests: whether it sounds now (the silent backend keeps the clip's length).
        .Computed("isPlaying", &AudioSource::isPlaying);
    s.Op("Play", &AudioSource::Play).Op("Stop", &AudioSource::Stop).Op("PlayOneShot", &AudioSource::PlayOneShotOp);
}

// The two factors are clamped separately, so a source volume of 2 cannot make up for a master
// volume of 0.5: the result is 0.5, not 1.
float AudioSource::Heard(float scale) const {
    return std::clamp(volume * scale, 0.f, 1.f) * std::clamp(AudioListener::volume, 0.f, 1.f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Stop(voice_);
    // Cleared before the clip is checked, so a missing clip leaves the source with no voice
    // instead of the id just stopped.
    voice_ = 0;
    auto c = clip.get();
    if (!c) return;
    voice_ = b.Play(*c, Heard(1), loop, music);
}

void AudioSource::Stop() {
    awaitingPlay_ = false;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (const OneShot& o : oneShots_) b.Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::Halt() { Stop(); }

bool AudioSource::isPlaying() const {
    if (awaitingPlay_) return true;
    AudioBackend& b = Audio::Backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return b.IsPlaying(o.voice); });
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    auto c = AudioClip::Load(clipName);
    if (!c) return;
    // An id of 0 means the backend could not play the clip, so nothing is kept. The scale is
    // stored with the voice because Refresh needs it to recompute the volume.
    if (int v = Audio::Backend().Play(*c, Heard(volumeScale), false, music)) oneShots_.push_back({v, volumeScale});
}

float AudioSource::clipLength() const {
    auto c = clip.get();
    return c ? c->length : 0.f;
}

float AudioSource::heardVolume() const { return voice_ ? Audio::Backend().Volume(voice_) : 0.f; }

void AudioSource::Refresh() {
    if (awaitingPlay_) {
        awaitingPlay_ = false;
        if (!voice_) Play();
    }
    if (!voice_ && oneShots_.empty()) return;
    if (!isActiveAndEnabled() || gameObject().destroyed()) {
        Stop();
        return;
    }
    AudioBackend& b = Audio::Backend();
    if (voice_) {
        float h = Heard(1);
        if (b.Volume(voice_) != h) b.SetVolume(voice_, h);
    }
    // One-shots are forgotten once they end; the clip's voice is kept so isPlaying can ask it.
    std::erase_if(oneShots_, [&](const OneShot& o) {
        if (b.IsPlaying(o.voice)) {
            float h = Heard(o.scale);
            if (b.Volume(o.voice) != h) b.SetVolume(o.voice, h);
            return false;
        }
        b.Stop(o.voice);
        return true;
    });
}

}  // namespace kokoro
