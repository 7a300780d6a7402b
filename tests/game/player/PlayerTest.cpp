// Movement speeds, running and crouching on both input paths, camera-relative travel, gravity,
// weapons, and the game-wide state around them.
#include "game/GameFixture.h"
#include "platform/app/Application.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class PlayerTest : public GameFixture {};

TEST_F(PlayerTest, DesktopSpeedsRunAndCrouch) {
    MakePlayer({0, 0, 0});
    Step(2);
    EXPECT_EQ(controller->speed, 1.f);  // standing sets the walking speed
    EXPECT_FALSE(playerAnim->GetBool("Move"));

    struct Stage {
        const char* what;
        std::function<void()> act;
        float speed;
        bool run, move, crouch;
    };
    std::vector<Stage> stages = {
        {"walk", [&] { keys.Hold(KeyCode::W); }, 1, false, true, false},
        {"shift held runs", [&] { keys.Hold(KeyCode::LeftShift); }, 6, true, true, false},
        {"shift released walks that frame", [&] { keys.Release(KeyCode::LeftShift); }, 1, false, true, false},
        {"shift again runs", [&] { keys.Hold(KeyCode::LeftShift); }, 6, true, true, false},
        {"crouch while running", [&] { keys.Press(KeyCode::C); }, 6, true, true, true},
        {"crouched: run refused next frame", [] {}, 1, false, true, true},
        {"crouch again stands", [&] { keys.Press(KeyCode::C); }, 1, false, true, false},
        {"still shift: runs", [] {}, 6, true, true, false},
        {"let go of everything",
         [&] {
             keys.Release(KeyCode::W);
             keys.Release(KeyCode::LeftShift);
         },
         1, false, false, false},
    };
    for (auto& s : stages) {
        s.act();
        Step(1);
        EXPECT_EQ(controller->speed, s.speed) << s.what;
        EXPECT_EQ(playerAnim->GetBool("Run"), s.run) << s.what;
        EXPECT_EQ(playerAnim->GetBool("Move"), s.move) << s.what;
        EXPECT_EQ(controller->isCrouch, s.crouch) << s.what;
        EXPECT_EQ(playerAnim->GetBool("Crouch"), s.crouch) << s.what;
    }
}

TEST_F(PlayerTest, PhoneJoystickThresholdsAreAsymmetric) {
    Application::Configure(true, false, true);
    MakePlayer({0, 0, 0});
    struct Case {
        float h, v;
        float speed;
    };
    // A fresh push from standing each time.
    for (Case c : {Case{0, 0.3f, 1}, Case{0, 0.9f, 6}, Case{-0.75f, 0, 6}, Case{0.75f, 0, 1}, Case{0.85f, 0, 6},
                   Case{0, -0.75f, 6}, Case{0, 0.75f, 1}}) {
        Joystick::Set(0, 0);
        Step(1);
        Joystick::Set(c.h, c.v);
        Step(1);
        EXPECT_EQ(controller->speed, c.speed) << c.h << "," << c.v;
    }
    // Eased without letting go: still running; let go: standing.
    Joystick::Set(0, 0.9f);
    Step(1);
    Joystick::Set(0, 0.5f);
    Step(1);
    EXPECT_EQ(controller->speed, 6.f);
    Joystick::Set(0, 0);
    Step(1);
    EXPECT_EQ(controller->speed, 1.f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(PlayerTest, TravelsRelativeToTheCameraAndTurnsSmoothly) {
    MakePlayer({0, 0, 0});
    cam->transform().SetEulerAngles({0, 90, 0});
    Step(2);
    keys.Hold(KeyCode::W);
    Step(1);
    float yawAfterOne = player->transform().eulerAngles().y;
    EXPECT_GT(yawAfterOne, 1.f);
    EXPECT_LT(yawAfterOne, 60.f);  // the body turns over about a tenth of a second
    Run(1);
    Vector3 p = player->transform().position();
    EXPECT_NEAR(p.x, 61.f / 60, 0.03f);  // walking speed 1, along the camera's facing
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 0.5f);

    // A half push moves exactly as fast as a full one.
    keys.Release(KeyCode::W);
    Step(1);
    Application::Configure(true, false, true);
    Joystick::Set(0, 0.3f);
    Vector3 before = player->transform().position();
    Run(1);
    EXPECT_NEAR((player->transform().position() - before).magnitude(), 1, 0.03f);
}

TEST_F(PlayerTest, GravityFallsToTerminalVelocityAndLandsBack) {
    MakePlayer({30, 6, 30});
    // Off the floor's edge? No: high above it, falling.
    Step(1);
    EXPECT_NEAR(controller->currentGravity(), -20.f / 60, 1e-4);
    Run(0.5f);
    EXPECT_LE(controller->currentGravity(), -10 + 0.01f);
    Run(1);
    // It reached the ground (6 m, falling ever faster) and holds the small grounding velocity again.
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_EQ(controller->currentGravity(), -2.f);
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f);
}

TEST_F(PlayerTest, FallingStopsAcceleratingAtMaxGravity) {
    MakePlayer({200, 50, 200});  // beyond the floor: a long fall
    // The player's own tuning, as her prefab sets it.
    const float maxGravity = controller->MaxGravity, gravity = controller->Gravity;
    ASSERT_LT(maxGravity, 0.f);
    float lowest = 0;
    for (int i = 0; i < int(-maxGravity / gravity * 60) + 60; ++i) {
        Step(1);
        lowest = std::min(lowest, controller->currentGravity());
    }
    EXPECT_LE(lowest, maxGravity + 1e-4f);  // it gets there...
    EXPECT_GT(lowest, maxGravity - gravity / 60 - 1e-3f);  // the last step may go somewhat below
}

TEST_F(PlayerTest, CrouchRefusedWhileCarryingKillingOrTalking) {
    MakePlayer({0, 0, 0});
    Step(1);
    for (bool* flag : {&GameManager::isCarry, &GameManager::isKill, &GameManager::isTalk}) {
        *flag = true;
        keys.Press(KeyCode::C);
        Step(2);
        EXPECT_FALSE(controller->isCrouch);
        *flag = false;
    }
    keys.Press(KeyCode::C);
    Step(1);
    EXPECT_TRUE(controller->isCrouch);
    GameManager::isCarry = true;  // picking up a body stands her up
    Step(1);
    EXPECT_FALSE(controller->isCrouch);
    EXPECT_FALSE(playerAnim->GetBool("Crouch"));
}

TEST_F(PlayerTest, DisabledControllerNeitherMovesNorFalls) {
    MakePlayer({0, 3, 0});
    controller->enabled = false;
    keys.Hold(KeyCode::W);
    Run(1);
    EXPECT_NEAR(player->transform().position().y, 3, 1e-5);
    EXPECT_NEAR(player->transform().position().z, 0, 1e-5);
}

TEST_F(PlayerTest, WeaponTakeDropCooldownAndTutorial) {
    MakePlayer({0, 0, 0});
    Step(1);
    EXPECT_FALSE(weapons->_letra[0]->activeSelf());
    // Exactly at the distance: no prompt.
    player->transform().SetPosition({2, 0, 0});
    weapons->_distance = 1;
    Step(1);
    EXPECT_FALSE(weapons->_letra[0]->activeSelf());
    player->transform().SetPosition({2.5f, 0, 0});
    Step(1);
    EXPECT_TRUE(weapons->_letra[0]->activeSelf());
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_TRUE(weapons->isArmed);
    EXPECT_EQ(weapons->WeaponID, 1);
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(handKnife->activeSelf());
    EXPECT_FALSE(weapons->_letra[0]->activeSelf());
    EXPECT_TRUE(weapons->_effect[0]->GetComponent<ParticleSystem>()->isPlaying());
    Step(1);
    EXPECT_EQ(playerAnim->GetLayerWeight(4), 100.f);  // the armed pose, from the next frame

    keys.Press(KeyCode::Q);
    Step(1);
    EXPECT_FALSE(weapons->isArmed);
    EXPECT_EQ(playerAnim->GetLayerWeight(4), 0.f);  // the armed pose goes in the frame of the drop
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_FALSE(handKnife->activeSelf());
    EXPECT_EQ(knife->transform().position(), handDrop->transform().position());
    // Cooling down for a third of a second: no prompt, no take, even right beside it.
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_FALSE(weapons->isArmed);
    EXPECT_FALSE(weapons->_letra[0]->activeSelf());
    Run(0.35f);
    EXPECT_TRUE(weapons->_letra[0]->activeSelf());

    // Picking up a body drops the weapon on the next frame.
    keys.Press(KeyCode::E);
    Step(1);
    ASSERT_TRUE(weapons->isArmed);
    playerAnim->SetBool("Carry", true);
    Step(1);
    EXPECT_FALSE(weapons->isArmed);
    playerAnim->SetBool("Carry", false);

    // The tutorial offers only the first weapon.
    weapons->isTutorial = true;
    player->transform().SetPosition({-2.5f, 0, 0});
    Run(0.5f);
    EXPECT_FALSE(weapons->_letra[1]->activeSelf());
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_FALSE(weapons->isArmed);
}

TEST_F(PlayerTest, GameManagerAppliesTheSpeedAndMirrorsArmedOneFrameLate) {
    MakePlayer({0, 0, 0});
    auto& gm = MakeGameManager();
    GameManager::_endGame = true;  // left over from another scene: the reset lowers it
    GameManager::_timeScale = 0.5f;
    Step(1);
    EXPECT_FALSE(GameManager::_endGame);
    EXPECT_EQ(GameManager::_timeScale, 1.f);
    GameManager::_timeScale = 0.05f;
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(gm._timeScaleCheck, 0.05f);
    Time::SetTimeScale(1);  // set directly: holds only until the next step
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    GameManager::_timeScale = 1;

    weapons->isArmed = true;
    Step(1);
    EXPECT_TRUE(GameManager::isArmed);
    EXPECT_FALSE(gm.isArmedCheck);
    Step(1);
    EXPECT_TRUE(gm.isArmedCheck);
}

// Raises the end of the game during Update, as a fleeing student does.
struct Escaper : Component {
    int atFrame = 3;
    void Update() override {
        if (Time::frameCount() == atFrame) GameManager::_endGame = true;
    }
};

TEST_F(PlayerTest, GameOverViewIsSetUpOnceLateInTheSameFrame) {
    MakePlayer({0, 0, 0});
    auto& gm = MakeGameManager();
    auto& camObj = Point("Main Camera", {0, 5, -5});
    camObj.tag = "MainCamera";
    auto& camera = camObj.AddComponent<Camera>();
    auto& rigObj = Point("Rig", {});
    auto& rig = rigObj.AddComponent<FreeLookCamera>();
    gm._freelook = &rig;
    auto& where = Point("GameOverView", {1, 1.5f, 2});
    gm.camPosition = &where.transform();
    auto& hud = Point("Hud", {});
    auto& panel = Point("GameOverPanel", {});
    panel.SetActive(false);
    gm._disableObjects = {&hud};
    gm._enableObjects = {&panel};
    world->Make("Escaper").AddComponent<Escaper>();
    Step(2);
    EXPECT_FALSE(gm.isEnd);
    Step(1);  // frame 3: raised in Update, shown in the same frame's late step
    EXPECT_TRUE(gm.isEnd);
    EXPECT_EQ(camera.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera.backgroundColor, Color(0, 0, 0, 1));
    EXPECT_EQ(camera.cullingMask, 1 << world->scene().NameToLayer("Player"));
    EXPECT_FALSE(controller->enabled);
    EXPECT_FALSE(rig.enabled);
    EXPECT_EQ(camObj.transform().position(), where.transform().position());
    Vector3 toTenth = player->transform().GetChild(9)->position() - camObj.transform().position();
    EXPECT_LT(Vector3::Angle(camObj.transform().forward(), toTenth), 0.1f);
    EXPECT_TRUE(playerAnim->GetBool("End"));
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    // Once only: later frames change nothing, and "End" is logged once.
    hud.SetActive(true);
    Step(5);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_EQ(std::count(Log::gameLines().begin(), Log::gameLines().end(), "End"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);  // the game keeps running behind the view
    Log::ClearGameLines();
}

TEST_F(PlayerTest, GameOverWithAMissingReferenceIsTriedAgain) {
    MakePlayer({0, 0, 0});
    auto& gm = MakeGameManager();
    auto& camObj = Point("Main Camera", {0, 5, -5});
    camObj.tag = "MainCamera";
    camObj.AddComponent<Camera>();
    GameManager::_endGame = false;
    Step(1);
    GameManager::_endGame = true;
    Step(3);
    EXPECT_FALSE(gm.isEnd);  // no rig set: it stops at that step, frame after frame
    gm._freelook = &Point("Rig", {}).AddComponent<FreeLookCamera>();
    gm.camPosition = &Point("View", {0, 2, 0}).transform();
    Step(1);
    EXPECT_TRUE(gm.isEnd);
    Log::ClearGameLines();
}

}  // namespace
