// The real sound: SDL2_mixer, one mixer channel per playing voice.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__  // a page plays through Web Audio, without ALSA
#include <alsa/asoundlib.h>
#endif

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace kokoro {

namespace {

// Play doubles the channels from 32 through 64 up to this ceiling; past it a new sound is dropped.
constexpr int kMaxChannels = 128;

namespace {
#ifndef __EMSCRIPTEN__
// The sound libraries speak to the log, not the player's terminal: a machine without a sound
// card starts silently, its reasons kept in the log.
void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Info(std::string("audio: ALSA ") + (function ? function : "?") + ": " + text +
              (err ? std::string(" (") + snd_strerror(err) + ")" : std::string()));
    (void)file;
    (void)line;
}
#endif

void SdlToLog(void*, int category, SDL_LogPriority priority, const char* message) {
    std::string line = "sdl (" + std::to_string(category) + "): " + (message ? message : "");
    if (priority >= SDL_LOG_PRIORITY_ERROR) Log::Warn(line);
    else Log::Info(line);
}
}  // namespace

class MixerBackend : public AudioBackend {
public:
    ~MixerBackend() override {
        // Channels halt before the chunks are freed, since a playing channel still reads its
        // chunk's samples. Chunks that failed to load are null here, which Mix_FreeChunk accepts.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
#ifndef __EMSCRIPTEN__
        snd_lib_error_set_handler(AlsaToLog);
#endif
        SDL_LogSetOutputFunction(SdlToLog, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warn(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
            return false;
        }
        // The sounds are ADPCM, padded to whole blocks: SDL's loader stops at the fact chunk's
        // count of samples only when told, and a loop would otherwise play the padding as a gap.
        SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warn(std::string("audio: the mixer cannot open (") + Mix_GetError() + "); playing silent");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int rate = 0, outputs = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &outputs))
            Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                      " device at " + std::to_string(rate) + " Hz, " + std::to_string(outputs) + " channels, " +
                      std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit");
        channels_ = Mix_AllocateChannels(32);
        owner_.assign(size_t(channels_), 0);
        return true;
    }

    const char* name() const override { return "mixer"; }

    int Play(const AudioClip& clip, float volume, bool loop, bool music) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return 0;
        // Channel -1 asks for any free one. The last argument counts repeats: -1 loops without
        // end, 0 plays once.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 && channels_ < kMaxChannels) {
            // Every channel busy: grow, as a crowd of footsteps can need more.
            channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
            // Growing keeps the owners of channels already sounding; only the added entries start
            // at 0.
            owner_.resize(size_t(channels_), 0);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (ch < 0) {
            if (!warnedFull_) Log::Warn("audio: every mixer channel is busy; a sound was dropped");
            warnedFull_ = true;
            return 0;
        }
        // Counting up before use keeps 0 free to mean that nothing was played.
        int id = ++next_;
        owner_[size_t(ch)] = id;
        voices_[id] = Voice{ch, music, volume};
        Mix_Volume(ch, Level(volume));
        // An effect started during a pause is held at once; SetEffectsPaused(false) later finds it
        // in voices_ and resumes it.
        if (paused_ && !music) Mix_Pause(ch);
        return id;
    }

    void Stop(int voice) override {
        if (int ch = Channel(voice); ch >= 0) Mix_HaltChannel(ch);
        voices_.erase(voice);
    }

    bool IsPlaying(int voice) const override {
        int ch = Channel(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;  // a paused channel still counts as playing
    }

    void SetVolume(int voice, float volume) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        it->second.volume = volume;
        if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, Level(volume));
    }
    float Volume(int voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.f : it->second.volume;
    }

    void SetEffectsPaused(bool paused) override {
        // The audio system calls this every frame, so only a change of state walks the voices.
        if (paused == paused_) return;
        paused_ = paused;
        for (auto& [id, v] : voices_) {
            // A finished effect may still be listed with a channel that music has since taken;
            // without the owner check, pausing that effect would pause the music.
            if (v.music || Channel(id) < 0) continue;
            if (paused) Mix_Pause(v.channel);
            else Mix_Resume(v.channel);
        }
    }

private:
    struct Voice {
        int channel;
        bool music;
        float volume;
    };
    // Adding 0.5 rounds to the nearest mixer step: 0.7 * 128 = 89.6 becomes 90. Only the mixer
    // gets the clamped level; Volume() returns the number as it was given.
    static int Level(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
    // The voice's channel while no later sound has taken it over.
    int Channel(int voice) const {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return -1;
        int ch = it->second.channel;
        return ch < int(owner_.size()) && owner_[size_t(ch)] == voice ? ch : -1;
    }
    Mix_Chunk* Chunk(const AudioClip& clip) {
        // Chunks are shared by path, so many voices can play one loaded file at once.
        if (auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
        if (!c) Log::Error(clip.path + ": " + Mix_GetError());
        chunks_[clip.path] = c;  // a failure is remembered, so it is told once
        return c;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Voice> voices_;
    // Indexed by channel: the id of the last voice started there, kept after its sound ends.
    std::vector<int> owner_;
    int channels_ = 0;
    int next_ = 0;
    bool paused_ = false;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> Audio::MakeMixer() {
    auto m = std::make_unique<MixerBackend>();
    if (!m->Open()) return nullptr;
    return m;
}

}  // namespace kokoro
