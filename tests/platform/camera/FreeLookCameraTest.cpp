// The orbit rig: which way drags and the stick turn it, that it ignores the time scale, that it
// drives the main camera's lens, keeps out of walls, and reads its nested settings from scenes.
#include "platform/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera/CameraTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

using namespace kokoro;

namespace {
// Feeds one frame's mouse and stick as a backend would, after the frame's flags are cleared.
struct TestInput : InputSource {
    bool mouseDown = false;
    Vector2 delta, stick, mouse{600, 300};
    void Poll() override {
        Input::SetKey(KeyCode::Mouse0, mouseDown);
        Input::SetMousePosition(mouse);
        Input::AddMouseDelta(delta);
        Input::SetLookStick(stick);
    }
};
}  // namespace

class FreeLookCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Input::Reset();
        Screen::SetHeadlessSize(1280, 720);
        Engine::Instance().AddSystem(&InputSystem::Instance());
        InputSystem::Instance().AddSource(&input);
        auto s = std::make_unique<Scene>("Rig");
        scene = s.get();
        GameObject& camGo = scene->CreateGameObject("Main Camera");
        camGo.tag = "MainCamera";
        cam = &camGo.AddComponent<Camera>();
        player = &scene->CreateGameObject("Player");
        player->tag = "Player";
        player->transform().SetPosition({2, 0, 3});
        GameObject& rigGo = scene->CreateGameObject("FreeLook");
        rig = &rigGo.AddComponent<FreeLookCamera>();
        rig->m_Follow = &player->transform();
        Engine::Instance().SetScene(std::move(s));
    }
    void TearDown() override {
        InputSystem::Instance().RemoveSource(&input);
        Time::SetTimeScale(1);
        Engine::Instance().Reset();
        Input::Reset();
    }
    void Frame() { Engine::Instance().Frame(1.0 / 60); }
    // A drag on the world by `d` pixels over one frame (pressed the frame before).
    void Drag(Vector2 d) {
        input.mouseDown = true;
        input.delta = {};
        Frame();
        input.delta = d;
        Frame();
        input.mouseDown = false;
        input.delta = {};
        Frame();
    }
    Vector3 CamForward() const { return cam->transform().forward(); }

    TestInput input;
    Scene* scene = nullptr;
    Camera* cam = nullptr;
    GameObject* player = nullptr;
    FreeLookCamera* rig = nullptr;
};

TEST_F(FreeLookCameraTest, StandsBehindTheTargetOnTheMiddleOrbitAndAppliesTheLens) {
    rig->m_Lens.FieldOfView = 55;
    Frame();
    Vector3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);  // 3 units behind (toward -Z)
    EXPECT_GT(CamForward().z, 0);
    EXPECT_EQ(cam->fieldOfView, 55);
}

// The stored defaults (X not inverted, Y inverted) must feel natural.
TEST_F(FreeLookCameraTest, DragDirectionsWithTheInvertFlags) {
    struct Case {
        const char* what;
        bool invertX, invertY;
        Vector2 drag;  // pixels, y up
        int yawSign, ySign;
    } cases[] = {
        {"defaults, drag right", false, true, {64, 0}, +1, 0},
        {"defaults, drag up", false, true, {0, 64}, 0, -1},
        {"inverted X, drag right", true, true, {64, 0}, -1, 0},
        {"plain Y, drag up", false, false, {0, 64}, 0, +1},
    };
    for (const auto& c : cases) {
        rig->m_XAxis = {0, 300, c.invertX};
        rig->m_YAxis = {0.5f, 2, c.invertY};
        Frame();
        Vector3 before = CamForward();
        Drag(c.drag);
        float dYaw = rig->m_XAxis.Value, dY = rig->m_YAxis.Value - 0.5f;
        EXPECT_EQ((dYaw > 1e-4f) - (dYaw < -1e-4f), c.yawSign) << c.what << " yaw " << dYaw;
        EXPECT_EQ((dY > 1e-4f) - (dY < -1e-4f), c.ySign) << c.what << " y " << dY;
        Vector3 after = CamForward();
        if (c.yawSign > 0) {
            EXPECT_GT(after.x, before.x + 1e-3f) << c.what << ": the view turns right";
        }
        if (c.ySign < 0) {
            EXPECT_GT(after.y, before.y + 1e-3f) << c.what << ": the view looks up";
        }
    }
    // A drag across the whole screen's width turns by one second at full speed.
    rig->m_XAxis = {0, 300, false};
    Drag({1280, 0});
    EXPECT_NEAR(rig->m_XAxis.Value, -60, 1e-3f);  // 300 degrees, wrapped into (-180, 180]
}

TEST_F(FreeLookCameraTest, ADragThatBeganOnAWidgetDoesNotTurn) {
    GameObject& canvasGo = scene->CreateGameObject("Canvas");
    canvasGo.AddComponent<Canvas>();
    canvasGo.AddComponent<RectTransform>();
    GameObject& sliderGo = scene->CreateGameObject("Fov", &canvasGo);
    auto& rt = sliderGo.AddComponent<RectTransform>();
    rt.sizeDelta = {400, 60};  // centred: 440..840 x 330..390
    sliderGo.AddComponent<Slider>();
    input.mouse = {640, 360};
    UiSystem::Queue({PointerEvent::Down, 0, {640, 360}});
    Drag({200, 0});
    EXPECT_EQ(rig->m_XAxis.Value, 0);
}

TEST_F(FreeLookCameraTest, TurnsOnRealTimeWhateverTheTimeScale) {
    struct Case {
        float timeScale;
    } cases[] = {{1}, {0.05f}, {0}, {2}};
    for (const auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        rig->m_XAxis.Value = 0;
        input.stick = {1, 0};
        for (int i = 0; i < 30; ++i) Frame();
        input.stick = {};
        // Half a second of full stick at 300 degrees per second.
        EXPECT_NEAR(rig->m_XAxis.Value, 150, 0.05f) << "time scale " << c.timeScale;
    }
}

TEST_F(FreeLookCameraTest, ZeroMaxSpeedFreezesBothInputs) {
    rig->m_XAxis.m_MaxSpeed = 0;
    rig->m_YAxis.m_MaxSpeed = 0;
    input.stick = {1, 1};
    Drag({300, 300});
    EXPECT_EQ(rig->m_XAxis.Value, 0);
    EXPECT_EQ(rig->m_YAxis.Value, 0.5f);
}

// No input, however wild, leaves the view without a number: a stick or a drag far past its
// range turns at full speed and no further, and the camera stands behind her as before.
TEST_F(FreeLookCameraTest, InputOutOfAllMeasureTurnsAtFullSpeedAndNeverLosesTheView) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector2 stick, drag;
        float maxSpeed;
        float yaw;  // after half a second
    } cases[] = {
        {"stick at 3.4e38", {3.4e38f, 3.4e38f}, {}, 300, 150},
        {"stick at -3.4e38", {-3.4e38f, -3.4e38f}, {}, 300, -150},
        {"stick at infinity", {inf, -inf}, {}, 300, 150},
        {"stick at no number", {nan, nan}, {}, 300, 0},
        {"stick just past full", {1.0001f, 0}, {}, 300, 150},
        {"a drag of 3.4e38 pixels", {}, {3.4e38f, -3.4e38f}, 300, 0},
        {"a drag of no number", {}, {nan, nan}, 300, 0},
        {"full stick at a speed of 3.4e38", {1, 1}, {}, 3.4e38f, 0},
    };
    for (const Case& c : cases) {
        rig->m_XAxis = {0, c.maxSpeed, false};
        rig->m_YAxis = {0.5f, 2, true};
        input.mouseDown = c.drag.x != 0 || c.drag.y != 0;
        Frame();
        input.stick = c.stick;
        input.delta = c.drag;
        for (int i = 0; i < 30; ++i) Frame();
        input = TestInput{};
        Frame();
        float x = rig->m_XAxis.Value, y = rig->m_YAxis.Value;
        EXPECT_TRUE(std::isfinite(x) && x > -180 && x <= 180) << c.what << ": yaw " << x;
        EXPECT_TRUE(std::isfinite(y) && y >= 0 && y <= 1) << c.what << ": height " << y;
        if (c.maxSpeed == 300 && c.drag.x == 0) {
            EXPECT_NEAR(x, c.yaw, 0.05f) << c.what;
        }
        Vector3 p = cam->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
        EXPECT_GT(Vector3::Distance(p, player->transform().position()), 1.f) << c.what << ": the camera is in her";
        // And the stick still turns it afterwards.
        rig->m_XAxis = {0, 300, false};
        input.stick = {1, 0};
        for (int i = 0; i < 30; ++i) Frame();
        input = TestInput{};
        EXPECT_NEAR(rig->m_XAxis.Value, 150, 0.05f) << c.what;
    }
}

TEST_F(FreeLookCameraTest, AWallBetweenPullsTheCameraInFrontOfIt) {
    GameObject& wall = scene->CreateGameObject("Wall");
    wall.transform().SetPosition({2, 1.5f, 1.5f});
    wall.AddComponent<BoxCollider>().size = {6, 6, 0.2f};
    // The player's own collider never counts.
    player->AddComponent<CapsuleCollider>();
    Frame();
    Vector3 look = player->transform().position();
    Vector3 p = cam->transform().position();
    float full = Vector3::Distance(look, rig->DesiredPosition());
    float now = Vector3::Distance(look, p);
    EXPECT_LT(now, full * 0.6f);
    EXPECT_GT(p.z, 1.6f + rig->LensRadius() - 0.01f);  // the whole lens on the player's side of the wall
    EXPECT_NEAR(rig->currentDistance, now, 1e-4f);
    EXPECT_GE(rig->nearestScenery, rig->lensRadius);
    wall.SetActive(false);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(Vector3::Distance(look, cam->transform().position()), full, 1e-3f);
}

// Scenery beside the line from the player to the camera: a ray passes it, the lens would not.
TEST_F(FreeLookCameraTest, ScenerySideOnWithinTheLensRadiusPullsTheCameraIn) {
    rig->m_CameraRadius = 0.2f;
    Frame();
    float full = rig->currentDistance;
    struct Case {
        float gap;  // from the camera's line to the pillar's face
        bool pulled;
    } cases[] = {{0.15f, true}, {0.19f, true}, {0.21f, false}, {0.3f, false}};
    for (const auto& c : cases) {
        // A pillar beside the camera's line, halfway out; the camera stands at x = 2.
        GameObject& pillar = scene->CreateGameObject("Pillar");
        pillar.transform().SetPosition({2 + c.gap + 0.5f, 1.25f, 1.5f});
        pillar.AddComponent<BoxCollider>().size = {1, 6, 0.4f};
        Frame();
        EXPECT_EQ(rig->currentDistance < full - 0.1f, c.pulled) << "gap " << c.gap << ": " << rig->currentDistance;
        pillar.SetActive(false);
        for (int i = 0; i < 120; ++i) Frame();
    }
}

// The lens's ball covers the near plane's corners at the lens's field of view and the screen's
// aspect, and is never smaller than the rig's camera radius.
TEST_F(FreeLookCameraTest, LensRadiusCoversTheNearPlane) {
    struct Case {
        float fov, nearClip, cameraRadius;
        int width, height;
        float radius;
    } cases[] = {
        {50, 0.1f, 0.2f, 1280, 720, 0.2f},        // half-diagonal 0.095: the camera radius
        {50, 0.5f, 0.2f, 1280, 720, 0.4757f},     // 0.5 tan 25° sqrt(1 + (16/9)²)
        {50, 0.5f, 0.2f, 720, 720, 0.3297f},      // square screen
        {90, 0.2f, 0.2f, 1280, 720, 0.4079f},     // wide lens
        {40, 0.2f, 0.1514f, 1280, 720, 0.1486f},  // just below the near plane's corners
        {40, 0.2f, 0.1486f - 0.004f, 1280, 720, 0.1486f},
        {40, 0.2f, 0.1486f + 0.004f, 1280, 720, 0.1526f},
    };
    for (const auto& c : cases) {
        Screen::SetHeadlessSize(c.width, c.height);
        rig->m_Lens.FieldOfView = c.fov;
        rig->m_Lens.NearClipPlane = c.nearClip;
        rig->m_CameraRadius = c.cameraRadius;
        EXPECT_NEAR(rig->LensRadius(), std::max(c.radius, c.cameraRadius), 1e-3f)
            << c.fov << " " << c.nearClip << " " << c.width << "x" << c.height;
    }
    Screen::SetHeadlessSize(1280, 720);
}

// In at once, out smoothly on real time: a wall that goes away lets the camera glide back.
TEST_F(FreeLookCameraTest, EasesBackOutOnRealTimeWithoutSnapping) {
    struct Case {
        float timeScale;
    } cases[] = {{1}, {0}, {0.05f}};
    for (const auto& c : cases) {
        GameObject& wall = scene->CreateGameObject("Wall");
        wall.transform().SetPosition({2, 1.5f, 1.5f});
        wall.AddComponent<BoxCollider>().size = {6, 6, 0.2f};
        Frame();
        float in = rig->currentDistance;
        Time::SetTimeScale(c.timeScale);
        wall.SetActive(false);
        float full = Vector3::Distance(player->transform().position(), rig->DesiredPosition());
        float gap = full - in;
        ASSERT_GT(gap, 1.f);
        // SmoothDamp with the rig's smoothing time: after t, (1 + wt) e^-wt of the gap is left.
        auto left = [&](float t) {
            float w = 2 / rig->m_EaseOutTime;
            return (1 + w * t) * std::exp(-w * t);
        };
        float last = in;
        for (int i = 1; i <= 90; ++i) {
            Frame();
            float d = rig->currentDistance;
            EXPECT_GE(d, last - 1e-5f) << "frame " << i;
            last = d;
            if (i == 1) {
                EXPECT_LT(d - in, 0.05f * gap) << "no snap";
            }
            if (i == 21 || i == 42) {  // 0.35 s and 0.7 s of real time
                EXPECT_NEAR((full - d) / gap, left(i / 60.f), 0.02f) << "time scale " << c.timeScale << " frame " << i;
            }
        }
        EXPECT_NEAR(rig->currentDistance, full, 0.01f * gap);
        Time::SetTimeScale(1);
        for (int i = 0; i < 60; ++i) Frame();
    }
}

// People and bodies never push the camera: while they stand in the way they fade, then come back.
TEST_F(FreeLookCameraTest, StudentsAndBodiesInTheWayFadeInsteadOfPushing) {
    scene->SetLayers({"Default", "Player", "Student"});
    player->layer = 1;
    auto person = [&](const char* name, int layer, const char* tag) -> GameObject& {
        GameObject& go = scene->CreateGameObject(name);
        go.layer = layer;
        go.tag = tag;
        go.transform().SetPosition({2, 1.25f, 1.5f});  // between the player and the camera
        go.AddComponent<MeshRenderer>();
        GameObject& part = scene->CreateGameObject("Part", &go);
        part.AddComponent<CapsuleCollider>();
        part.AddComponent<MeshRenderer>();
        return go;
    };
    Frame();
    float full = rig->currentDistance;
    rig->m_FadeTime = 0.25f;
    rig->m_FadedAlpha = 0.3f;
    struct Case {
        const char* what;
        int layer;
        const char* tag;
    } cases[] = {
        {"a student", 2, "Studant"},
        {"a body", 0, "Dead"},
        {"on the player's layer", 1, "Untagged"},
    };
    for (const auto& c : cases) {
        GameObject& go = person(c.what, c.layer, c.tag);
        auto* root = go.GetComponent<MeshRenderer>();
        auto* part = go.transform().children()[0]->gameObject().GetComponent<MeshRenderer>();
        Frame();
        EXPECT_NEAR(rig->currentDistance, full, 1e-3f) << c.what << " pushed the camera";
        // 0.7 of opacity to lose over 0.25 s of real time: 15 frames at 1/60 s.
        for (int i = 1; i < 14; ++i) Frame();
        EXPECT_GT(root->fadeAlpha, 0.3f + 0.01f) << c.what;
        Frame();
        Frame();
        EXPECT_NEAR(root->fadeAlpha, 0.3f, 1e-4f) << c.what;
        EXPECT_NEAR(part->fadeAlpha, 0.3f, 1e-4f) << c.what << ": the whole of her fades";
        EXPECT_EQ(rig->fadedRenderers, 2);
        // Out of the way: back within the fade time.
        go.transform().SetPosition({8, 1.25f, 1.5f});
        Engine::Instance().Frame(0);  // lets physics take her new place
        for (int i = 0; i < 16; ++i) Frame();
        EXPECT_EQ(root->fadeAlpha, 1.f) << c.what;
        EXPECT_EQ(part->fadeAlpha, 1.f) << c.what;
        EXPECT_EQ(rig->fadedRenderers, 0);
        go.SetActive(false);
    }

    // Scenery does not fade: it pushes.
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.transform().SetPosition({2, 1.25f, 1.5f});
    crate.AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& crateLook = crate.AddComponent<MeshRenderer>();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(crateLook.fadeAlpha, 1.f);
    EXPECT_LT(rig->currentDistance, full - 1);
}

// A student right at the lens thins on to nothing instead of filling the picture with her
// inside: m_FadedAlpha from m_NearFadeSpan off her surface, less on the way in, none once the
// lens's ball touches her or the camera stands inside her.
TEST_F(FreeLookCameraTest, AStudentAtTheLensFadesAwayToNothing) {
    scene->SetLayers({"Default", "Player", "Student"});
    Frame();
    Vector3 lens = cam->transform().position();
    Vector3 look = player->transform().position();
    // Across her upright core: the line to the camera flattened.
    Vector3 toCamera = Vector3{lens.x - look.x, 0, lens.z - look.z}.normalized();
    rig->m_FadeTime = 0.25f;
    rig->m_FadedAlpha = 0.3f;
    rig->m_NearFadeSpan = 0.5f;
    const float r = 0.3f, ball = rig->LensRadius();
    GameObject& her = scene->CreateGameObject("Student");
    her.layer = 2;
    auto& look_ = her.AddComponent<MeshRenderer>();
    auto& body = her.AddComponent<CapsuleCollider>();
    body.radius = r;
    body.height = 8;  // taller than the view: only her distance across the line counts
    struct Case {
        float gap;  // from the lens's ball to her surface, toward the player
        float alpha;
    } cases[] = {
        {0.6f, 0.3f},  {0.51f, 0.3f},    {0.49f, 0.3f * 0.49f / 0.5f}, {0.25f, 0.15f}, {0.02f, 0.3f * 0.02f / 0.5f},
        {-0.02f, 0.f}, {-r - ball, 0.f},  // touching, and the camera inside her
    };
    for (const Case& c : cases) {
        her.transform().SetPosition(lens - toCamera * (c.gap + r + ball));
        Engine::Instance().Frame(0);  // lets physics take her new place
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_NEAR(cam->transform().position().x, lens.x, 1e-3f) << "she never pushes the camera";
        EXPECT_NEAR(look_.fadeAlpha, c.alpha, 0.01f) << "gap " << c.gap;
    }
}

TEST_F(FreeLookCameraTest, PulledRightUpToHerTheCameraFadesThePlayerToo) {
    auto& look = player->AddComponent<MeshRenderer>();
    rig->m_CloseFadeDistance = 1;
    GameObject& wall = scene->CreateGameObject("Wall");
    wall.AddComponent<BoxCollider>().size = {6, 6, 0.2f};
    struct Case {
        float wallZ, distance;  // where the wall stands, and so how far out the camera may go
        bool fades;
    } cases[] = {{2.0f, 0.911f, true},  {1.85f, 1.107f, false}, {-1.f, 3.905f, false},
                 {2.28f, 0.545f, true}, {2.32f, 0.493f, true},  {2.6f, 0.127f, true}};
    for (const auto& c : cases) {
        wall.transform().SetPosition({2, 1.5f, c.wallZ});
        for (int i = 0; i < 120; ++i) Frame();  // eased out and faded, whichever way
        EXPECT_NEAR(rig->currentDistance, c.distance, 0.02f) << "wall at " << c.wallZ;
        EXPECT_EQ(look.fadeAlpha < 1, c.fades) << "wall at " << c.wallZ;
        // From the faded alpha at the fade distance down to nothing at half of it.
        float d = rig->currentDistance;
        if (c.fades) {
            EXPECT_NEAR(look.fadeAlpha, rig->m_FadedAlpha * std::clamp((d - 0.5f) / 0.5f, 0.f, 1.f), 0.01f) << d;
        }
    }
}

// With a minimum distance, a wall that would pull the camera in closer than it raises the camera
// over her instead (her back to a wall): at the minimum, a hair under it, a hair over it.
class RisingCameraTest : public FreeLookCameraTest {
protected:
    void SetUp() override {
        FreeLookCameraTest::SetUp();
        rig->m_MinDistance = 1.2f;
        playerLook = &player->AddComponent<MeshRenderer>();
        Frame();
        look = player->transform().position();
        orbit = (rig->DesiredPosition() - look).normalized();
        full = Vector3::Distance(rig->DesiredPosition(), look);
        wall = &scene->CreateGameObject("Wall");
        wall->AddComponent<BoxCollider>().size = {6, 6, 0.2f};
    }
    // Puts the wall across the camera's way out (behind her, toward -z) where the lens, out
    // along its orbit's line, would stop `clear` from her.
    void WallAt(float clear) {
        float ballZ = look.z + orbit.z * (clear + 0.01f);  // less the hair the lens keeps off it
        wall->SetActive(true);
        wall->transform().SetPosition({2, 1.5f, ballZ - rig->LensRadius() - 0.1f});
    }
    GameObject& Ceiling(float height) {
        GameObject& c = scene->CreateGameObject("Ceiling");
        c.transform().SetPosition({2, look.y + height + 0.1f, 3});
        c.AddComponent<BoxCollider>().size = {8, 0.2f, 8};
        return c;
    }
    void Settle() {
        for (int i = 0; i < 150; ++i) Frame();
    }
    float Heading() const { return std::atan2(CamForward().x, CamForward().z) * kRad2Deg; }

    MeshRenderer* playerLook = nullptr;
    GameObject* wall = nullptr;
    Vector3 look, orbit;
    float full = 0;
};

TEST_F(RisingCameraTest, AWallCloserThanTheMinimumRaisesTheCameraOverHer) {
    struct Case {
        float clear;    // where the wall would stop the camera on its orbit's line
        float maxRise;  // degrees above that line the camera may stand
        bool rises;
    } cases[] = {
        {1.21f, 0, false},  {1.2f, 0.5f, false}, {1.19f, 5, true},
        {0.6f, 89, true},   {0.3f, 89, true},    {2.5f, 0, false},
    };
    for (const auto& c : cases) {
        WallAt(c.clear);
        Settle();
        EXPECT_LE(rig->riseAngle, c.maxRise) << "clear " << c.clear;
        EXPECT_EQ(rig->riseAngle > 0.5f, c.rises) << "clear " << c.clear << ": rose " << rig->riseAngle;
        if (c.rises) {
            EXPECT_GE(rig->currentDistance, 1.2f - 1e-3f) << "clear " << c.clear;
        } else {
            EXPECT_NEAR(rig->currentDistance, c.clear, 3e-3f) << "clear " << c.clear;
        }
        EXPECT_GE(rig->nearestScenery, rig->lensRadius - 1e-3f) << "clear " << c.clear << ": the lens in the wall";
        // Risen or not, the view keeps its heading (her controls their sense) and she is drawn.
        EXPECT_NEAR(Heading(), 0, 0.01f) << "clear " << c.clear;
        EXPECT_EQ(playerLook->fadeAlpha, 1.f) << "clear " << c.clear;
    }
}

// Rising never takes the lens through a ceiling: under one with room it still keeps the minimum,
// under one too low for it the camera stays under it and she fades as when it had no minimum.
TEST_F(RisingCameraTest, UnderACeilingItRisesOnlyAsFarAsTheCeilingLeavesRoom) {
    struct Case {
        float ceiling;  // above the point the camera looks at
        bool keepsMinimum;
    } cases[] = {{1.6f, true}, {1.45f, true}, {0.8f, false}};
    for (const auto& c : cases) {
        WallAt(0.3f);
        GameObject& ceiling = Ceiling(c.ceiling);
        Settle();
        Vector3 cam = this->cam->transform().position();
        EXPECT_LE(cam.y + rig->lensRadius, look.y + c.ceiling + 1e-3f) << "ceiling " << c.ceiling;
        EXPECT_GE(rig->nearestScenery, rig->lensRadius - 1e-3f) << "ceiling " << c.ceiling;
        EXPECT_EQ(rig->currentDistance >= 1.2f - 1e-3f, c.keepsMinimum)
            << "ceiling " << c.ceiling << ": " << rig->currentDistance;
        EXPECT_EQ(playerLook->fadeAlpha == 1.f, rig->currentDistance >= rig->m_CloseFadeDistance)
            << "ceiling " << c.ceiling;
        ceiling.SetActive(false);
    }
}

// Once she steps away from the wall the camera settles back onto its orbit on real time, never
// snapping down and never coming closer than the minimum on the way.
TEST_F(RisingCameraTest, SettlesBackOntoItsOrbitSmoothlyOnceTheWallIsGone) {
    WallAt(0.3f);
    Settle();
    float risen = rig->riseAngle;
    ASSERT_GT(risen, 20.f);
    Time::SetTimeScale(0);
    wall->SetActive(false);
    float last = risen;
    for (int i = 1; i <= 120; ++i) {
        Frame();
        EXPECT_LE(rig->riseAngle, last + 1e-4f) << "frame " << i;
        EXPECT_GE(rig->currentDistance, 1.2f - 1e-3f) << "frame " << i;
        if (i == 1) {
            EXPECT_GT(rig->riseAngle, risen * 0.95f) << "no snap";
        }
        last = rig->riseAngle;
    }
    EXPECT_EQ(rig->riseAngle, 0.f);
    EXPECT_NEAR(rig->currentDistance, full, 0.01f);
}

// Students are not walls: one at her back neither pulls the camera in nor raises it.
TEST_F(RisingCameraTest, AStudentAtHerBackDoesNotRaiseIt) {
    scene->SetLayers({"Default", "Player", "Student"});
    wall->SetActive(false);
    GameObject& her = scene->CreateGameObject("Student");
    her.layer = 2;
    her.transform().SetPosition({2, 1, 2.6f});
    her.AddComponent<CapsuleCollider>().height = 2;
    Settle();
    EXPECT_EQ(rig->riseAngle, 0.f);
    EXPECT_NEAR(rig->currentDistance, full, 1e-3f);
}

// The point the camera looks at stands a little in front of her; against a wall she faces it is
// inside the lens's reach of it, but the lens starts from her own line and stays out of the wall.
TEST_F(FreeLookCameraTest, ThePointItLooksAtAgainstAWallSheFacesKeepsTheLensOutOfIt) {
    GameObject& eye = scene->CreateGameObject("Eye", player);
    eye.transform().localPosition = {0, 1.1f, 0.1f};
    rig->m_LookAt = &eye.transform();
    rig->m_XAxis.Value = 90;  // the camera out to her side, along the wall
    GameObject& wall = scene->CreateGameObject("Wall");
    wall.AddComponent<BoxCollider>().size = {8, 6, 0.2f};
    // Its face 0.15 m in front of the eye, nearer than the lens's radius.
    wall.transform().SetPosition({2, 1.5f, 3.1f + 0.15f + 0.1f});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GE(rig->nearestScenery, rig->lensRadius - 1e-3f);
    EXPECT_GT(rig->currentDistance, 3.f);
}

TEST_F(FreeLookCameraTest, NestedSettingsLoadFromSceneFilesAndDump) {
    RegisterCameraTypes();
    RegisterRenderTypes();
    const char* good = R"({ "objects": [
        { "name": "Player" },
        { "name": "FreeLook", "components": [ { "type": "FreeLookCamera", "m_Follow": "@Player",
            "m_XAxis": { "m_MaxSpeed": 250 }, "m_YAxis": { "m_InvertInput": false },
            "m_Lens": { "FieldOfView": 50 },
            "m_Orbits": [ { "m_Height": 5, "m_Radius": 2 }, { "m_Height": 3, "m_Radius": 4 },
                          { "m_Height": 0.5, "m_Radius": 1 } ] } ] } ] })";
    auto s = SceneLoader::LoadFromString(good, "rig.json", "Rig");
    auto* loaded = s->Find("FreeLook")->GetComponent<FreeLookCamera>();
    EXPECT_EQ(loaded->m_XAxis.m_MaxSpeed, 250);
    EXPECT_FALSE(loaded->m_XAxis.m_InvertInput);  // untouched keys keep their defaults
    EXPECT_FALSE(loaded->m_YAxis.m_InvertInput);
    EXPECT_EQ(loaded->m_YAxis.m_MaxSpeed, 2);
    EXPECT_EQ(loaded->m_Lens.FieldOfView, 50);
    EXPECT_EQ(loaded->m_Orbits[1].m_Radius, 4);
    nlohmann::json dump = Registry::Instance().Dump(*loaded);
    EXPECT_EQ(dump["m_XAxis"]["m_MaxSpeed"], 250);
    EXPECT_EQ(dump["m_YAxis"]["m_InvertInput"], false);
    EXPECT_EQ(dump["m_Lens"]["FieldOfView"], 50);

    struct Bad {
        const char* body;
        const char* says;
    } bad[] = {
        {R"("m_XAxis": { "m_Speed": 1 })", "m_XAxis.m_Speed: unknown field"},
        {R"("m_XAxis": 300)", "m_XAxis: expected an object"},
        {R"("m_Orbits": [ { "m_Height": 1, "m_Radius": 1 } ])", "m_Orbits: expected 3 items, found 1"},
        {R"("m_Lens": { "FieldOfView": "wide" })", "m_Lens.FieldOfView"},
    };
    for (const auto& b : bad) {
        std::string text = std::string(R"({ "objects": [ { "name": "FreeLook", "components": [
            { "type": "FreeLookCamera", )") +
                           b.body + " } ] } ] }";
        try {
            SceneLoader::LoadFromString(text, "rig.json", "Rig");
            ADD_FAILURE() << "loaded: " << b.body;
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("FreeLook"), std::string::npos) << e.what();
        }
    }
}
