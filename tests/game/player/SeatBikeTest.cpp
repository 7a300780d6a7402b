// Seats, footsteps, the bicycle and the camera settings.
#include "game/GameFixture.h"
#include "game/player/Bike.h"
#include "game/player/Cine.h"
#include "game/player/FOVswitch.h"
#include "game/player/LookAt.h"
#include "game/player/Sit.h"
#include "game/player/WalkNew.h"
#include "game/students/Talk.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/OnScreenControls.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace kokoro;
using namespace kokoro::test;

namespace {

// The pointers stay null until MakeSeat has run. Tests that loop over cases call SetUp and
// TearDown themselves, besides the pair the test framework runs around the body, so that each case
// builds its own player and seat.
class SeatTest : public GameFixture {
protected:
    // A seat at (0, 0, 5): its look point ahead, its prompt, and the object shown while free.
    Sit& MakeSeat() {
        auto& seat = Point("Seat", {0, 0, 5});
        look = &world->Make("Look", &seat);
        // The local offset is relative to the seat, so with the seat at (0, 0, 5) and not turned
        // the look point lies at (0, 1, 7). The facing test writes out that world position by hand
        // and has to change with this line.
        look->transform().localPosition = {0, 1, 2};
        auto& promptObj = world->Make("Prompt", &seat);
        prompt = &promptObj.AddComponent<PromptLabel>();
        free = &world->Make("Cushion", &seat);
        return seat.AddComponent<Sit>();
    }
    GameObject* look = nullptr;
    PromptLabel* prompt = nullptr;
    GameObject* free = nullptr;
};

TEST_F(SeatTest, PromptOnlyNearerThanOneUnit) {
    // The seat and the player share the same z, so d is the whole distance between them. The value
    // 1.0 is in the list to fix the edge: the reach is strictly less than one unit, so 0.99 works
    // and 1.0 does not.
    for (float d : {0.9f, 0.99f, 1.0f, 1.1f}) {
        SetUp();
        MakePlayer({d, 0, 5});
        MakeSeat();
        Step(2);
        EXPECT_EQ(prompt->enabled, d < 1.f) << d;
        keys.Press(KeyCode::E);
        Step(2);
        // The seat's free object doubles as the sign that she sat down: it is hidden exactly when
        // E was accepted. Two steps are given because the seat updates that object a frame after
        // the switch.
        EXPECT_EQ(!free->activeSelf(), d < 1.f) << d;
        TearDown();
    }
}

TEST_F(SeatTest, SittingPlacesHerFacingTheLookPointAndStandingKeepsHerThere) {
    MakePlayer({0.5f, 0, 5});
    Sit& seat = MakeSeat();
    // Both flags are raised beforehand so that finding them false later proves that sitting down
    // cleared them, and not merely that they were never set.
    playerAnim->SetBool("Run", true);
    playerAnim->SetBool("Move", true);
    Step(2);
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_TRUE(seat.isSit);
    EXPECT_FALSE(controller->enabled);
    EXPECT_TRUE(playerAnim->GetBool("Sit"));
    EXPECT_FALSE(playerAnim->GetBool("Run"));
    EXPECT_FALSE(playerAnim->GetBool("Move"));
    EXPECT_TRUE(Vector3::Distance(player->transform().position(), {0, 0, 5}) < 1e-4f);
    Vector3 f = player->transform().forward();
    // From the seat (0, 0, 5) to the look point (0, 1, 7) the way is (0, 1, 2), which normalises
    // to about (0, 0.447, 0.894). The height part is well away from zero, so a turn about the
    // vertical axis alone would fail the y check.
    Vector3 want = (Vector3{0, 1, 7} - Vector3{0, 0, 5}).normalized();
    EXPECT_NEAR(f.x, want.x, 1e-3f);
    EXPECT_NEAR(f.y, want.y, 1e-3f);  // a full look-at, height included
    EXPECT_NEAR(f.z, want.z, 1e-3f);
    Step(1);
    EXPECT_FALSE(prompt->enabled);  // no prompt for a seated player
    EXPECT_FALSE(free->activeSelf());

    // E again within the half-second cool-down does nothing.
    Step(27);  // 29 frames after the switch
    // This press is handled on the 29th frame after the switch. At 60 frames a second that is
    // about 0.483 s, still inside the half second.
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_TRUE(seat.isSit);
    Step(1);  // 31 frames: cool-down over
    // Handled on the 31st frame, about 0.517 s after the switch, so the same key now makes her
    // stand up. The refused press before it has not started the cool-down anew, or this one would
    // be refused too.
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_FALSE(seat.isSit);
    EXPECT_TRUE(controller->enabled);
    EXPECT_FALSE(playerAnim->GetBool("Sit"));
    EXPECT_LT(Vector3::Distance(player->transform().position(), {0, 0, 5}), 0.05f);  // not moved off
    Step(1);  // the seat's own step shows its free object the frame after
    EXPECT_TRUE(free->activeSelf());
}

TEST_F(SeatTest, BusyHandsKeepHerStanding) {
    // These are static members, so taking their addresses gives plain bool pointers and one loop
    // body can raise a different flag in each case.
    for (bool* flag : {&GameManager::isCarry, &GameManager::isKill, &GameManager::isRide, &GameManager::isTalk}) {
        SetUp();
        MakePlayer({0.5f, 0, 5});
        Sit& seat = MakeSeat();
        // She stands 0.5 from the seat, well within reach, and the flag is raised only after this
        // step. That leaves the flag as the one reason for the missing prompt and the ignored key.
        Step(1);
        *flag = true;
        keys.Press(KeyCode::E);
        Step(2);
        EXPECT_FALSE(prompt->enabled);
        EXPECT_FALSE(seat.isSit);
        TearDown();
    }
}

TEST_F(SeatTest, FootstepClipTableAndTheNextPickAfterAFifthOfASecond) {
    auto& go = Point("Feet", {});
    auto& source = go.AddComponent<AudioSource>();
    auto& walk = go.AddComponent<WalkNew>();
    walk.WalkSound = &source;
    walk.WalkS1 = "StepTile";
    walk.WalkS3 = "StepWood";
    walk.WalkS4 = "StepStone";
    walk.WalkS5 = "StepGrass";
    walk.WalkS6 = "StepGravel";
    walk.WalkS7 = "StepMat";
    // Indexed by WalkInt, with entry 0 unused. Two numbers share a clip with another one: 2 plays
    // the same tile step as 1, and 8 the same grass step as 5, which is why there are eight
    // numbers but six fields filled in.
    const char* table[] = {nullptr,     "StepTile",   "StepTile", "StepWood", "StepStone",
                           "StepGrass", "StepGravel", "StepMat",  "StepGrass"};
    Step(1);
    for (int i = 1; i <= 8; ++i) {
        walk.WalkInt = i;
        Step(1);
        EXPECT_EQ(source.clip.name(), table[i]) << i;
    }
    // The loop above ended on 8, so the source still holds the grass clip. Numbers outside 1 to 8
    // must neither clear it nor pick another, hence the same expected name for 0, 9 and -1.
    for (int other : {0, 9, -1}) {
        walk.WalkInt = other;
        Step(1);
        EXPECT_EQ(source.clip.name(), "StepGrass") << other;  // left as it was
    }

    // A fixed seed makes the draws below the same on every run.
    Random::InitState(7);
    walk.WalkInt = 3;
    Step(1);
    // Read before Walk starts the wait, so the times below count from the moment of the step: at
    // 0.18 s the fifth of a second has not run out and WalkInt must still be 3.
    double t0 = Time::timePrecise();
    walk.Walk();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip.name(), "StepWood");
    StepTo(t0 + 0.18);  // the last frame before the deadline
    EXPECT_EQ(walk.WalkInt, 3);
    // Draws from 1..8 until one differs from 3, so the change is visible.
    int seen = 3;
    // A draw gives 3 again about one time in eight, and then nothing can be seen to change, so
    // Walk is called for another. The limit of 20 passes keeps the loop finite; if it runs out,
    // the check that WalkInt differs from 3 fails.
    for (int tries = 0; tries < 20 && seen == 3; ++tries) {
        StepTo(Time::timePrecise() + 0.02);
        seen = walk.WalkInt;
        if (seen == 3) walk.Walk();
    }
    EXPECT_GE(walk.WalkInt, 1);
    EXPECT_LE(walk.WalkInt, 8);
    EXPECT_NE(walk.WalkInt, 3);
    // The number is drawn first and the clip follows it in a step, so one more frame goes by
    // before the two are compared.
    Step(1);
    EXPECT_EQ(source.clip.name(), table[walk.WalkInt]);
}

TEST_F(SeatTest, FootstepDrawsCoverOneToEightEvenly) {
    Random::InitState(1);
    // Ten slots for eight expected values: a draw of 0 or 9 then lands in a slot of its own and is
    // reported, where a shorter array would be written out of bounds.
    int counts[10] = {};
    for (int i = 0; i < 8000; ++i) ++counts[Random::Range(1, 9)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[9], 0);
    // 8000 draws over 8 values give 1000 each on average. The standard deviation of one count is
    // about 30, so a margin of 150 is five times that and still catches a lopsided range.
    for (int i = 1; i <= 8; ++i) EXPECT_NEAR(counts[i], 1000, 150) << i;
}

// The riding tests share one opening: hold E for a step to mount, then release it, so that the
// ride itself does not run with the mount key down. The speed figures they check rest on the
// maxSpeed of 12 given in MakeBike.
class BikeTest : public GameFixture {
protected:
    // A bicycle at `at` with its seat above it, the dismount point beside it and its look point
    // ahead; the camera faces +Z.
    Bike& MakeBike(Vector3 at) {
        auto& go = Point("Bicycle", at);
        auto& cc = go.AddComponent<CharacterController>();
        cc.radius = 0.3f;
        cc.height = 1.0f;
        // With a height of 1 and its centre at 0.5 the capsule's foot is level with the object's
        // origin, so a bicycle resting on ground at height 0 has a y of about 0. The gravity test
        // relies on that.
        cc.center = {0, 0.5f, 0};
        auto child = [&](const std::string& n, Vector3 local) -> Transform& {
            auto& c = world->Make(n, &go);
            c.transform().localPosition = local;
            return c.transform();
        };
        auto& bike = go.AddComponent<Bike>();
        bike._bike = &go;
        bike._position = &child("Saddle", {0, 1.1f, 0});
        bike._positionExit = &child("Exit", {1.5f, 0, 0});
        bike._look = &child("Front", {0, 1.1f, 2});
        bike._cam = &cam->transform();
        // The joystick comes from the player's controller, so MakePlayer has to be called before
        // MakeBike, as the tests here do.
        bike._joy = controller->LeftJoystick.get();
        bike.maxSpeed = 12;
        return bike;
    }
};

TEST_F(BikeTest, MountsOnlyNearerThanItsReachWithEmptyArmsAndEHeld) {
    struct Case {
        float distance;
        bool carrying;
        bool mounts;
    };
    for (Case c :
         {Case{0.9f, false, true}, Case{0.99f, false, true}, Case{1.0f, false, false}, Case{0.9f, true, false}}) {
        SetUp();
        MakePlayer({c.distance, 0, 0});
        cam->transform().SetEulerAngles({0, 0, 0});
        Bike& bike = MakeBike({0, 0, 0});
        Step(1);
        // Full arms are given through the animator's Carry flag here, not through
        // GameManager::isCarry as in the seat test.
        playerAnim->SetBool("Carry", c.carrying);
        keys.Hold(KeyCode::E);
        Step(1);
        // Mounting changes three things together: the bicycle's own state, the shared riding flag
        // and the player's controller, which is switched off while she rides. A refused mount must
        // leave all three as they were.
        EXPECT_EQ(bike.isPlay, c.mounts) << c.distance;
        EXPECT_EQ(GameManager::isRide, c.mounts) << c.distance;
        EXPECT_EQ(controller->enabled, !c.mounts) << c.distance;
        TearDown();
    }
}

TEST_F(BikeTest, SpeedsUpToItsClampAndDropsBackWhenTheStickIsLetGo) {
    MakePlayer({0.5f, 0, 0});
    cam->transform().SetEulerAngles({0, 0, 0});
    Bike& bike = MakeBike({0, 0, 0});
    Step(1);
    keys.Hold(KeyCode::E);
    Step(1);
    keys.Release(KeyCode::E);
    ASSERT_TRUE(bike.isPlay);
    EXPECT_FALSE(playerAnim->GetBool("Move"));
    Joystick::Set(0, 1);
    // Pushing adds one unit of speed a second to the starting 10, so after 1.9 s the speed is
    // about 11.9, between the two bounds and still under the cap of 12.
    Run(1.9f);
    EXPECT_GT(bike.speed, 11.8f);
    EXPECT_LT(bike.speed, 12.f);
    Run(0.2f);
    EXPECT_GE(bike.speed, 12.f);
    Run(0.9f);
    // Clamped before the frame's increase: never more than one frame's worth above the cap.
    EXPECT_LE(bike.speed, 12.f + 1.f / 60 + 1e-4f);
    EXPECT_GT(bike.transform().position().z, 20.f);
    // The rider sits at the seat of the frame before.
    EXPECT_LT(Vector3::Distance(player->transform().position(), bike._position->position()), 12.f / 60 + 0.02f);
    Joystick::Set(0, 0);
    Step(1);
    // Letting go drops the speed to the starting 10, not to 0, and does so in a single frame.
    EXPECT_FLOAT_EQ(bike.speed, 10.f);
    Joystick::Set(0, 1);
    Step(1);
    EXPECT_NEAR(bike.speed, 10.f + 1.f / 60, 1e-4f);  // each push starts again from standstill speed
}

TEST_F(BikeTest, SteersCameraRelativeWithASmoothedTurn) {
    MakePlayer({0.5f, 0, 0});
    cam->transform().SetEulerAngles({0, 90, 0});  // the camera looks along +X
    Bike& bike = MakeBike({0, 0, 0});
    Step(1);
    keys.Hold(KeyCode::E);
    Step(1);
    keys.Release(KeyCode::E);
    Joystick::Set(0, 1);  // forward, relative to the camera
    Step(1);
    float yaw1 = bike.transform().eulerAngles().y;
    EXPECT_GT(yaw1, 1.f);
    EXPECT_LT(yaw1, 89.f);  // smoothed, not snapped
    Run(1);
    EXPECT_NEAR(bike.transform().eulerAngles().y, 90.f, 0.5f);
    EXPECT_GT(bike.transform().position().x, 9.f);
    // The bicycle travels along +X from the first frame although its body is still turning. Had it
    // moved along its facing, the first frame alone would have added more to z than this margin
    // allows.
    EXPECT_NEAR(bike.transform().position().z, 0.f, 0.05f);
}

TEST_F(BikeTest, DesktopKeysAndGamepadRideButPhonesSteerByJoystickOnly) {
    struct Case {
        bool mobile;
        KeyCode key;
        Vector2 pad;
        float expectX;  // sign of the ride along X
    };
    // On a desktop D, the left arrow and the gamepad stick all steer, and KeyCode::None stands for
    // no key. With mobile set, D is held as well but the bicycle must stay where it is.
    for (Case c : {Case{false, KeyCode::D, {}, 1}, Case{false, KeyCode::LeftArrow, {}, -1},
                   Case{false, KeyCode::None, {1, 0}, 1}, Case{true, KeyCode::D, {}, 0}}) {
        SetUp();
        // The platform is chosen after SetUp and before the player or the bicycle exists, so both
        // run under it from their first frame.
        Application::Configure(c.mobile, false, true);
        MakePlayer({0.5f, 0, 0});
        cam->transform().SetEulerAngles({0, 0, 0});
        Bike& bike = MakeBike({0, 0, 0});
        Step(1);
        keys.Hold(KeyCode::E);
        Step(1);
        keys.Release(KeyCode::E);
        if (c.key != KeyCode::None) keys.Hold(c.key);
        Input::SetMoveStick(c.pad);
        // Half a second at 10 units a second or a little more carries her about 5 units, so the
        // limit of 2 leaves room for the start while the sign of x still tells the direction.
        Run(0.5f);
        float x = bike.transform().position().x;
        if (c.expectX > 0) EXPECT_GT(x, 2.f);
        else if (c.expectX < 0) EXPECT_LT(x, -2.f);
        else EXPECT_NEAR(x, 0.f, 0.05f);
        TearDown();
    }
}

TEST_F(BikeTest, QDismountsAtTheExitAndBothKeysMountAndDismountInOneFrame) {
    MakePlayer({0.5f, 0, 0});
    Bike& bike = MakeBike({0, 0, 0});
    Step(1);
    keys.Hold(KeyCode::E);
    keys.Hold(KeyCode::Q);
    // Mounting is handled before dismounting within the frame. The other order would leave her
    // riding at the end. She began 0.5 from the bicycle and ends at the exit 1.5 beside it, which
    // shows that she passed through both.
    Step(1);
    EXPECT_FALSE(bike.isPlay);
    EXPECT_FALSE(GameManager::isRide);
    EXPECT_TRUE(controller->enabled);
    EXPECT_LT(Vector3::Distance(player->transform().position(), bike._positionExit->position()), 1e-3f);
}

// Getting off: at the dismount point only where she has ground under her, room for her capsule
// and nothing between it and the bicycle; else on the other side; else where she got on; else up
// on the bicycle. The bicycle faces +Z at the origin, its dismount point 1.5 to its right; she
// gets on from just behind it.
TEST_F(BikeTest, GetsOffOnlyWhereSheCanStandAndReachOtherwiseTheOtherSideOrWhereSheGotOn) {
    const Vector3 exit{1.5f, 0, 0}, other{-1.5f, 0, 0}, mount{0, 0, -0.8f};
    auto box = [&](const char* name, Vector3 at, Vector3 size) {
        auto& b = Point(name, at);
        b.AddComponent<BoxCollider>().size = size;
    };
    // A wall along Z with its face toward the bicycle at x = face (beyond the dismount point
    // when face > 1.5, between when below).
    auto wallAt = [&](const char* name, float face, float side) {
        box(name, {face + side * 0.05f, 1, 0}, {0.1f, 2, 3});
    };
    struct Case {
        const char* what;
        Vector3 bikeAt;
        std::function<void()> build;       // before she gets on
        std::function<void()> afterMount;  // while she rides
        Vector3 want;                      // relative to the bicycle
    } cases[] = {
        {"open floor", {}, [] {}, [] {}, exit},
        // Her capsule's room: 0.3 for her radius and 0.02 to spare.
        {"a wall 0.33 past the point", {}, [&] { wallAt("Wall", 1.5f + 0.33f, 1); }, [] {}, exit},
        {"a wall 0.31 past the point", {}, [&] { wallAt("Wall", 1.5f + 0.31f, 1); }, [] {}, other},
        {"a wall between, floor beyond it", {}, [&] { wallAt("Wall", 0.9f, 1); }, [] {}, other},
        {"a crate on the point", {}, [&] { box("Crate", {1.5f, 0.4f, 0}, {0.6f, 0.8f, 0.6f}); }, [] {}, other},
        // The fixture's floor ends at x = 40; beyond it, floors lower by 0.99 and 1.01.
        {"no floor under the point", {39, 0, 0}, [] {}, [] {}, other},
        {"a floor 0.99 below", {39, 0, 0}, [&] { box("Low", {42, -0.99f - 0.1f, 0}, {4, 0.2f, 4}); }, [] {},
         Vector3{1.5f, -0.99f, 0}},
        {"a floor 1.01 below", {39, 0, 0}, [&] { box("Low", {42, -1.01f - 0.1f, 0}, {4, 0.2f, 4}); }, [] {}, other},
        // A step up at the point: up to 0.5.
        {"a step 0.49 high", {}, [&] { box("Step", {2, 0.49f / 2, 0}, {1.2f, 0.49f, 2}); }, [] {},
         Vector3{1.5f, 0.49f, 0}},
        {"a step 0.51 high", {}, [&] { box("Step", {2, 0.51f / 2, 0}, {1.2f, 0.51f, 2}); }, [] {}, other},
        {"walls on both sides", {},
         [&] {
             wallAt("WallR", 0.9f, 1);
             wallAt("WallL", -0.9f, -1);
         },
         [] {}, mount},
        {"walls on both sides and a crate where she got on", {},
         [&] {
             wallAt("WallR", 0.9f, 1);
             wallAt("WallL", -0.9f, -1);
         },
         [&] { box("Crate", {0, 0.4f, -0.8f}, {0.6f, 0.8f, 0.6f}); },
         // Close round it: ahead of it, between the walls.
         Vector3{0, 0, 0.7f}},
        {"a pen round it, closed while she rides", {}, [] {},
         [&] {
             wallAt("WallR", 0.75f, 1);
             wallAt("WallL", -0.75f, -1);
             box("WallF", {0, 1, 0.8f}, {3, 2, 0.1f});
             box("WallB", {0, 1, -0.8f}, {3, 2, 0.1f});
         },
         // Up on the bicycle: its capsule (1 high) and a hair.
         Vector3{0, 1.02f, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        MakePlayer(c.bikeAt + mount);
        Bike& bike = MakeBike(c.bikeAt);
        c.build();
        Step(1);
        keys.Hold(KeyCode::E);
        Step(1);
        keys.Release(KeyCode::E);
        ASSERT_TRUE(bike.isPlay) << c.what;
        c.afterMount();
        Step(1);
        keys.Hold(KeyCode::Q);
        Step(1);
        EXPECT_FALSE(bike.isPlay) << c.what;
        Vector3 p = player->transform().position() - c.bikeAt;
        EXPECT_LT(Vector3::Distance(p, c.want), 1e-3f)
            << c.what << ": she got off at " << p.x << " " << p.y << " " << p.z;
        keys.Release(KeyCode::Q);
        // Wherever it was, she stands there and does not fall.
        Run(0.5f);
        EXPECT_GT(player->transform().position().y, c.bikeAt.y - 1.1f) << c.what;
        EXPECT_TRUE(cc->isGrounded) << c.what;
        TearDown();
    }
}

// Its capsule sits over the front wheel, as in the scenes, so a turn swings it sideways: turned
// hard toward a wall beside it, it slides along the wall and never ends up beyond it.
TEST_F(BikeTest, TurningAgainstAWallNeverSwingsItThrough) {
    const float face = -0.6f;
    auto& wall = Point("Wall", {face - 0.05f, 1, 0});
    wall.AddComponent<BoxCollider>().size = {0.1f, 2, 40};
    MakePlayer({0.3f, 0, -0.6f});
    cam->transform().SetEulerAngles({0, 0, 0});
    Bike& bike = MakeBike({face + 0.31f, 0, -0.55f});
    auto* bikeCc = bike.GetComponent<CharacterController>();
    bikeCc->radius = 0.28f;
    bikeCc->center = {0, 0.5f, 0.55f};
    Step(1);
    keys.Hold(KeyCode::E);
    Step(1);
    keys.Release(KeyCode::E);
    ASSERT_TRUE(bike.isPlay);
    // Back the way it came, turning left: its front swings toward the wall.
    Joystick::Set(-0.17f, -0.98f);
    float nearest = 1e9f;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        nearest = std::min(nearest, bike.transform().TransformPoint(bikeCc->center).x);
    }
    EXPECT_GE(nearest, face + 0.28f - 0.01f);
    EXPECT_GT(bike.transform().position().x, face);
    EXPECT_LT(bike.transform().position().z, -2.f);  // and it did ride back
}

TEST_F(BikeTest, OwnGravityRiddenOrNot) {
    MakePlayer({10, 0, 10});
    Bike& bike = MakeBike({0, 3, 0});
    bike.Gravity = 5;
    Step(30);
    // Thirty frames are half a second, so a gravity of 5 has built up a fall speed of 2.5. The
    // player stands far away, so nobody is riding meanwhile.
    EXPECT_NEAR(bike.currentGravity(), -5.f * 30 / 60, 1e-3f);
    EXPECT_LT(bike.transform().position().y, 3.f);
    Run(2);
    EXPECT_FLOAT_EQ(bike.currentGravity(), -1.f);  // grounded: the constant push down
    EXPECT_NEAR(bike.transform().position().y, 0.f, 0.1f);

    // The drop is high enough to last: at roughly 15 to 17 units a second she would need over
    // three seconds to reach the ground, so the value read after one second is a falling one and
    // not the grounded -1.
    bike.transform().SetPosition({0, 60, 0});
    bike.Gravity = 100;
    Run(1);
    // As with the ride speed, the limit of -15 is applied before the frame's increase, so one
    // frame of gravity 100, about 1.67, can show beyond it.
    EXPECT_GE(bike.currentGravity(), -15.f - 100.f / 60);
    EXPECT_LT(bike.currentGravity(), -14.f);
}

class CameraSettingsTest : public GameFixture {
protected:
    FreeLookCamera& MakeRig() {
        auto& rig = Point("FreeLook", {}).AddComponent<FreeLookCamera>();
        // The two axes get different non-zero speeds, so that a frozen axis differs from a free
        // one and a mix-up between them on restoring would show.
        rig.m_XAxis.m_MaxSpeed = 300;
        rig.m_YAxis.m_MaxSpeed = 2;
        return rig;
    }
};

TEST_F(CameraSettingsTest, CineFreezesTheOrbitWhileItsBackgroundIsHidden) {
    struct Case {
        bool mobile, editor, test;
        bool on;
    };
    // Read together, the cases say that the component stays on for a mobile device, or in the
    // editor when its _test flag is set. The flag alone, or the editor alone, switches it off, and
    // then the orbit speeds are left untouched.
    for (Case c : {Case{true, false, false, true}, Case{false, false, false, false}, Case{false, true, true, true},
                   Case{false, false, true, false}, Case{false, true, false, false}}) {
        SetUp();
        Application::Configure(c.mobile, c.editor, true);
        FreeLookCamera& rig = MakeRig();
        auto& bg = Point("Background", {});
        auto& cine = Point("Cine", {}).AddComponent<Cine>();
        cine.cam = &rig;
        cine.Background = &bg;
        cine._test = c.test;
        Step(1);
        bg.SetActive(false);
        Step(1);
        EXPECT_EQ(cine.enabled, c.on);
        EXPECT_FLOAT_EQ(rig.m_XAxis.m_MaxSpeed, c.on ? 0.f : 300.f);
        EXPECT_FLOAT_EQ(rig.m_YAxis.m_MaxSpeed, c.on ? 0.f : 2.f);
        // Showing the background again must bring back 300 and 2, so the speeds from before the
        // freeze have to be kept somewhere while the axes read 0.
        bg.SetActive(true);
        Step(1);
        EXPECT_FLOAT_EQ(rig.m_XAxis.m_MaxSpeed, 300.f);
        EXPECT_FLOAT_EQ(rig.m_YAxis.m_MaxSpeed, 2.f);
        TearDown();
    }
}

TEST_F(CameraSettingsTest, FieldOfViewFromTheStoreAndTheSlider) {
    FreeLookCamera& rig = MakeRig();
    rig.m_Lens.FieldOfView = 60;
    auto& sgo = world->Make("Fov", &MakeCanvas());
    sgo.AddComponent<RectTransform>();
    auto& slider = sgo.AddComponent<Slider>();
    slider.minValue = 20;
    slider.maxValue = 90;
    auto& fov = Point("FovSwitch", {}).AddComponent<FOVswitch>();
    fov._cine = &rig;
    fov._FOVSlider = &slider;
    int fired = 0;
    slider.onValueChanged.AddListener([&](const Arg& v) {
        ++fired;
        fov.SwitchFOV(ArgToFloat(v));
    });
    Step(1);
    EXPECT_FLOAT_EQ(slider.value, 40.f);
    // The slider was moved to the default of 40 without telling its listeners. Otherwise the
    // start-up value would come back through SwitchFOV as if the player had chosen it.
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(rig.m_Lens.FieldOfView, 40.f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("FOV", -1), 40.f);
    slider.SetValue(55);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("FOV"), 55.f);
    rig.m_Lens.FieldOfView = 70;  // another writer is overridden next frame
    Step(1);
    EXPECT_FLOAT_EQ(rig.m_Lens.FieldOfView, 55.f);

    // The next run starts at the stored value.
    SetUp();
    // The value is written again after SetUp, so this half does not depend on what the first half
    // left in the store.
    SettingsStore::SetFloat("FOV", 55);
    FreeLookCamera& rig2 = MakeRig();
    auto& fov2 = Point("FovSwitch", {}).AddComponent<FOVswitch>();
    fov2._cine = &rig2;
    auto& sgo2 = world->Make("Fov", &MakeCanvas());
    sgo2.AddComponent<RectTransform>();
    fov2._FOVSlider = &sgo2.AddComponent<Slider>();
    fov2._FOVSlider->maxValue = 90;
    Step(1);
    EXPECT_FLOAT_EQ(fov2._FOV, 55.f);
    EXPECT_FLOAT_EQ(rig2.m_Lens.FieldOfView, 55.f);
}

TEST_F(CameraSettingsTest, LookAtFacesTheMainCameraByDefaultAndStopsWhenItsTargetGoes) {
    Camera& main = MakeMainCamera({0, 0, 10});
    auto& sign = Point("Sign", {0, 0, 0});
    auto& look = sign.AddComponent<LookAt>();
    auto& other = Point("Other", {5, 0, 0});
    auto& look2 = other.AddComponent<LookAt>();
    auto& target = Point("Target", {5, 0, 5});
    look2._target = &target.transform();
    Step(1);
    EXPECT_EQ(look._target.get(), &main.transform());
    EXPECT_NEAR(sign.transform().eulerAngles().y, 0.f, 0.01f);
    main.transform().SetPosition({10, 0, 0});
    Step(1);
    // Seen from the origin, a camera at (10, 0, 0) lies along +X, a yaw of 90. The second sign has
    // a target of its own straight ahead along +Z and stays at 0 while the camera moves.
    EXPECT_NEAR(sign.transform().eulerAngles().y, 90.f, 0.01f);
    EXPECT_NEAR(other.transform().eulerAngles().y, 0.f, 0.01f);
    target.Destroy();
    // Set by hand to an angle that neither target would give. If the sign fell back to the main
    // camera once its own target was gone, it would turn to 90 instead of keeping 45.
    other.transform().SetEulerAngles({0, 45, 0});
    Step(1);
    EXPECT_NEAR(other.transform().eulerAngles().y, 45.f, 0.01f);
}

// A sign that faces its target turns again only when that could give another rotation: after
// each kind of change its rotation is still exactly what a fresh turn toward the target gives.
TEST_F(CameraSettingsTest, LookAtTurnsAgainAfterEveryChangeThatMoves) {
    Camera& main = MakeMainCamera({0, 1, 10});
    auto& holder = Point("Holder", {2, 0, 0});
    auto& sign = world->Make("Sign", &holder);
    sign.transform().localPosition = {0, 1.5f, 0};
    sign.AddComponent<LookAt>();
    auto& other = Point("Other", {-4, 0, 3});
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"the camera moves",
         [&] {
             main.transform().SetPosition({3, 2, -6});
         }},
        {"the camera moves a hair", [&] { main.transform().localPosition.x += 1e-5f; }},
        {"the sign moves",
         [&] {
             sign.transform().localPosition = {0.5f, 1.5f, 0};
         }},
        {"its holder moves",
         [&] {
             holder.transform().SetPosition({2, 0, 1});
         }},
        {"its holder turns",
         [&] {
             holder.transform().SetEulerAngles({0, 30, 0});
         }},
        {"its holder turns and moves so that the way is the same",
         [&] {
             // The world position is put back after the holder turns, so the direction to the
             // camera is the same as before. The sign's local rotation still has to change,
             // because it is relative to a parent that went from 30 to 75 degrees.
             Vector3 at = sign.transform().position();
             holder.transform().SetEulerAngles({0, 75, 0});
             sign.transform().SetPosition(at);
         }},
        {"something else turns the sign",
         [&] {
             sign.transform().SetEulerAngles({10, 200, 0});
         }},
        {"the sign moves under another parent", [&] { sign.transform().SetParent(&other.transform()); }},
        {"nothing again", [] {}},
    };
    // The changes build on one another in a single world, so their order matters. The last case
    // repeats the first, now under the new parent.
    for (const Case& c : cases) {
        c.apply();
        Step(1);
        Quaternion made = sign.transform().localRotation;
        sign.transform().LookAt(main.transform().position());
        Quaternion fresh = sign.transform().localRotation;
        // Compared bit for bit, so a skipped turn that leaves even the last digit different is
        // caught. The dot product below checks the direction without relying on LookAt itself.
        EXPECT_EQ(std::memcmp(&made, &fresh, sizeof made), 0) << c.change;
        Vector3 toCamera = (main.transform().position() - sign.transform().position()).normalized();
        EXPECT_NEAR(Vector3::Dot(sign.transform().forward(), toCamera), 1.f, 1e-5f) << c.change;
    }
}

// A marker whose label is off may stop turning, but whenever it can be seen it faces the camera:
// shown through the marker switch it faces it at once, switched on by hand from the next frame,
// and one with something hanging below it keeps turning while its label is off.
TEST_F(CameraSettingsTest, AHiddenMarkerFacesTheCameraWheneverItCanBeSeen) {
    Camera& main = MakeMainCamera({0, 1, 10});
    auto& marker = Point("Marker", {2, 1.5f, 0});
    auto& label = marker.AddComponent<PromptLabel>();
    marker.AddComponent<LookAt>();
    auto& holder = Point("Holder", {-3, 1.5f, 1});
    auto& holderLabel = holder.AddComponent<PromptLabel>();
    holder.AddComponent<LookAt>();
    auto& hanging = world->Make("Hanging", &holder);
    hanging.transform().localPosition = {0, 0, 1};
    holderLabel.enabled = false;
    Step(1);
    auto facesCamera = [&](GameObject& go) {
        Vector3 toCamera = (main.transform().position() - go.transform().position()).normalized();
        // A dot product above 1 - 1e-5 means the two directions are less than about 0.26 degrees
        // apart.
        return Vector3::Dot(go.transform().forward(), toCamera) > 1 - 1e-5f;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        // Whether a frame passes between the change and the checks. False demands that the marker
        // already faces the camera when the call returns.
        bool step;
    } cases[] = {
        {"shown by the switch, same frame",
         [&] {
             SetMarkerShown(marker, false);
             Step(1);
             // The camera moves while the marker is hidden and no step follows, so the rotation
             // can only be right if SetMarkerShown turns the marker itself.
             main.transform().SetPosition({6, 2, -4});
             SetMarkerShown(marker, true);
         },
         false},
        {"shown by the switch, next frame",
         [&] {
             main.transform().SetPosition({-5, 1, 3});
         },
         true},
        {"switched on by hand",
         [&] {
             SetMarkerShown(marker, false);
             Step(2);
             main.transform().SetPosition({1, 4, 8});
             // This goes past SetMarkerShown, so nothing turns the marker at this moment; the
             // following step has to do it.
             label.enabled = true;
         },
         true},
        {"its object moves while hidden, shown again",
         [&] {
             SetMarkerShown(marker, false);
             Step(1);
             marker.transform().SetPosition({0, 1.5f, -2});
             Step(1);
             SetMarkerShown(marker, true);
         },
         false},
        {"shown twice", [&] { SetMarkerShown(marker, true); }, false},
    };
    for (const Case& c : cases) {
        c.apply();
        if (c.step) Step(1);
        EXPECT_TRUE(label.enabled) << c.change;
        EXPECT_TRUE(facesCamera(marker)) << c.change;
        // The holder is turned by its own step and not by the marker switch, so it is checked only
        // when a frame has passed since the camera moved.
        if (c.step) {
            EXPECT_TRUE(facesCamera(holder)) << c.change << ": something hangs below a hidden marker";
        }
    }
}

}  // namespace
