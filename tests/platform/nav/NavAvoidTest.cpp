// Agents and the player, who walks by her own character controller: students steer round her,
// never stand inside her, wait beside a point she stands on and arrive on it exactly once she
// has moved off.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace kokoro {
namespace {

using navtest::Floor;
using navtest::StandsOn;
using navtest::StandsStill;

class NavAvoidTest : public navtest::NavWorldTest {
protected:
    // The player's capsule: radius 0.3, standing with her feet at `at`.
    CharacterController& AddPlayer(Vector3 at) {
        auto& go = scene_->CreateGameObject("Player");
        go.transform().SetPosition(at);
        auto& cc = go.AddComponent<CharacterController>();
        cc.radius = 0.3f;
        cc.height = 1.6f;
        cc.center = {0, 0.8f, 0};
        return cc;
    }
    static float Apart(const NavMeshAgent& a, const CharacterController& cc) {
        Vector3 p = a.transform().position(), q = cc.transform().position();
        return std::hypot(p.x - q.x, p.z - q.z);
    }
    // Steps `seconds`, keeping the closest the agent came to the player.
    float Closest(const NavMeshAgent& a, const CharacterController& cc, float seconds) {
        float closest = 1e9f;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Step();
            closest = std::min(closest, Apart(a, cc));
        }
        return closest;
    }
};

TEST_F(NavAvoidTest, AStudentWaitsBesideThePlayerOnHerPointAndArrivesExactlyOnceSheLeaves) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-5, 0, 0}, 1.5f);
    const Vector3 point(3, 0, 0);
    auto& player = AddPlayer(point);
    Start();
    a.SetDestination(point);
    const float touching = a.radius + player.radius;
    EXPECT_GE(Closest(a, player, 8), touching) << "never inside her";
    EXPECT_FALSE(a.arrived());
    EXPECT_TRUE(a.hasPath()) << "still on its way";
    EXPECT_TRUE(StandsStill(a)) << "it waits, without treading on the spot";
    EXPECT_LT(Apart(a, player), touching + 0.5f) << "beside her, not far off";
    Vector3 waiting = a.transform().position();
    Step(60);
    EXPECT_EQ(a.transform().position(), waiting);

    player.transform().SetPosition({3, 0, 3});  // she walks off
    ASSERT_TRUE(StepUntil([&] { return StandsOn(a, point); }, 5));
    EXPECT_EQ(a.transform().position().x, point.x);
    EXPECT_EQ(a.transform().position().z, point.z);
    EXPECT_TRUE(StandsStill(a));
    EXPECT_TRUE(a.arrived());
}

TEST_F(NavAvoidTest, ThePointIsTakenOnlyWhileTheTwoCapsulesWouldOverlap) {
    // The player stands beside the point, off the student's way in: just inside the two radii
    // the point is hers, just outside it the student stands on it next to her.
    struct Case {
        float offset;
        bool arrives;
    } cases[] = {{0.58f, false}, {0.62f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        MakeScene(Floor(20, 20));
        auto& a = AddAgent("Student", {-5, 0, 0}, 1.5f);
        const Vector3 point(3, 0, 0);
        auto& player = AddPlayer(point + Vector3(0, 0, c.offset));
        Start();
        a.SetDestination(point);
        float closest = Closest(a, player, 10);
        EXPECT_GE(closest, a.radius + player.radius);
        EXPECT_EQ(StandsOn(a, point), c.arrives);
        EXPECT_EQ(a.arrived(), c.arrives);
        EXPECT_TRUE(StandsStill(a));
    }
}

TEST_F(NavAvoidTest, AStudentWalksRoundThePlayerStandingInHerWay) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-5, 0, 0}, 1.5f);
    auto& player = AddPlayer({0, 0, 0.05f});
    Start();
    const Vector3 point(5, 0, 0);
    a.SetDestination(point);
    float closest = 1e9f;
    bool reached = StepUntil(
        [&] {
            closest = std::min(closest, Apart(a, player));
            return StandsOn(a, point);
        },
        15);
    ASSERT_TRUE(reached);
    EXPECT_GE(closest, a.radius + player.radius);
    EXPECT_TRUE(StandsStill(a));
}

TEST_F(NavAvoidTest, APlayerWalkingIntoAWalkingStudentNeverEndsUpInsideHer) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0}, 1.5f);
    auto& player = AddPlayer({6, 0, 0});
    Start();
    a.SetDestination({6, 0, 0});
    float closest = 1e9f;
    // She strolls head-on toward the student, placed frame by frame as her controller would.
    for (int i = 0; i < 600; ++i) {
        Vector3 p = player.transform().position();
        if (p.x > -6) player.transform().SetPosition(p + Vector3(-1.f / 60, 0, 0));
        Step();
        closest = std::min(closest, Apart(a, player));
    }
    EXPECT_GE(closest, a.radius + player.radius);
    EXPECT_TRUE(StandsOn(a, {6, 0, 0})) << "the point is free once she has passed";
}

// A goal that goes where the player goes (a follower's): the student waits beside her while she
// stands, and sets off after her once she walks off with it, instead of waiting where she was.
TEST_F(NavAvoidTest, AStudentWaitingBesideThePlayerWalksAfterHerWhenSheTakesTheGoalAlong) {
    MakeScene(Floor(30, 30));
    auto& a = AddAgent("Student", {-5, 0, 0}, 1.f);
    auto& player = AddPlayer({0, 0, 0});
    Start();
    auto goal = [&] { return player.transform().position(); };
    for (int i = 0; i < 8 * 60; ++i) {
        a.SetDestination(goal());
        Step();
    }
    ASSERT_TRUE(StandsStill(a)) << "waiting beside her";
    Vector3 waited = a.transform().position();
    for (int i = 0; i < 6 * 60; ++i) {  // she strolls off along -Z, the goal with her
        player.transform().SetPosition(player.transform().position() + Vector3(0, 0, -0.8f / 60));
        a.SetDestination(goal());
        Step();
    }
    EXPECT_GT(Vector3::Distance(a.transform().position(), waited), 3.f) << "she went after her";
    EXPECT_LT(Apart(a, player), a.radius + player.radius + 1.f) << "and keeps close";
    EXPECT_GE(Apart(a, player), a.radius + player.radius);
}

// Walking behind the player at her pace, a student is not slowed down by her: the crowd reads
// the player's velocity from where she walked, not from her controller's last move alone.
TEST_F(NavAvoidTest, AStudentWalkingBehindThePlayerAtHerPaceKeepsHerPace) {
    MakeScene(Floor(30, 10));
    auto& a = AddAgent("Student", {-10, 0, 0}, 1.f);
    auto& player = AddPlayer({-8, 0, 0});
    Start();
    a.SetDestination({12, 0, 0});
    float slowest = 1e9f;
    for (int i = 0; i < 7 * 60; ++i) {
        player.transform().SetPosition(player.transform().position() + Vector3(1.f / 60, 0, 0));
        Step();
        if (i >= 60) slowest = std::min(slowest, a.velocity().magnitude());  // once up to speed
    }
    EXPECT_GT(slowest, 0.97f);
    EXPECT_GE(Apart(a, player), a.radius + player.radius);
}

}  // namespace
}  // namespace kokoro
