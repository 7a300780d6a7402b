// Camera projection, the main camera and which layers a camera draws.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace kokoro {
namespace {

// Checks a camera in two ways: by projecting world points and comparing pixels, and by having
// RenderSystem::BuildFrame turn a small scene into a FramePacket whose passes, batches and labels
// are then counted. No window is needed, since the tests read the packet and not a picture. Each
// test fills scene_ itself and normally keeps it; the one about the main camera moves it into the
// Engine, after which scene_ is empty and CameraAt can't be called. The Engine is reset before and
// after each test so that no scene carries over.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        // Set again for each test, because one below switches to 800 × 480 and the expected pixels
        // depend on the size.
        Screen::SetHeadlessSize(1280, 720);
        scene_ = std::make_unique<Scene>("T");
    }
    void TearDown() override { Engine::Instance().Reset(); }
    // Each camera gets the main tag, so a test wanting an untagged one must change it afterwards.
    // The 60 degree view is what the projection cases are worked out from.
    Camera& CameraAt(Vector3 pos, Vector3 euler) {
        auto& go = scene_->CreateGameObject("Cam");
        go.tag = "MainCamera";
        go.transform().SetPosition(pos);
        go.transform().SetEulerAngles(euler);
        auto& c = go.AddComponent<Camera>();
        c.fieldOfView = 60;
        return c;
    }
    std::unique_ptr<Scene> scene_;
};

TEST_F(CameraTest, WorldToScreenPoint) {
    Camera& cam = CameraAt({0, 0, 0}, {0, 0, 0});
    // At depth 10 the view reaches 10 · 0.577 = 5.77 up and, times the aspect of 1.78, 10.26
    // sideways.
    const float t = std::tan(30 * kDeg2Rad);  // half the vertical field of view
    const float aspect = 1280.f / 720.f;
    // Screen points are in pixels with y growing upwards, and z is the depth along the view. Half
    // way left and down is 640 - 320 = 320 and 360 - 180 = 180.
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead is the centre", {0, 0, 10}, {640, 360, 10}},
        {"the top edge of the view", {0, 10 * t, 10}, {640, 720, 10}},
        {"the right edge of the view", {10 * t * aspect, 0, 10}, {1280, 360, 10}},
        {"half way to the left and down", {-5 * t * aspect, -5 * t, 10}, {320, 180, 10}},
        // Behind: the plain division mirrors through the centre, and z is negative.
        {"behind and to the right comes out left", {10 * t * aspect * 0.5f, 0, -10}, {320, 360, -10}},
        {"behind and up comes out down", {0, 5 * t, -10}, {640, 180, -10}},
    };
    for (const Case& c : cases) {
        Vector3 p = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(p.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(p.z, c.screen.z, 1e-3f) << c.what;
    }
}

TEST_F(CameraTest, ProjectionFollowsTheCameraAndTheScreen) {
    // Yaw 90 looks along +X: a point ahead on +X is the centre, +Z is to the left.
    Camera& cam = CameraAt({1, 2, 3}, {0, 90, 0});
    Vector3 ahead = cam.WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 640, 0.05f);
    EXPECT_NEAR(ahead.y, 360, 0.05f);
    // Two units to the left at depth 10, where half the width is 10.26 units, lands near 640 - 125
    // = 515.
    EXPECT_LT(cam.WorldToScreenPoint({11, 2, 5}).x, 640);
    // A new screen size is used at once (the settings change resolution while playing).
    Screen::SetResolution(800, 480, true);
    Vector3 p = cam.WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(p.x, 400, 0.05f);
    EXPECT_NEAR(p.y, 240, 0.05f);
    EXPECT_EQ(Screen::width(), 800);
    // A zero width must leave the earlier size in place.
    Screen::SetResolution(0, 480, true);  // refused
    EXPECT_EQ(Screen::width(), 800);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    Camera& other = CameraAt({0, 0, 0}, {});
    // Created first and enabled, so only its tag can keep it from being chosen.
    other.gameObject().tag = "Untagged";
    Camera& first = CameraAt({0, 0, 0}, {});
    Camera& second = CameraAt({0, 0, 0}, {});
    // Camera::main() looks at the Engine's scene. The camera references stay good because the
    // Scene object itself only changes owner.
    Engine::Instance().SetScene(std::move(scene_));
    EXPECT_EQ(Camera::main(), &first);
    first.enabled = false;
    EXPECT_EQ(Camera::main(), &second);
    // An inactive object rules its camera out just as a disabled component does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
    scene_->SetLayers({"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Student"});
    int player = scene_->NameToLayer("Player");
    int student = scene_->NameToLayer("Student");
    Camera& cam = CameraAt({0, 1, -5}, {});
    auto& a = test::Prim(*scene_, "Player", "capsule", {0, 1, 0}, Vector3::one(), Color::white());
    a.gameObject().layer = player;
    auto& b = test::Prim(*scene_, "Student", "capsule", {1, 1, 0}, Vector3::one(), Color::white());
    b.gameObject().layer = student;
    test::Prim(*scene_, "Floor", "box", {0, 0, 0}, {10, 0.1f, 10}, Color::white());

    struct Case {
        int mask;
        int drawn;
    } cases[] = {
        {-1, 3},           // everything
        {1 << player, 1},  // the game-over view: the player alone
        {(1 << player) | (1 << student), 2},
        {0, 0},
    };
    // One packet serves all the cases, so BuildFrame must start its passes and counts afresh each
    // time.
    FramePacket f;
    for (const Case& c : cases) {
        cam.cullingMask = c.mask;
        RenderSystem::BuildFrame(*scene_, 1280, 720, f);
        ASSERT_EQ(f.passes.size(), 1u);
        EXPECT_EQ(f.passes[0].drawn, c.drawn) << "mask " << c.mask;
    }
    // The last case left the mask at 0, so even the player's layer is off.
    EXPECT_TRUE(cam.DrawsLayer(player) == false);
    EXPECT_FALSE(cam.DrawsLayer(-1));
    EXPECT_FALSE(cam.DrawsLayer(32));
}

TEST_F(CameraTest, RenderersOffAndCamerasInDepthOrder) {
    Camera& main = CameraAt({0, 1, -5}, {});
    main.depth = 1;
    Camera& under = CameraAt({0, 1, -5}, {});
    under.depth = -1;
    // Marks this camera's pass, to tell it from the other one in the packet.
    under.clearFlags = CameraClearFlags::SolidColor;
    auto& r = test::Prim(*scene_, "Prompt", "quad", {0, 1, 0}, Vector3::one(), Color::white());
    FramePacket f;
    RenderSystem::BuildFrame(*scene_, 1280, 720, f);
    ASSERT_EQ(f.passes.size(), 2u);
    // Lowest depth comes first: the camera at -1 takes pass 0 although it was created second, and
    // the main one at 1 takes pass 1.
    EXPECT_EQ(f.passes[0].clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(f.passes[1].drawn, 1);
    r.enabled = false;
    RenderSystem::BuildFrame(*scene_, 1280, 720, f);
    EXPECT_EQ(f.passes[1].drawn, 0);
    // A renderer behind the camera is not drawn, but still casts into the shadow map.
    r.enabled = true;
    // Three units behind the camera, which stands at z = -5 looking along +Z.
    r.transform().localPosition = {0, 1, -8};
    test::AddSun(*scene_);
    RenderSystem::BuildFrame(*scene_, 1280, 720, f);
    EXPECT_EQ(f.passes[1].drawn, 0);
    EXPECT_EQ(f.passes[1].culledByFrustum, 1);
    ASSERT_EQ(f.passes[1].batches.size(), 1u);
    // A caster is in one of the two lists, depending on whether it counts as settled, so only the
    // sum matters here.
    EXPECT_EQ(f.passes[1].batches[0].casters.size() + f.passes[1].batches[0].settledCasters.size(), 1u);
}

// A faded renderer is drawn see-through, after the opaque ones, and still throws its shadow.
TEST_F(CameraTest, FadedRenderersGoToTheSeeThroughList) {
    CameraAt({0, 1, -5}, {});
    test::AddSun(*scene_);
    auto& r = test::Prim(*scene_, "Student", "capsule", {0, 1, 0}, Vector3::one(), Color{1, 1, 1, 0.8f});
    // The drawn alpha is the colour's 0.8 times the fade: 0.3 gives 0.24. The fade alone picks the
    // list, so a fade of 1 stays opaque despite the 0.8, and a fade of 0 is still listed and
    // counted as drawn.
    struct Case {
        float fade;
        size_t visible, faded;
        float alpha;
    } cases[] = {{1, 1, 0, 0.8f}, {0.999f, 0, 1, 0.7992f}, {0.3f, 0, 1, 0.24f}, {0, 0, 1, 0}};
    FramePacket f;
    for (const Case& c : cases) {
        r.fadeAlpha = c.fade;
        RenderSystem::BuildFrame(*scene_, 1280, 720, f);
        size_t visible = 0, faded = 0, casters = 0;
        // No real alpha is negative, so an instance missing from both lists fails the comparison
        // below.
        float alpha = -1;
        for (const MeshBatch& b : f.passes[0].batches) {
            visible += b.visible.size();
            faded += b.faded.size();
            casters += b.casters.size() + b.settledCasters.size();
            for (const MeshInstance& m : b.visible) alpha = m.color[3];
            for (const MeshInstance& m : b.faded) alpha = m.color[3];
        }
        EXPECT_EQ(visible, c.visible) << "fade " << c.fade;
        EXPECT_EQ(faded, c.faded) << "fade " << c.fade;
        EXPECT_NEAR(alpha, c.alpha, 1e-5f) << "fade " << c.fade;
        EXPECT_EQ(casters, 1u) << "fade " << c.fade;
        EXPECT_EQ(f.passes[0].drawn, 1) << "fade " << c.fade;
    }
}

// A prompt the camera backs into fades out instead of filling the picture: whole at and beyond
// kLabelWhole, thinner on the way in, gone by kLabelGone.
TEST_F(CameraTest, APromptNearTheLensFadesOut) {
    CameraAt({0, 2, 0}, {});
    auto& go = scene_->CreateGameObject("Prompt");
    auto& label = go.AddComponent<PromptLabel>();
    // Below 1, so the test can tell a scaled disc from one given the letter's alpha: half way in,
    // the disc must be at 0.35.
    label.background.a = 0.7f;
    const float gone = RenderSystem::kLabelGone, whole = RenderSystem::kLabelWhole;
    // Between the two limits alpha is (distance - gone) / (whole - gone), which makes 0.5 at the
    // midpoint. The cases 0.01 either side of a limit pin down where the fade starts and ends.
    struct Case {
        float distance;
        bool drawn;
        float alpha;  // of the letter; the disc keeps its share of it
    } cases[] = {
        {whole + 1.f, true, 1.f},
        {whole + 0.01f, true, 1.f},
        {whole - 0.01f, true, 1.f - 0.01f / (whole - gone)},
        {(gone + whole) / 2, true, 0.5f},
        {gone + 0.01f, true, 0.01f / (whole - gone)},
        {gone - 0.01f, false, 0.f},
        {0.3f, false, 0.f},
    };
    FramePacket f;
    for (const Case& c : cases) {
        go.transform().SetPosition({0, 2, c.distance});
        RenderSystem::BuildFrame(*scene_, 1280, 720, f);
        ASSERT_EQ(f.passes.size(), 1u);
        ASSERT_EQ(f.passes[0].labels.size(), c.drawn ? 1u : 0u) << "at " << c.distance;
        // A label that is gone is left out of the list altogether, so there is no first entry to
        // read.
        if (!c.drawn) continue;
        EXPECT_NEAR(f.passes[0].labels[0].color[3], c.alpha, 1e-3f) << "at " << c.distance;
        EXPECT_NEAR(f.passes[0].labels[0].background[3], 0.7f * c.alpha, 1e-3f) << "at " << c.distance;
    }
}

}  // namespace
}  // namespace kokoro
