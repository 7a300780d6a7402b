// The quality chosen for the machine's GL, and what the cheaper quality of a CPU rasterizer
// changes in the frame: casters split into settled and moved, the sun's view that moves only in
// steps, and a kept shadow map drawn again when the sun or a settled caster moves.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/anim/HumanoidRig.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/LODGroup.h"
#include "platform/render/LowDetailMeshes.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TestWindow.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/sdl/Window.h"

namespace kokoro {
namespace {

TEST(RenderQuality, ChosenByTheRenderersNameWithThePlayersShadowMapKept) {
    struct Case {
        const char* gpu;
        int playerShadowMap;
        bool software;
        int shadowMap;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits) (OpenGL 4.5 (Core Profile) Mesa 22.3.6)", 0, true, 1024},
        {"softpipe (OpenGL 3.3 (Core Profile) Mesa 22.3.6)", 0, true, 1024},
        {"Google SwiftShader (OpenGL 4.5)", 0, true, 1024},
        {"AMD Radeon RX 6600 (OpenGL 4.6)", 0, false, 2048},
        {"Mesa Intel(R) UHD Graphics 620 (OpenGL 4.6)", 0, false, 2048},
        {"", 0, false, 2048},
        // What the player's settings asked for stays, within what the map can be.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2048, true, 2048},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 256, true, 256},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 255, true, 256},
        {"AMD Radeon RX 6600 (OpenGL 4.6)", 512, false, 512},
        {"AMD Radeon RX 6600 (OpenGL 4.6)", 2049, false, 2048},
    };
    for (const Case& c : cases) {
        RenderQuality q = RenderQuality::For(c.gpu, c.playerShadowMap);
        SCOPED_TRACE(std::string(c.gpu) + " / " + std::to_string(c.playerShadowMap));
        EXPECT_EQ(q.software, c.software);
        EXPECT_EQ(q.shadowMapSize, c.shadowMap);
        // A real GPU keeps the full look; the CPU gets every cheaper way to it.
        EXPECT_EQ(q.samples, c.software ? 0 : 4);
        EXPECT_EQ(q.shadowTaps, c.software ? 1 : 9);
        EXPECT_EQ(q.vertexLighting, c.software);
        EXPECT_EQ(q.frontToBack, c.software);
        EXPECT_EQ(q.settledShadowCache, c.software);
        EXPECT_EQ(q.unseenShadowsSkipped, c.software);
        EXPECT_EQ(q.singleTexelShadows, c.software);
        EXPECT_EQ(q.skyWhereItShows, c.software);
        EXPECT_EQ(q.coarsePeopleBelowPixels, c.software ? kCoarsePeopleBelowPixels : 0.f);
    }
}

class SoftwareFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        scene_ = test::LitRoom();
        sun_ = scene_->Find("Sun")->GetComponent<Light>();
        sun_->shadows = true;
        sun_->shadowStrength = 1;
        sun_->transform().SetEulerAngles({90, 0, 0});  // straight down: the sun's view is the world's x and z
        cam_ = scene_->Find("Main Camera")->GetComponent<Camera>();
        cam_->transform().SetPosition({0, 4, 0});
        frame_.quality = RenderQuality::For("llvmpipe");
    }
    const CameraPass& Build() {
        RenderSystem::BuildFrame(*scene_, 1280, 720, frame_);
        return frame_.passes[0];
    }
    std::unique_ptr<Scene> scene_;
    Light* sun_ = nullptr;
    Camera* cam_ = nullptr;
    FramePacket frame_;
};

size_t Count(const CameraPass& p, bool settled) {
    size_t n = 0;
    for (const MeshBatch& b : p.batches) n += settled ? b.settledCasters.size() : b.casters.size();
    return n;
}

TEST_F(SoftwareFrameTest, ACasterIsSettledOnceItStoodStillForAFrame) {
    MeshRenderer& box = test::Prim(*scene_, "Crate", "box", {2, 0.5f, 1}, Vector3::one(), Color::white());
    size_t all = Count(Build(), false);
    EXPECT_EQ(Count(frame_.passes[0], true), 0u) << "nothing has stood anywhere before the first frame";
    EXPECT_EQ(Count(Build(), true), all);
    EXPECT_EQ(Count(frame_.passes[0], false), 0u);
    // A millimetre is a move: the crate casts from the moved list for that frame only.
    box.transform().localPosition = {2.001f, 0.5f, 1};
    EXPECT_EQ(Count(Build(), false), 1u);
    EXPECT_EQ(Count(frame_.passes[0], true), all - 1);
    EXPECT_EQ(Count(Build(), false), 0u);
    EXPECT_EQ(Count(frame_.passes[0], true), all);
}

TEST_F(SoftwareFrameTest, TheSunsViewMovesInStepsAndCoversTheShadowDistanceAllAround) {
    Matrix4x4 start = Build().lightViewProjection;
    const float step = frame_.shadowDistance * 0.25f;
    auto same = [](const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    };
    // Turning the camera leaves it as it was.
    for (float yaw : {0.f, 90.f, 180.f, 270.f}) {
        cam_->transform().SetEulerAngles({20, yaw, 0});
        EXPECT_TRUE(same(Build().lightViewProjection, start)) << "yaw " << yaw;
    }
    // Steps round to the nearest: under half a step stays, over half a step moves.
    struct Case {
        float along;
        bool moves;
    } cases[] = {{0.45f, false}, {-0.45f, false}, {0.55f, true}, {-0.55f, true}};
    for (const Case& c : cases) {
        cam_->transform().SetPosition({c.along * step, 4, 0});
        EXPECT_EQ(!same(Build().lightViewProjection, start), c.moves) << c.along;
        cam_->transform().SetPosition({0, 4, c.along * step});
        EXPECT_EQ(!same(Build().lightViewProjection, start), c.moves) << c.along;
    }
    // Wherever the camera stands, what lies within the shadow distance of it is in the map.
    for (Vector3 at : {Vector3{0.49f * step, 4, 0.49f * step}, Vector3{-3.3f * step, 4, 1.6f * step}}) {
        cam_->transform().SetPosition(at);
        glm::mat4 vp = rmath::ToGlm(Build().lightViewProjection);
        for (int a = 0; a < 16; ++a) {
            float r = 2 * Mathf::PI * float(a) / 16;
            glm::vec3 p = rmath::ToGlm(at) + 0.999f * frame_.shadowDistance * glm::vec3(std::cos(r), 0, std::sin(r));
            glm::vec4 c = vp * glm::vec4(p, 1);
            EXPECT_LT(std::fabs(c.x), 1.f) << at.x << " " << at.z << " angle " << a;
            EXPECT_LT(std::fabs(c.y), 1.f) << at.x << " " << at.z << " angle " << a;
        }
    }
}

// A student on her rig, skinned, standing at `feet`.
GameObject& AddSkinnedStudent(Scene& s, Vector3 feet, SkinnedMeshRenderer*& skinOut) {
    SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
    GameObject& student = s.CreateGameObject("Student");
    student.transform().localPosition = feet;
    student.AddComponent<HumanoidRig>().Build();
    auto& skin = s.CreateGameObject("Body", &student).AddComponent<SkinnedMeshRenderer>();
    skin.model = "Girl1";
    skin.root = &student.transform();
    skinOut = &skin;
    return student;
}

// A student out of the camera's view casts only when her shadow can land in it: below her down
// to a storey or so under her feet along a steep sun, anywhere along a low one.
TEST_F(SoftwareFrameTest, APersonOutOfViewCastsOnlyWhenHerShadowCanFallInIt) {
    cam_->transform().SetPosition({0, 4, 0});
    // Level, the view's top edge is this high 6 ahead; looking 30 degrees down, the floor shows
    // from 2.3 ahead on.
    const float edgeAt6 = 4 + 6 * std::tan(glm::radians(cam_->fieldOfView * 0.5f));
    struct Case {
        const char* where;
        float pitch;
        Vector3 feet;
        Vector3 sun;
        bool casts;
    } cases[] = {
        {"3 above the view, sun overhead", 0, {0, edgeAt6 + 3, 6}, {90, 0, 0}, true},
        {"8 above the view, sun overhead", 0, {0, edgeAt6 + 8, 6}, {90, 0, 0}, false},
        {"behind the camera, sun overhead", 30, {0, 0, -2}, {90, 0, 0}, false},
        // Her shadow reaches 2.7 ahead of the camera.
        {"behind the camera, sun from behind at 20 degrees", 30, {0, 0, -2}, {20, 0, 0}, true},
        {"behind the camera, sun from ahead at 30 degrees", 30, {0, 0, -2}, {30, 180, 0}, false},
        {"behind the camera, sun low from ahead", 30, {0, 0, -2}, {10, 180, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cam_->transform().SetEulerAngles({c.pitch, 0, 0});
        SkinnedMeshRenderer* skin = nullptr;
        GameObject& student = AddSkinnedStudent(*scene_, c.feet, skin);
        sun_->transform().SetEulerAngles(c.sun);
        const CameraPass& pass = Build();
        const SkinnedDraw* her = nullptr;
        for (const SkinnedDraw& d : pass.skinned)
            if (d.mesh == skin->GetMesh()) her = &d;
        EXPECT_EQ(her != nullptr && her->casts, c.casts);
        if (her) {
            EXPECT_FALSE(her->visible) << "she is meant to stand out of view";
        }
        student.SetActive(false);
    }
}

// On a CPU rasterizer a person shorter on screen than 130 pixels (her bounding sphere's
// height) is drawn through the coarse copy of her skin, and from 130 up through her own; a real
// GPU draws her own at any size. Her shadow is cast by the shadow caster either way.
TEST_F(SoftwareFrameTest, APersonSmallOnScreenIsDrawnCoarse) {
    SkinnedMeshRenderer* skin = nullptr;
    GameObject& student = AddSkinnedStudent(*scene_, {0, 0, 10}, skin);
    Vector3 lo, hi;
    skin->GetWorldBounds(lo, hi);
    const Vector3 centre = (lo + hi) * 0.5f;
    const float diameter = (hi - lo).magnitude();
    const float lift = centre.y, ahead = centre.z - 10;
    cam_->transform().SetPosition({0, lift, 0});
    cam_->transform().SetEulerAngles({0, 0, 0});
    const float halfTan = std::tan(cam_->fieldOfView * 0.5f * kDeg2Rad);
    struct Case {
        const char* quality;
        float pixels;
        bool coarse;
    } cases[] = {
        {"llvmpipe", 129, true},
        // A hair over the line, so that rounding cannot put her under it.
        {"llvmpipe", 130.01f, false},
        {"llvmpipe", 131, false},
        {"llvmpipe", 40, true},
        {"AMD Radeon RX 6600 (OpenGL 4.6)", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quality) + " " + std::to_string(c.pixels));
        frame_.quality = RenderQuality::For(c.quality);
        float depth = diameter / (c.pixels * 2 * halfTan) * 720.f;
        student.transform().localPosition = {0, 0, depth - ahead};
        const CameraPass& pass = Build();
        ASSERT_EQ(pass.skinned.size(), 1u);
        const SkinnedDraw& her = pass.skinned[0];
        ASSERT_TRUE(her.visible);
        EXPECT_EQ(her.mesh, c.coarse ? DistantCopy(skin->GetMesh()) : skin->GetMesh());
        if (her.casts && frame_.quality.coarseCharacterShadows) {
            EXPECT_EQ(her.shadowMesh, ShadowCaster(skin->GetMesh()));
        }
    }
}

// Nearest first, the ground and long walls (a bounding sphere over 15 m) go after everything
// else; a surface just short of that stays among the other boxes. Either side of the line: the
// sphere round a floor 17.5 m wide is 15.2 m across its middle, round one 17.1 m wide 14.8 m.
TEST_F(SoftwareFrameTest, BigSurfacesAreDrawnAfterWhatStandsOnThem) {
    cam_->transform().SetPosition({0, 6, -12});
    cam_->transform().SetEulerAngles({20, 0, 0});
    struct Case {
        float width;
        bool big;
    } cases[] = {{17.5f, true}, {17.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The room's floor, the first thing the scene lists, made into the yard.
        Transform& yard = scene_->Find("Floor")->transform();
        yard.localScale = {c.width, 0.1f, c.width};
        const CameraPass& pass = Build();
        int yardBatch = -1, lastSmall = -1, firstBig = int(pass.batches.size());
        for (int i = 0; i < int(pass.batches.size()); ++i) {
            const MeshBatch& b = pass.batches[size_t(i)];
            for (const MeshInstance& inst : b.visible)
                if (std::abs(inst.model[0] - c.width) < 1e-3f) yardBatch = i;
            if (b.visible.empty()) continue;
            if (b.bigSurfaces) firstBig = std::min(firstBig, i);
            else lastSmall = i;
        }
        ASSERT_GE(yardBatch, 0) << "the floor is not drawn";
        EXPECT_EQ(pass.batches[size_t(yardBatch)].bigSurfaces, c.big);
        EXPECT_EQ(firstBig < int(pass.batches.size()), c.big) << "only the wide floor is a big surface here";
        EXPECT_LT(lastSmall, firstBig) << "a big surface is drawn before what stands on it";
        EXPECT_GT(pass.batches[size_t(yardBatch)].visible.size(), c.big ? 0u : 3u)
            << "short of the line the floor is drawn with the desks and walls";
    }
}

// The screen's share (of 1) that a pass's sky triangles cover.
float SkyShare(const CameraPass& p) {
    float area = 0;
    for (size_t i = 0; i + 6 <= p.skyTriangles.size(); i += 6) {
        const float* t = &p.skyTriangles[i];
        area += std::fabs((t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1])) * 0.5f;
    }
    return area / 4;
}

// The sky is cut away where an opaque box or plane surely hides it: the ground under a camera
// that looks straight down hides all of it; looking up, nothing does; a see-through or mirrored
// ground, or one seen from below, hides nothing.
TEST_F(SoftwareFrameTest, TheSkyIsLeftOutWhereTheGroundHidesIt) {
    struct Case {
        const char* what;
        Vector3 camAt, lookAt;
        float fade;
        Vector3 scale;
        float lo, hi;  // the share of the screen the sky is drawn over
    } cases[] = {
        {"straight down on the ground", {0, 4, 0}, {0, 0, 0.001f}, 1, {60, 0.1f, 60}, 0, 0},
        {"up into the sky", {0, 4, 0}, {0, 30, 0.001f}, 1, {60, 0.1f, 60}, 1, 1},
        {"over the ground to the horizon", {0, 1.6f, -20}, {0, 1.6f, 0}, 1, {60, 0.1f, 60}, 0.45f, 0.6f},
        {"a see-through ground", {0, 4, 0}, {0, 0, 0.001f}, 0.5f, {60, 0.1f, 60}, 1, 1},
        {"a mirrored ground", {0, 4, 0}, {0, 0, 0.001f}, 1, {-60, 0.1f, 60}, 1, 1},
        {"from under the ground", {0, -4, 0}, {0, 0, 0.001f}, 1, {60, 0.1f, 60}, 0, 0},
        {"the ground out of sight below", {0, -4, 0}, {0, -8, 0.001f}, 1, {60, 0.1f, 60}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        scene_ = std::make_unique<Scene>("Yard");
        MeshRenderer& ground = test::Prim(*scene_, "Ground", "box", {0, -0.05f, 0}, c.scale, Color::white());
        ground.fadeAlpha = c.fade;
        test::AddCamera(*scene_, c.camAt, c.lookAt);
        const CameraPass& pass = Build();
        EXPECT_TRUE(pass.skyCut);
        float share = SkyShare(pass);
        EXPECT_GE(share, c.lo - 1e-3f);
        EXPECT_LE(share, c.hi + 1e-3f);
    }
    // The quality of a real GPU keeps the whole sky.
    frame_.quality = RenderQuality::For("AMD Radeon RX 6600 (OpenGL 4.6)");
    EXPECT_FALSE(Build().skyCut);
}

// In a real window with the renderer running, whatever quality a test sets given back after it
// (and the window closed) even when it stops early.
class DrawnQuality : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!test::OpenTestWindow(display_, 640, 360, why)) GTEST_SKIP() << why;
        Engine::Instance().Reset();
        Engine::Instance().AddSystem(&RenderSystem::Instance());
        before_ = RenderSystem::Instance().quality();
        opened_ = true;
    }
    void TearDown() override {
        if (!opened_) return;
        RenderSystem::Instance().SetQuality(before_);
        Engine::Instance().Reset();
        Window::Close();
    }

private:
    test::VirtualDisplay display_;
    RenderQuality before_;
    bool opened_ = false;
};
class SettledShadowMap : public DrawnQuality {};
class SoftwareLook : public DrawnQuality {};

// On one machine, the software quality forced: the kept part of the shadow map is drawn again
// when a settled caster moves and when the sun turns, so the picture's shadows follow both.
TEST_F(SettledShadowMap, FollowsACasterThatMovesAndTheSun) {
    auto& rs = RenderSystem::Instance();
    ASSERT_NE(rs.backend(), nullptr);
    rs.SetQuality(RenderQuality::For("llvmpipe"));
    auto scene = test::LitRoom();
    Scene& s = *scene;
    MeshRenderer& pillar =
        test::Prim(s, "Pillar", "box", {3, 1.25f, -2}, {0.5f, 2.5f, 0.5f}, Color{0.85f, 0.82f, 0.75f});
    Transform& sun = s.Find("Sun")->transform();
    sun.SetEulerAngles({50, -60, 0});
    Camera* cam = s.Find("Main Camera")->GetComponent<Camera>();
    Engine::Instance().SetScene(std::move(scene));

    // Halfway along the pillar's shadow; where it falls once the pillar is moved by (-4, -1.5);
    // open floor in full sun.
    const Vector3 first{2.1f, 0, -1.48f}, second{-1.9f, 0, -2.98f}, open{-4.f, 0, -1.5f};
    auto look = [&](int frames, float& atFirst, float& atSecond, float& atOpen) {
        for (int i = 0; i < frames; ++i) Engine::Instance().Frame(1.0 / 60);
        const std::string path = "settled_shadow.png";
        ASSERT_TRUE(render::SaveScreenshot(path));
        int w, h, n;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        auto luma = [&](Vector3 world) {
            Vector3 sp = cam->WorldToScreenPoint(world);
            int cx = int(sp.x), cy = h - 1 - int(sp.y);
            float sum = 0;
            int k = 0;
            for (int y = cy - 2; y <= cy + 2; ++y)
                for (int x = cx - 2; x <= cx + 2; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const unsigned char* p = px + (size_t(y) * w + x) * 3;
                    sum += 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
                    ++k;
                }
            return k ? sum / float(k) : -1.f;
        };
        atFirst = luma(first);
        atSecond = luma(second);
        atOpen = luma(open);
        stbi_image_free(px);
    };
    float a, b, lit;
    look(3, a, b, lit);
    EXPECT_GT(lit, a * 1.25f) << "the first shadow is missing";
    EXPECT_GT(b, lit * 0.9f);
    // Moved: drawn from the moved list this frame, then from the kept map once it settles.
    pillar.transform().localPosition = {-1, 1.25f, -3.5f};
    for (int frames : {1, 3}) {
        look(frames, a, b, lit);
        EXPECT_GT(a, lit * 0.9f) << "a shadow stays where the pillar stood, after " << frames;
        EXPECT_GT(lit, b * 1.25f) << "no shadow where the pillar stands, after " << frames;
    }
    // The sun swung round: the kept map is of another view now.
    sun.SetEulerAngles({50, 120, 0});
    look(3, a, b, lit);
    EXPECT_GT(b, lit * 0.9f) << "the shadow stayed where the old sun threw it";
}

// The kept map is copied back each frame only where last frame's moving casters drew, and not
// at all when nothing moved; the map each frame must still be the very map that drawing the
// kept part again and copying all of it gives. A crate slides away and stops, a student walks
// off: frame by frame the maps agree.
TEST_F(SettledShadowMap, WhereAMovingCasterWasTheMapIsTheSettledWorldsAgain) {
    auto& rs = RenderSystem::Instance();
    auto* gl = dynamic_cast<gl::GlRenderer*>(rs.backend());
    ASSERT_NE(gl, nullptr);
    // Still for three frames, moving for five, then still again (and settled into the kept map).
    auto where = [](int frame) { return float(std::clamp(frame - 2, 0, 5)); };
    rs.SetQuality(RenderQuality::For("llvmpipe"));
    auto run = [&](bool kept, std::vector<std::vector<float>>& maps, std::vector<int>& copies) {
        auto scene = test::LitRoom();
        Scene& s = *scene;
        MeshRenderer& crate = test::Prim(s, "Crate", "box", {3, 0.5f, -2}, Vector3::one(), Color::white());
        SkinnedMeshRenderer* skin = nullptr;
        GameObject& walker = AddSkinnedStudent(s, {-3, 0, -3}, skin);
        s.Find("Sun")->transform().SetEulerAngles({55, -40, 0});
        Engine::Instance().SetScene(std::move(scene));
        for (int frame = 0; frame < 11; ++frame) {
            crate.transform().localPosition = {3 - 0.7f * where(frame), 0.5f, -2};
            walker.transform().localPosition = {-3 + 0.45f * where(frame), 0, -3 + 0.2f * where(frame)};
            if (!kept) gl->ForgetSettledShadowMap();
            Engine::Instance().Frame(1.0 / 60);
            int size = 0;
            maps.emplace_back();
            ASSERT_TRUE(gl->ReadShadowMap(maps.back(), size));
            copies.push_back(gl->lastShadowRestoreCopies());
        }
    };
    std::vector<std::vector<float>> keptMaps, freshMaps;
    std::vector<int> keptCopies, freshCopies;
    run(true, keptMaps, keptCopies);
    run(false, freshMaps, freshCopies);
    ASSERT_EQ(keptMaps.size(), freshMaps.size());
    for (size_t frame = 0; frame < keptMaps.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        size_t differ = 0;
        for (size_t i = 0; i < keptMaps[frame].size(); ++i) differ += keptMaps[frame][i] != freshMaps[frame][i];
        EXPECT_EQ(differ, 0u) << "texels unlike a map started from all of the kept one";
        EXPECT_EQ(freshCopies[frame], -1);
    }
    // The copies back were partial while the movers moved; a frame where nothing that casts
    // moved (the crate and the student still, at the start and at the end) left the map as the
    // frame before drew it, and copied nothing.
    for (int frame : {4, 5, 6, 7}) EXPECT_GT(keptCopies[size_t(frame)], 0) << "frame " << frame;
    for (int frame : {1, 2, 9, 10}) EXPECT_EQ(keptCopies[size_t(frame)], 0) << "frame " << frame;
}

// At the software quality the opaque draws go nearest first, big surfaces last, with an opaque
// program that carries no alpha: the room on a wide yard, with its people, looks as it does
// drawn in the order the scene lists it.
TEST_F(SoftwareLook, TheDrawingOrderLeavesThePictureAsItIs) {
    auto& rs = RenderSystem::Instance();
    ASSERT_NE(rs.backend(), nullptr);
    auto scene = test::LitRoom();
    test::Prim(*scene, "Yard", "box", {0, -0.2f, 0}, {40, 0.1f, 40}, Color{0.55f, 0.62f, 0.45f});
    test::Prim(*scene, "Shed", "box", {-4, 1, -4}, {2, 2, 2}, Color{0.7f, 0.45f, 0.35f});
    scene->Find("Main Camera")->transform().SetPosition({2, 5, -14});
    Engine::Instance().SetScene(std::move(scene));
    auto shot = [&](bool nearestFirst, std::vector<unsigned char>& px) {
        RenderQuality q = RenderQuality::For("llvmpipe");
        q.frontToBack = nearestFirst;
        rs.SetQuality(q);
        for (int i = 0; i < 2; ++i) Engine::Instance().Frame(1.0 / 60);
        int w = 0, h = 0;
        ASSERT_TRUE(rs.Draw());
        ASSERT_TRUE(rs.ReadPixels(px, w, h));
        ASSERT_EQ(px.size(), size_t(640 * 360 * 4));
    };
    std::vector<unsigned char> listed, sorted;
    shot(false, listed);
    shot(true, sorted);
    size_t differ = 0;
    std::set<int> colours;
    for (size_t i = 0; i < listed.size(); ++i) {
        differ += std::abs(int(listed[i]) - int(sorted[i])) > 2;
        if (i % 4 == 0) colours.insert(listed[i] >> 3 << 10 | listed[i + 1] >> 3 << 5 | listed[i + 2] >> 3);
    }
    EXPECT_GT(colours.size(), 30u) << "nothing much was drawn";
    EXPECT_EQ(differ, 0u) << "values more than 2 levels apart";
}


// The sky drawn only around what the biggest faces hide leaves every pixel as the whole sky
// does: over the yard, at the horizon, into the sky, from under the yard, pressed against a
// shed's wall (the near plane cuts it), past a turned crate and a plane. Between the two the
// picture is spoiled, so a pixel that neither the world nor the sky drew would show.
TEST_F(SoftwareLook, TheSkyLeftOutUnderTheWorldLeavesThePictureAsItIs) {
    auto& rs = RenderSystem::Instance();
    ASSERT_NE(rs.backend(), nullptr);
    auto scene = test::LitRoom();
    test::Prim(*scene, "Yard", "box", {0, -0.2f, 0}, {40, 0.1f, 40}, Color{0.55f, 0.62f, 0.45f});
    test::Prim(*scene, "Shed", "box", {-4, 1, -4}, {2, 2, 2}, Color{0.7f, 0.45f, 0.35f});
    test::Prim(*scene, "Pond", "plane", {6, 0.01f, -6}, {0.4f, 1, 0.4f}, Color{0.3f, 0.45f, 0.7f});
    test::Prim(*scene, "Crate", "box", {3, 1.2f, -9}, {1.5f, 2.4f, 1.5f}, Color{0.8f, 0.7f, 0.5f})
        .transform()
        .SetEulerAngles({20, 35, 10});
    Camera* cam = scene->Find("Main Camera")->GetComponent<Camera>();
    Engine::Instance().SetScene(std::move(scene));
    struct View {
        const char* what;
        Vector3 at, lookAt;
    } views[] = {
        {"over the yard", {2, 5, -14}, {0, 0.8f, 1.5f}},
        {"at the horizon", {0, 1.6f, -15}, {0, 1.6f, 10}},
        {"into the sky", {0, 1.6f, -12}, {0, 9, -6}},
        {"from under the yard", {0, -3, -12}, {0, -0.5f, 0}},
        {"against the shed", {-4, 1, -5.05f}, {-3, 1.5f, 0}},
        {"past the crate", {6, 2.5f, -14}, {2, 0.5f, -6}},
    };
    RenderQuality whole = RenderQuality::For("llvmpipe");
    whole.skyWhereItShows = false;
    RenderQuality cut = RenderQuality::For("llvmpipe");
    ASSERT_TRUE(cut.skyWhereItShows);
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        auto draw = [&](std::vector<unsigned char>& px) {
            int w = 0, h = 0;
            ASSERT_TRUE(rs.Draw());
            ASSERT_TRUE(rs.ReadPixels(px, w, h));
        };
        cam->transform().SetPosition(v.at);
        cam->transform().LookAt(v.lookAt);
        rs.SetQuality(whole);
        std::vector<unsigned char> wholeSky, spoiled, cutSky;
        draw(wholeSky);
        // Something else entirely over the whole picture first.
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color{1, 0, 1, 1};
        cam->transform().LookAt(v.at + Vector3{0, -1, 0.01f});
        draw(spoiled);
        cam->clearFlags = CameraClearFlags::Skybox;
        cam->transform().LookAt(v.lookAt);
        rs.SetQuality(cut);
        draw(cutSky);
        ASSERT_EQ(wholeSky.size(), cutSky.size());
        size_t differ = 0;
        for (size_t i = 0; i < wholeSky.size(); ++i) differ += std::abs(int(wholeSky[i]) - int(cutSky[i])) > 2;
        EXPECT_EQ(differ, 0u) << "values more than 2 levels apart";
        EXPECT_TRUE(rs.lastFrame().passes[0].skyCut);
    }
}

}  // namespace
}  // namespace kokoro
