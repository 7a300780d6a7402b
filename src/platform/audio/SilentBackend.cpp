// The silent backend: nothing is heard, but a voice plays for exactly its clip's length.
#include <map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace kokoro {

namespace {

class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    int Play(const AudioClip& clip, float volume, bool loop, bool music) override {
        int id = ++next_;
        voices_[id] = Voice{double(clip.length), Now(music), loop, music, volume};
        return id;
    }
    void Stop(int voice) override { voices_.erase(voice); }
    bool IsPlaying(int voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        const Voice& v = it->second;
        if (v.loop) return v.length > 0;
        // A hair of slack, so that 30 frames of 1/60 s end a 0.5 s clip despite rounding.
        return Now(v.music) - v.start < v.length - 1e-6;
    }
    void SetVolume(int voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
    }
    float Volume(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.f : it->second.volume;
    }
    // Game time itself stands while paused, so effects hold on their own.
    void SetEffectsPaused(bool) override {}

private:
    struct Voice {
        double length, start;
        bool loop, music;
        float volume;
    };
    static double Now(bool music) { return music ? double(Time::unscaledTime()) : Time::timePrecise(); }
    std::map<int, Voice> voices_;
    int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> Audio::MakeSilent() { return std::make_unique<SilentBackend>(); }

}  // namespace kokoro
