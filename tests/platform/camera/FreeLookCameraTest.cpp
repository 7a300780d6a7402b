// The orbit rig: which way drags and the stick turn it, that it ignores the time scale, that it
// drives the main camera's lens, keeps out of walls, and reads its nested settings from scenes.
#include "platform/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    EXPECT_GT(p.z, 1.5f);  // on the player's side of the wall (wall face at z 1.4..1.6)
    wall.SetActive(false);
    Frame();
    EXPECT_NEAR(Vector3::Distance(look, cam->transform().position()), full, 1e-3f);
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
