// Assets that scenes name: controllers, clips and sounds resolve when the scene loads, each read
// once and shared; a misspelt one refuses the file with one line naming file, object, field and
// the name that is not found.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimClip.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"

using namespace kokoro;
namespace fs = std::filesystem;

namespace {

// A scratch assets folder: a controller "Walker" playing the clip "Walk", a sound "Beep", a
// controller "Broken" that misspells its clip, a sound that is not a WAV and a prefab that
// misspells its sound.
class AssetTest : public ::testing::Test {
protected:
    // Builds the folder afresh for each test. The files go in before SetAssetsDir points the
    // loader at them, and the folders are made first because an output stream creates a file but
    // not its parent folder.
    void SetUp() override {
        RegisterAnimTypes();
        RegisterAudioTypes();
        // The process id and the test's name are both part of the path, so test processes running
        // side by side do not write into or delete each other's folder.
        dir_ = fs::temp_directory_path() / ("kokoro_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* sub : {"anim/clips", "audio", "prefabs"}) fs::create_directories(dir_ / sub);
        Write("anim/clips/Walk.json", R"({"length": 1, "keys": [{"t": 0, "pose": {"Head": [0, 10, 0]}}]})");
        Write("anim/Walker.json", R"({"layers": [{"name": "Base", "default": "Walk",
                                      "states": {"Walk": {"clip": "Walk"}}}]})");
        Write("anim/Broken.json", R"({"layers": [{"name": "Base", "default": "Walk",
                                      "states": {"Walk": {"clip": "Wakl"}}}]})");
        Write("audio/Beep.wav", Wav(0.25));
        Write("audio/Junk.wav", "not a sound at all");
        Write("prefabs/Noisy.json", R"({"name": "Noisy", "components": [{"type": "AudioSource", "clip": "Bepe"}]})");
        SceneLoader::SetAssetsDir(dir_.string());
    }
    // The loader is pointed back at the normal assets before the scratch folder goes, so it is
    // never left set to a deleted path.
    void TearDown() override {
        SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
        fs::remove_all(dir_);
    }
    // Binary mode keeps the bytes of a WAV as they are. The stream is a temporary, so the file is
    // flushed and closed by the end of the statement and can be read straight after.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel, std::ios::binary) << text; }
    // Makes a silent mono WAV with 16-bit samples, a 44-byte header followed by the data. For 0.25
    // seconds at 8000 samples a second that is 2000 samples, so 4000 bytes of data.
    static std::string Wav(double seconds) {
        const uint32_t rate = 8000, bytes = uint32_t(seconds * rate) * 2;
        std::string b = "RIFF";
        // WAV numbers are little-endian. Shifting out the low byte first gives that order whatever
        // the machine's own is.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) { b.push_back(char(v)), b.push_back(char(v >> 8)); };
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data chunk's header make 36, so a quarter second gives 4036.
        u32(36 + bytes);
        b += "WAVEfmt ";
        // In order: format chunk length, PCM, one channel, sample rate, bytes per second (16000),
        // bytes per sample frame, bits per sample.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        b += "data";
        u32(bytes);
        b.append(bytes, '\0');
        return b;
    }
    // Turns both outcomes into text, so that a table can compare a refusal word for word and a
    // success as "(loaded)". An exception of another type is not caught and fails the test.
    std::string Error(const std::string& text) {
        try {
            SceneLoader::LoadFromString(text, "t.json", "T");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    std::string Dir() const { return dir_.string(); }
    fs::path dir_;
};

TEST_F(AssetTest, AGoodSceneReadsEachAssetOnceAndEveryObjectSharesIt) {
    AssetCache& cache = AssetCache::Instance();
    // The cache outlives a single test, so its counts are noted here and the checks below look at
    // the difference made by this one load.
    int controllers = cache.reads(typeid(AnimController)), clips = cache.reads(typeid(AnimClip)),
        sounds = cache.reads(typeid(AudioClip));
    const char* character = R"({"components": [
        {"type": "Animator", "controller": "Walker"},
        {"type": "Animation", "clips": ["Walk"], "clip": "Walk"},
        {"type": "AudioSource", "clip": "Beep"}]})";
    std::string text = R"({"objects": [)";
    for (const char* name : {"A", "B", "C"}) {
        nlohmann::json o = nlohmann::json::parse(character);
        o["name"] = name;
        // Objects are joined by commas, with none after "C": a trailing comma is not valid JSON.
        text += o.dump() + (std::string(name) == "C" ? "" : ",");
    }
    text += "]}";
    auto scene = SceneLoader::LoadFromString(text, "t.json", "T");

    EXPECT_EQ(cache.reads(typeid(AnimController)) - controllers, 1);
    // "Walk" is asked for by the controller's state, by the clips list and by the clip field, on
    // three objects, and still costs one read.
    EXPECT_EQ(cache.reads(typeid(AnimClip)) - clips, 1);  // the controller's clip and the legacy one
    EXPECT_EQ(cache.reads(typeid(AudioClip)) - sounds, 1);
    GameObject* a = scene->Find("A");
    GameObject* c = scene->Find("C");
    ASSERT_TRUE(a && c);
    // Resolved at load, before anything plays: the sound's length is known even with no device.
    auto beep = a->GetComponent<AudioSource>()->clip.get();
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep, c->GetComponent<AudioSource>()->clip.get());
    EXPECT_NEAR(beep->length, 0.25, 1e-6);
    auto walker = a->GetComponent<Animator>()->controller.get();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker, c->GetComponent<Animator>()->controller.get());
    // The same pointer from both sides shows that the controller and the Animation component share
    // one clip, not two equal copies.
    EXPECT_EQ(walker->layers[0].states[0].motions[0].clip, a->GetComponent<Animation>()->clips[0].get());
    // Dumps keep showing the names.
    EXPECT_EQ(Registry::Instance().Dump(*a->GetComponent<Animator>())["controller"], "Walker");
    EXPECT_EQ(Registry::Instance().Dump(*a->GetComponent<Animation>())["clips"], nlohmann::json::array({"Walk"}));
    EXPECT_EQ(Registry::Instance().Dump(*a->GetComponent<AudioSource>())["clip"], "Beep");
}

TEST_F(AssetTest, AMisspeltControllerClipOrSoundRefusesTheFileNamingWhereAndWhat) {
    std::string d = Dir();
    struct Case {
        std::string components;
        std::string error;
    };
    const Case cases[] = {
        {R"({"type": "Animator", "controller": "Walkr"})",
         "t.json: A: Animator.controller: no animation controller 'Walkr' (" + d + "/anim/Walkr.json)"},
        {R"({"type": "Animation", "clips": ["Walk", "Wlak"]})",
         "t.json: A: Animation.clips[1]: no animation clip 'Wlak' (" + d + "/anim/clips/Wlak.json)"},
        {R"({"type": "Animation", "clips": ["Walk"], "clip": "Wlak"})",
         "t.json: A: Animation.clip: no animation clip 'Wlak' (" + d + "/anim/clips/Wlak.json)"},
        {R"({"type": "AudioSource", "clip": "Bepe"})",
         "t.json: A: AudioSource.clip: no sound 'Bepe' (" + d + "/audio/Bepe.wav)"},
        {R"({"type": "AudioSource", "clip": "Junk"})",
         "t.json: A: AudioSource.clip: sound 'Junk' (" + d + "/audio/Junk.wav): not a WAV file"},
        {R"({"type": "AudioSource", "clip": 3})",
         "t.json: A: AudioSource.clip: expected an asset name, found a number"},
        // A controller whose state misspells its clip: the controller is refused, naming the clip.
        {R"({"type": "Animator", "controller": "Broken"})",
         "t.json: A: Animator.controller: animation controller 'Broken' (" + d +
             "/anim/Broken.json): layers[0].states.Walk: no animation clip 'Wakl' (" + d + "/anim/clips/Wakl.json)"},
    };
    for (const Case& c : cases) {
        std::string scene = R"({"objects": [{"name": "A", "components": [)" + c.components + "]}]}";
        // Each scene is loaded twice because a failed asset may be answered from the cache the
        // second time. The wording must not change, or the message would depend on what was loaded
        // before.
        EXPECT_EQ(Error(scene), c.error);
        EXPECT_EQ(Error(scene), c.error) << "the second time, from the cache";
    }
    // In a prefab, the prefab's file is named.
    EXPECT_EQ(Error(R"({"objects": [{"prefab": "Noisy", "name": "Radio"}]})"),
              d + "/prefabs/Noisy.json: Radio: AudioSource.clip: no sound 'Bepe' (" + d + "/audio/Bepe.wav)");
    // An empty name is no asset, as before.
    EXPECT_EQ(Error(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": ""}]}]})"),
              "(loaded)");
}

TEST_F(AssetTest, AnAssetNamedInCodeIsReadOnFirstUseAndAFaultIsLoggedOnce) {
    // This source belongs to no scene, so no loader has resolved its clip: the first get() has to
    // do it from the name.
    AudioSource probe;
    probe.clip = "Beep";
    ASSERT_NE(probe.clip.get(), nullptr);
    EXPECT_EQ(probe.clip.get(), AudioClip::Load("Beep"));
    size_t before = Log::dumpLines().size();
    Asset<AudioClip> missing = "Nothing";
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(missing.get(), nullptr);
    // Two failed lookups add one line, not two. This is an ASSERT so that the check below looks at
    // a line that was really added.
    ASSERT_EQ(Log::dumpLines().size(), before + 1);
    EXPECT_EQ(Log::dumpLines().back(), "error: no sound 'Nothing' (" + Dir() + "/audio/Nothing.wav)");
}

}  // namespace
