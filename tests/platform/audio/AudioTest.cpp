// Sound sources on the silent backend (and the real mixer on SDL's dummy device): how long a
// clip plays in game time, loops, one-shots, the master volume, and bad sound files.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "support/World.h"

namespace kokoro {
namespace {

namespace fs = std::filesystem;

// A scratch assets folder with WAV files of chosen lengths.
class SoundAssets {
public:
    SoundAssets() {
        dir_ = fs::temp_directory_path() / ("kokoro_audio_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "audio");
        SceneLoader::SetAssetsDir(dir_.string());
        AudioClip::ClearCache();
    }
    ~SoundAssets() {
        SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
        AudioClip::ClearCache();
        fs::remove_all(dir_);
    }
    // A mono 16-bit WAV of silence, `seconds` long.
    void Wav(const std::string& name, double seconds, int rate = 8000) {
        uint32_t frames = uint32_t(seconds * rate), bytes = frames * 2;
        std::string b = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) { b.push_back(char(v)), b.push_back(char(v >> 8)); };
        u32(36 + bytes);
        b += "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate * 2)), u16(2), u16(16);
        b += "data";
        u32(bytes);
        b.append(bytes, '\0');
        Raw(name, b);
    }
    // A mono IMA ADPCM WAV of silence: `frames` samples in whole 512-byte blocks of 1017, with
    // the count in a fact chunk when `fact` is set.
    void Adpcm(const std::string& name, uint32_t frames, bool fact = true, uint16_t blockAlign = 512) {
        const uint32_t perBlock = 1 + (blockAlign - 4u) * 2, blocks = (frames + perBlock - 1) / perBlock;
        const uint32_t bytes = blocks * blockAlign;
        std::string b = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) { b.push_back(char(v)), b.push_back(char(v >> 8)); };
        u32((fact ? 52 : 40) + bytes);
        b += "WAVEfmt ";
        u32(20), u16(0x11), u16(1), u32(22050), u32(11100), u16(blockAlign), u16(4), u16(2), u16(uint16_t(perBlock));
        if (fact) b += "fact", u32(4), u32(frames);
        b += "data";
        u32(bytes);
        b.append(bytes, '\0');
        Raw(name, b);
    }
    void Raw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / "audio" / (name + ".wav"), std::ios::binary) << bytes;
    }

private:
    fs::path dir_;
};

// Members are destroyed in reverse order, so the world and its sources go before the sounds folder
// is removed. Time scale and master volume are static and outlive the world, which is why TearDown
// sets both back to 1.
struct AudioFixture : ::testing::Test {
    SoundAssets sounds;
    test::World world;
    void SetUp() override {
        Audio::Open(Audio::Kind::Silent);
        AudioListener::volume = 1;
        RegisterAudioTypes();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        AudioListener::volume = 1;
    }
    AudioSource& Source(const std::string& clip) {
        auto& s = world.Make("Speaker").AddComponent<AudioSource>();
        s.clip = clip;
        return s;
    }
};

// A half-second clip at 60 frames a second: 30 frames of sound.
TEST_F(AudioFixture, ClipPlaysForItsLengthInGameTime) {
    sounds.Wav("Half", 0.5);
    struct Case {
        float timeScale;
        int framesPlaying;  // -1: still playing after 120 frames
    };
    // The clip needs 0.5 s of game time. At scale 1 a frame gives 1/60 s, so it lasts 30 frames;
    // at 0.5 it lasts 60; at 0 no game time passes and the loop stops at its limit of 120.
    for (Case c : {Case{1, 30}, Case{0.5f, 60}, Case{0, -1}}) {
        test::World w;
        auto& s = w.Make("Speaker").AddComponent<AudioSource>();
        s.clip = "Half";
        w.Step();
        Time::SetTimeScale(c.timeScale);
        s.Play();
        EXPECT_EQ(s.clipLength(), 0.5f);
        int frames = 0;
        while (s.isPlaying() && frames < 120) {
            w.Step();
            ++frames;
        }
        EXPECT_EQ(c.framesPlaying < 0 ? 120 : c.framesPlaying, frames) << "time scale " << c.timeScale;
        Time::SetTimeScale(1);
    }
}

TEST_F(AudioFixture, PausedSoundResumesWhereItStood) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    world.Step();
    s.Play();
    // 15 frames before the pause and 14 after make 29 of the clip's 30. The 100 frames at time
    // scale 0 count for nothing, so one more step ends it.
    world.Step(15);
    Time::SetTimeScale(0);
    world.Step(100);
    EXPECT_TRUE(s.isPlaying());
    Time::SetTimeScale(1);
    world.Step(14);
    EXPECT_TRUE(s.isPlaying());
    world.Step(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, MusicPlaysOnWhileTheGameIsPaused) {
    sounds.Wav("Tune", 0.5);
    auto& s = Source("Tune");
    s.music = true;
    world.Step();
    Time::SetTimeScale(0);
    s.Play();
    // Music runs on unscaled time: at time scale 0 the half-second clip still ends on its 30th
    // frame.
    world.Step(29);
    EXPECT_TRUE(s.isPlaying());
    world.Step(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, LoopPlaysUntilStopped) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    s.loop = true;
    world.Step();
    s.Play();
    // 300 frames are 5 s, ten times the clip's length.
    world.Step(300);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, OneShotsSoundBesideTheClipAndStopWithIt) {
    sounds.Wav("Half", 0.5);
    sounds.Wav("Long", 2.0);
    auto& s = Source("Half");
    world.Step();
    s.PlayOneShot("Long");
    EXPECT_TRUE(s.isPlaying());
    world.Step(60);
    s.Play();
    // The one-shot lasts 120 frames and the clip, started at frame 60, ends at 90. At frame 100
    // only the one-shot can keep isPlaying true.
    world.Step(40);  // the clip has ended, the one-shot has not
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheScene) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    s.playOnAwake = true;
    world.Step();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioFixture, SwitchedOffSourceFallsSilentAndCannotStart) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    world.Step();
    s.Play();
    s.gameObject().SetActive(false);
    // Deactivating silences the source by the end of this step. The later Play calls are refused
    // at once, whether the object is inactive or only the component is disabled.
    world.Step();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    s.enabled = false;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, MasterVolumeScalesWhatIsHeard) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    s.loop = true;
    s.volume = 0.5f;
    world.Step();
    s.Play();
    EXPECT_FLOAT_EQ(s.heardVolume(), 0.5f);
    struct Case {
        float master, source, heard;
    };
    // Heard volume is master times source, 0.4 x 0.5 = 0.2, and never exceeds 1: the last row's 2
    // x 2 still gives 1.
    for (Case c : {Case{0.4f, 0.5f, 0.2f}, Case{0, 0.5f, 0}, Case{1, 0.6f, 0.6f}, Case{2, 2, 1}}) {
        AudioListener::volume = c.master;
        s.volume = c.source;
        world.Step();  // applied at the end of the frame, as a slider moved in Update would be
        EXPECT_FLOAT_EQ(s.heardVolume(), c.heard) << c.master << " x " << c.source;
    }
}

TEST_F(AudioFixture, EverySoundOfASceneStopsWithIt) {
    sounds.Wav("Half", 0.5);
    auto& s = Source("Half");
    s.loop = true;
    world.Step();
    s.Play();
    int voice = 0;
    // The backend is the program's; the scene's end must not leave its loop running there.
    AudioBackend& b = Audio::Backend();
    // The source doesn't tell its voice number, so the backend is probed for it; the loop must
    // hold a number from 1 to 9 to be found. Without the ASSERT below, the final check could pass
    // on a voice that never played.
    for (int v = 1; v < 10; ++v)
        if (b.IsPlaying(v)) voice = v;
    ASSERT_NE(voice, 0);
    Engine::Instance().Reset();
    EXPECT_FALSE(b.IsPlaying(voice));
}

TEST_F(AudioFixture, BadSoundFilesAreRefusedWithTheFault) {
    sounds.Raw("Text", "hello, this is not a sound");
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // These 16 bytes pass as a RIFF/WAVE header but stop before any data chunk.
    sounds.Raw("Short", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    struct Case {
        const char* clip;
        const char* fault;
    };
    for (Case c : {Case{"Missing", "not found"}, Case{"Text", "not a WAV"}, Case{"Short", "no data chunk"}}) {
        // Load reports a bad file only by returning null, while ReadFile throws with the reason,
        // so both are tried. ADD_FAILURE is reached only if ReadFile did not throw.
        EXPECT_EQ(AudioClip::Load(c.clip), nullptr) << c.clip;
        try {
            AudioClip::ReadFile(AudioAssetsDir() + "/" + c.clip + ".wav", c.clip);
            ADD_FAILURE() << c.clip;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    auto& s = Source("Text");
    world.Step();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

// ADPCM's length is the fact chunk's count, not the padded last block's; SDL's loader (told to
// heed the count, as the mixer is) decodes the same number of samples.
TEST_F(AudioFixture, AdpcmLengthIsTheFactCountAtBlockEdges) {
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    struct Case {
        uint32_t frames;
        bool fact;
        uint32_t expected;
    };
    for (Case c : {Case{1016, true, 1016}, Case{1017, true, 1017}, Case{1018, true, 1018}, Case{2034, true, 2034},
                   Case{1018, false, 2034}}) {
        const std::string name = "Clip" + std::to_string(c.frames) + (c.fact ? "" : "NoFact");
        sounds.Adpcm(name, c.frames, c.fact);
        const std::string path = AudioAssetsDir() + "/" + name + ".wav";
        auto clip = AudioClip::ReadFile(path, name);
        EXPECT_EQ(clip->sampleRate, 22050) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_EQ(std::lround(double(clip->length) * 22050), long(c.expected)) << name;
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buf, &len), nullptr) << name << ": " << SDL_GetError();
        EXPECT_EQ(len / 2, c.expected) << name;  // decoded to 16-bit mono
        SDL_FreeWAV(buf);
    }
    // A block size SDL refuses (not a multiple of 4) is refused here too, not given a length.
    sounds.Adpcm("Odd", 1000, true, 510);
    EXPECT_THROW(AudioClip::ReadFile(AudioAssetsDir() + "/Odd.wav", "Odd"), std::runtime_error);
}

TEST(GameSounds, EveryCommittedSoundLoadsWithItsLength) {
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    AudioClip::ClearCache();
    struct Case {
        const char* clip;
        float minLength, maxLength;
    };
    const Case cases[] = {
        {"StepTile", 0.1f, 0.5f},
        {"StepWood", 0.1f, 0.5f},
        {"StepStone", 0.1f, 0.5f},
        {"StepGrass", 0.1f, 0.5f},
        {"StepGravel", 0.1f, 0.5f},
        {"StepMat", 0.1f, 0.5f},
        // The kill sound must outlast the second for which the kill holds "Kill" up.
        {"Kill", 1.2f, 3.f},
        {"Dig", 1.f, 4.f},
        {"SchoolDay", 8.f, 16.f},
        {"Click", 0.03f, 0.2f},
        {"Take", 0.2f, 1.f},
        {"WeaponDrop", 0.2f, 1.f},
        {"Lift", 0.2f, 1.f},
        {"BodyDrop", 0.3f, 1.f},  // the thud lands as the body falls, 0.2 s after Q
        {"Bury", 0.5f, 2.f},
        {"Clean", 0.5f, 2.f},
        {"LetterTake", 0.2f, 1.f},
        {"LetterLeave", 0.2f, 1.f},
        {"BikeOn", 0.3f, 1.5f},
        {"BikeOff", 0.2f, 1.f},
        {"BikeRide", 0.5f, 2.f},
        {"NotYet", 0.3f, 1.f},
        {"DayEnd", 1.f, 3.f},
        {"Line", 0.05f, 0.3f},
        {"Yard", 4.f, 12.f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(c.clip);
        ASSERT_NE(clip, nullptr) << c.clip;
        EXPECT_GE(clip->length, c.minLength) << c.clip;
        EXPECT_LE(clip->length, c.maxLength) << c.clip;
    }
}

// The loudest 100 ms (RMS) and the loudest sample of a committed mono sound as SDL's loader
// decodes it (the mixer's way in), in dBFS, at a source volume.
struct Loudness {
    double rms, peak;
};
Loudness LoudnessOf(const std::string& clip, double volume) {
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    const std::string path = std::string(KOKORO_ASSETS_DIR) + "/audio/" + clip + ".wav";
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    std::vector<double> x;
    if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) {
        ADD_FAILURE() << clip << ": " << SDL_GetError();
        return {-200, -200};
    }
    EXPECT_EQ(format.format, AUDIO_S16LSB) << clip;
    EXPECT_EQ(format.channels, 1) << clip;
    for (Uint32 i = 0; i + 1 < len; i += 2) x.push_back(volume * int16_t(uint16_t(buf[i] | buf[i + 1] << 8)) / 32768.0);
    SDL_FreeWAV(buf);
    const size_t win = 2205;  // 100 ms at 22050 Hz
    double acc = 0, best = 0, peak = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        acc += x[i] * x[i];
        if (i >= win) acc -= x[i - win] * x[i - win];
        best = std::max(best, acc);
        peak = std::max(peak, std::fabs(x[i]));
    }
    auto db = [](double a) { return 20 * std::log10(std::max(a, 1e-9)); };
    return {db(std::sqrt(best / double(std::min(win, x.size())))), db(peak)};
}

// Every sound of what she does, at its source's volume on the player, sits beside her
// footsteps: within 6 dB of their loudest 100 ms, and no sample 6 dB above theirs.
TEST(GameSounds, EverySoundOfWhatSheDoesIsAsLoudAsHerFootsteps) {
    std::ifstream in(std::string(KOKORO_ASSETS_DIR) + "/prefabs/Player.json");
    nlohmann::json player = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, double>> sources;  // clip, volume
    double feet = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c["type"] != "AudioSource") continue;
            if (o["name"] == "Feet") feet = c.value("volume", 1.0);
            if (c.contains("clip") && o["name"] == c["clip"]) sources.push_back({c["clip"], c.value("volume", 1.0)});
        }
        for (const auto& k : o.value("children", nlohmann::json::array())) walk(k);
    };
    walk(player.contains("root") ? player["root"] : player);
    ASSERT_GT(feet, 0);
    ASSERT_EQ(sources.size(), 14u);
    double stepsRms = -1e9, stepsPeak = -1e9;
    for (const char* step : {"StepTile", "StepWood", "StepStone", "StepGrass", "StepGravel", "StepMat"}) {
        Loudness l = LoudnessOf(step, feet);
        stepsRms = std::max(stepsRms, l.rms), stepsPeak = std::max(stepsPeak, l.peak);
    }
    // The menus click at the sound volume itself; the cutscene's note plays at 0.5.
    sources.push_back({"Click", 1.0});
    sources.push_back({"Line", 0.5});
    for (const auto& [clip, volume] : sources) {
        Loudness l = LoudnessOf(clip, volume);
        EXPECT_GT(l.rms, stepsRms - 6 - 3) << clip;  // the loudest step is 3 dB above the others
        EXPECT_LT(l.rms, stepsRms + 3) << clip;
        EXPECT_LT(l.peak, stepsPeak + 6) << clip;
    }
}

// The real mixer on SDL's dummy driver (ctest sets SDL_AUDIODRIVER=dummy): it opens, plays in
// real time and stops.
TEST(MixerBackend, PlaysAndStopsOnTheDummyDevice) {
    // This must come before Audio::Open, since SDL reads the variable when it opens the device. A
    // driver already chosen in the environment is kept.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    ASSERT_TRUE(Audio::Open(Audio::Kind::Mixer));
    EXPECT_STREQ(Audio::BackendName(), "mixer");
    auto clip = AudioClip::Load("SchoolDay");
    ASSERT_NE(clip, nullptr);
    AudioBackend& b = Audio::Backend();
    // The last argument marks the voice as music, which is why SetEffectsPaused leaves it playing.
    // The clip is at least 8 s long, so it can't run out in real time between these checks.
    int v = b.Play(*clip, 0.5f, false, true);
    ASSERT_GT(v, 0);
    EXPECT_TRUE(b.IsPlaying(v));
    b.SetEffectsPaused(true);  // music plays on
    EXPECT_TRUE(b.IsPlaying(v));
    b.Stop(v);
    EXPECT_FALSE(b.IsPlaying(v));
    // The backend is shared by the whole program, so the silent one is put back for tests that
    // follow.
    Audio::Open(Audio::Kind::Silent);
}

}  // namespace
}  // namespace kokoro
