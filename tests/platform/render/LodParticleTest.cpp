// Level-of-detail culling and particle bursts.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/LODGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"

namespace kokoro {
namespace {

class LodTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Screen::SetHeadlessSize(1280, 720);
        QualitySettings::SetLodBias(1);
        scene_ = std::make_unique<Scene>("T");
        cam_ = &test::AddCamera(*scene_, {0, 0, 0}, {0, 0, 1});
        cam_->fieldOfView = 60;
    }
    void TearDown() override {
        QualitySettings::SetLodBias(1);
        Engine::Instance().Reset();
    }
    // A 1-unit crate with one LOD level at the scenery's 7 %, `distance` ahead of the camera.
    LODGroup& Crate(float distance, MeshRenderer** out = nullptr) {
        auto& r = test::Prim(*scene_, "Crate", "box", {0, 0, distance}, Vector3::one(), Color::white());
        auto& g = r.gameObject().AddComponent<LODGroup>();
        g.SetLODs({LOD(0.07f, {&r})});
        g.size = 1;
        if (out) *out = &r;
        return g;
    }
    std::unique_ptr<Scene> scene_;
    Camera* cam_ = nullptr;
};

TEST_F(LodTest, CullsBelowTheTransitionHeight) {
    // A 1-unit object fills 7 % of a 60° view at 1 / (2 · tan 30° · 0.07) ≈ 12.37 units.
    const float edge = 1.f / (2.f * std::tan(30 * kDeg2Rad) * 0.07f);
    struct Case {
        float distance, bias;
        int level;
    } cases[] = {
        {5, 1, 0},
        {edge - 0.05f, 1, 0},
        {edge + 0.05f, 1, -1},
        {40, 1, -1},
        {edge + 0.05f, 2, 0},  // a higher bias keeps detail longer
        {edge - 0.05f, 0.5f, -1},
    };
    for (const Case& c : cases) {
        QualitySettings::SetLodBias(c.bias);
        LODGroup& g = Crate(c.distance);
        EXPECT_EQ(g.SelectLevel(*cam_), c.level) << "at " << c.distance << " with bias " << c.bias;
    }
}

TEST_F(LodTest, LevelsPickTheirRenderersAndTheFrameHonoursThem) {
    auto& near = test::Prim(*scene_, "Near", "capsule", {0, 0, 8}, Vector3::one(), Color::white());
    auto& far = test::Prim(*scene_, "Far", "box", {0, 0, 8}, Vector3::one(), Color::white());
    auto& g = near.gameObject().AddComponent<LODGroup>();
    g.SetLODs({LOD(0.3f, {&near}), LOD(0.05f, {&far})});
    g.size = 2;
    FramePacket f;
    struct Case {
        float z;
        int level, drawn, culled;
    } cases[] = {{2, 0, 1, 1}, {8, 1, 1, 1}, {40, -1, 0, 2}};
    for (const Case& c : cases) {
        near.transform().localPosition = far.transform().localPosition = {0, 0, c.z};
        EXPECT_EQ(g.SelectLevel(*cam_), c.level) << c.z;
        RenderSystem::BuildFrame(*scene_, 1280, 720, f);
        EXPECT_EQ(f.passes[0].drawn, c.drawn) << c.z;
        EXPECT_EQ(f.passes[0].culledByLod, c.culled) << c.z;
    }
    // A disabled group no longer decides: everything of it draws.
    g.enabled = false;
    RenderSystem::BuildFrame(*scene_, 1280, 720, f);
    EXPECT_EQ(f.passes[0].drawn, 2);
}

TEST_F(LodTest, SizeFromBoundsWhenNotSet) {
    auto& r = test::Prim(*scene_, "Tower", "box", {0, 0, 20}, {1, 6, 1}, Color::white());
    auto& g = r.gameObject().AddComponent<LODGroup>();
    g.SetLODs({LOD(0.07f, {&r})});
    // Six units tall at 20 units: about 26 % of the screen's height.
    const float h = 6.f / (2 * 20 * std::tan(30 * kDeg2Rad));
    EXPECT_NEAR(g.ScreenRelativeHeight(*cam_), h, 1e-3f);
    // Taken as a fixed size it is in the object's own units (its scale is 6 tall), same height.
    g.RecalculateBounds();
    EXPECT_NEAR(g.size, 1, 1e-4f);
    EXPECT_NEAR(g.ScreenRelativeHeight(*cam_), h, 1e-3f);
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Instance().Reset(); }
    void TearDown() override { Engine::Instance().Reset(); }
};

TEST_F(ParticleTest, BurstLivesItsLifetimeOnGameTime) {
    auto s = std::make_unique<Scene>("T");
    auto& go = s->CreateGameObject("Effect");
    go.transform().localPosition = {0, 1, 0};
    auto& p = go.AddComponent<ParticleSystem>();
    p.burstCount = 20;
    p.startLifetime = 0.5f;
    Engine::Instance().SetScene(std::move(s));
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 20);
    Vector3 start = p.particles()[0].position;
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_NE(p.particles()[0].position, start);
    // Lifetimes run 75..100 % of the start lifetime: gone within half a second.
    int frames = 0;
    while (p.isPlaying() && frames < 100) {
        Engine::Instance().Frame(1.0 / 60);
        ++frames;
    }
    EXPECT_FALSE(p.isPlaying());
    EXPECT_GE(frames, int(0.5f * 0.75f * 60) - 2);
    EXPECT_LE(frames, 31);
    // Specks fall: gravity wins over the throw by the end.
    p.Play();
    float y0 = 0;
    for (auto& q : p.particles()) y0 += q.velocity.y;
    for (int i = 0; i < 20; ++i) Engine::Instance().Frame(1.0 / 60);
    float y1 = 0;
    for (auto& q : p.particles()) y1 += q.velocity.y;
    EXPECT_LT(y1, y0);
}

TEST_F(ParticleTest, StandsStillAtTimeScaleZeroAndLeavesGameRandomAlone) {
    auto s = std::make_unique<Scene>("T");
    auto& p = s->CreateGameObject("Effect").AddComponent<ParticleSystem>();
    Engine::Instance().SetScene(std::move(s));
    // A burst must not move the game's random sequence: replays depend on it.
    Random::InitState(7);
    float expected = Random::value();
    Random::InitState(7);
    p.Play();
    EXPECT_EQ(Random::value(), expected);
    Vector3 at = p.particles()[3].position;
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(p.particles()[3].position, at);
    Time::SetTimeScale(1);
}

// A burst allocates all its specks at once, so a scene may ask for no more than the stated count.
TEST_F(ParticleTest, BurstCountBeyondItsRangeIsRefusedAtLoad) {
    RegisterRenderTypes();
    auto load = [](int count) {
        std::string text = R"({"objects": [{"name": "Dust", "components": [{"type": "ParticleSystem", "burstCount": )" +
                           std::to_string(count) + "}]}]}";
        try {
            SceneLoader::LoadFromString(text, "t.json", "T");
        } catch (const SceneLoadError& e) {
            return std::string(e.what());
        }
        return std::string("(loaded)");
    };
    EXPECT_EQ(load(ParticleSystem::kMaxBurstCount), "(loaded)");
    EXPECT_EQ(load(ParticleSystem::kMaxBurstCount + 1),
              "t.json: Dust: ParticleSystem.burstCount: 1001 is outside the range 0 to 1000");
    EXPECT_EQ(load(2000000000), "t.json: Dust: ParticleSystem.burstCount: 2e+09 is outside the range 0 to 1000");
}

}  // namespace
}  // namespace kokoro
