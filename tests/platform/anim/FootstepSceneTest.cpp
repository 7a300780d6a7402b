// A scene file end to end: the player's walk cycle fires its footsteps, and the scene's event
// binding turns each into a step sound on her feet.
#include <gtest/gtest.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"

namespace kokoro {
namespace {

TEST(FootstepScene, WalkingPlayerSoundsHerSteps) {
    Engine::Instance().Reset();
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    Audio::Open(Audio::Kind::Silent);
    RegisterAnimTypes();
    RegisterAudioTypes();
    Engine::Instance().SetScene(SceneLoader::Load(KOKORO_TESTS_DIR "/platform/anim/scenes/Footsteps.json"));
    Scene& scene = *Engine::Instance().activeScene();
    auto* feet = scene.Find("Player/Feet")->GetComponent<AudioSource>();
    auto* anim = scene.Find("Player")->GetComponent<Animator>();
    ASSERT_NE(scene.Find("Player/Hips/Spine/Head"), nullptr);  // the rig was built at load

    // Count the steps that start a sound over two seconds of walking (two steps a second).
    int steps = 0;
    bool was = false;
    for (int f = 0; f < 120; ++f) {
        Engine::Instance().Frame(1.0 / 60);
        if (f == 30) {
            ASSERT_EQ(anim->GetCurrentStateName(), "Walk");
        }
        bool now = feet->isPlaying();
        if (now && !was) ++steps;
        was = now;
    }
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 5);
    // Standing still: no more steps once the walk has faded out.
    anim->SetBool("Move", false);
    Engine::Instance().Frame(1.0 / 60);
    for (int f = 0; f < 30; ++f) Engine::Instance().Frame(1.0 / 60);
    for (int f = 0; f < 120; ++f) {
        Engine::Instance().Frame(1.0 / 60);
        EXPECT_FALSE(feet->isPlaying()) << f;
    }
    Engine::Instance().Reset();
}

}  // namespace
}  // namespace kokoro
