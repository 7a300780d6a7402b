// Agents walking the mesh: exact arrival, avoidance, disabled agents, off-mesh destinations,
// objects placed by game code, and parked agents that others cannot push.
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {
namespace {

using navtest::AddBox;
using navtest::Floor;
using navtest::StandsOn;
using navtest::StandsStill;

// The tests build a floor, add agents, start the scene and then step it, checking the object's
// transform against the destination. Positions at rest are mostly compared exactly, because an
// agent that has arrived must stand on the very point it was sent to and report no velocity.
// Height is often given a small tolerance.
class NavAgentTest : public navtest::NavWorldTest {};

// A floor with a wall across the middle that has a gap at one end.
NavGeometry WalledFloor() {
    NavGeometry g = Floor(20, 20);
    // The box is given by centre and size, so the wall covers x from -10 to 6 and leaves the floor
    // open from 6 to 10.
    AddBox(g, {-2, 1, 0}, {16, 2, 0.4f}, false);
    return g;
}

TEST_F(NavAgentTest, WalksARouteStandingExactlyOnEachPointAtRest) {
    MakeScene(WalledFloor());
    auto& a = AddAgent("Student", {-5, 0, -5}, 2.5f);
    Start();
    // The route crosses the wall through its gap, the way a student's route points would.
    const Vector3 route[] = {{-5, 0, 5}, {8, 0, 5}, {8.25f, 0, -3.5f}, {0.1f, 0, -0.9f}};
    for (Vector3 p : route) {
        // The limit grows with the straight-line distance, tripled to leave time for the detour
        // through the gap. The first leg is 10 units at speed 2.5, which gives 4 + 3 * 10 / 2.5 =
        // 16.
        float limit = 4 + 3 * Vector3::Distance(a.transform().position(), p) / a.speed;
        // Like a student, the destination is set again every frame until it is reached.
        bool reached = StepUntil(
            [&] {
                // Setting the same destination again on each step must not restart the walk or
                // keep the agent from coming to rest.
                a.SetDestination(p);
                return StandsOn(a, p);
            },
            limit);
        ASSERT_TRUE(reached) << "did not reach " << p.x << "," << p.z << " from " << a.transform().position().x << ","
                             << a.transform().position().z;
        EXPECT_EQ(a.transform().position().x, p.x);
        EXPECT_EQ(a.transform().position().z, p.z);
        EXPECT_TRUE(StandsStill(a));
        EXPECT_EQ(a.remainingDistance(), 0.f);
        EXPECT_NEAR(a.transform().position().y, 0.f, 1e-3f) << "feet on the floor";
    }
    // Standing, it stays exactly put.
    Vector3 before = a.transform().position();
    // No destination is set during these steps, so any drift would come from the agent itself.
    Step(30);
    EXPECT_EQ(a.transform().position().x, before.x);
    EXPECT_EQ(a.transform().position().z, before.z);
    EXPECT_TRUE(StandsStill(a));
}

TEST_F(NavAgentTest, WalkingReportsVelocityAndFacesItsWay) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0}, 2.f);
    a.angularSpeed = 360;
    Start();
    a.SetDestination({6, 0, 0});
    // The walk is sampled partway, when the agent has reached full speed and finished turning but
    // is not yet slowing down for its destination.
    Step(90);
    EXPECT_NEAR(a.velocity().magnitude(), 2.f, 0.05f);
    EXPECT_GT(a.velocity().x, 1.9f);
    EXPECT_GT(a.transform().forward().x, 0.99f) << "turned toward +X";
    // The route is a straight line along X, so the distance left is simply the gap in x.
    EXPECT_NEAR(a.remainingDistance(), 6 - a.transform().position().x, 0.01f);
}

TEST_F(NavAgentTest, TwoAgentsPassEachOtherWithoutOverlapping) {
    MakeScene(Floor(20, 8));
    auto& a = AddAgent("A", {-6, 0, 0});
    // The small offset in z keeps the two from meeting exactly head-on.
    auto& b = AddAgent("B", {6, 0, 0.05f});
    Start();
    a.SetDestination({6, 0, 0});
    b.SetDestination({-6, 0, 0.05f});
    float closest = 1e9f;
    bool both = StepUntil(
        [&] {
            // The gap is measured on every check, since the closest moment comes midway and is
            // gone by the time both arrive.
            closest = std::min(closest, Vector3::Distance(a.transform().position(), b.transform().position()));
            return StandsOn(a, {6, 0, 0}) && StandsOn(b, {-6, 0, 0.05f});
        },
        20);
    ASSERT_TRUE(both);
    // The centres may come as near as nine tenths of the two radii added together, so a slight
    // brush is tolerated.
    EXPECT_GT(closest, (a.radius + b.radius) * 0.9f) << "they stepped aside for each other";
    EXPECT_TRUE(StandsStill(a) && StandsStill(b));
}

TEST_F(NavAgentTest, AParkedAgentIsNotPushedByOthers) {
    MakeScene(Floor(20, 8));
    auto& sitting = AddAgent("Sitting", {0, 0, 0});
    auto& walker = AddAgent("Walker", {-6, 0, 0.1f});
    Start();
    // The agent first walks half a unit, so it is parked by having arrived and not merely by never
    // having moved.
    sitting.SetDestination({0.5f, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return StandsOn(sitting, {0.5f, 0, 0}); }, 5));
    Vector3 parked = sitting.transform().position();
    walker.SetDestination({6, 0, 0.1f});
    ASSERT_TRUE(StepUntil(
        [&] {
            // Checked throughout the walk, so a push that is later undone still fails. The
            // walker's straight line passes within 0.1 of the parked agent, and the walker alone
            // has to go around.
            EXPECT_EQ(sitting.transform().position().x, parked.x);
            EXPECT_EQ(sitting.transform().position().z, parked.z);
            EXPECT_TRUE(StandsStill(sitting));
            return StandsOn(walker, {6, 0, 0.1f});
        },
        20));
}

TEST_F(NavAgentTest, ADestinationSetWhileDisabledIsWalkedOnceEnabled) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {0, 0, 0});
    Start();
    a.enabled = false;
    // The destination is kept while the agent is disabled. Nothing sets it again after enabling,
    // so the walk must start from this call.
    a.SetDestination({4, 0, 3});
    Step(60);
    EXPECT_EQ(a.transform().position(), Vector3(0, 0, 0)) << "a disabled agent leaves its object alone";
    EXPECT_TRUE(StandsStill(a));
    a.enabled = true;
    EXPECT_TRUE(StepUntil([&] { return StandsOn(a, {4, 0, 3}); }, 6));
    EXPECT_TRUE(StandsStill(a));
}

TEST_F(NavAgentTest, DisablingMidWalkFreezesTheObjectAndResumesLater) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0});
    Start();
    a.SetDestination({6, 0, 0});
    Step(60);
    a.enabled = false;
    // The resting place is recorded after one step with the agent disabled, and the object must
    // hold it from then on.
    Step(1);
    Vector3 frozen = a.transform().position();
    Step(60);
    EXPECT_EQ(a.transform().position(), frozen);
    a.enabled = true;
    EXPECT_TRUE(StepUntil([&] { return StandsOn(a, {6, 0, 0}); }, 10));
}

TEST_F(NavAgentTest, DestinationsOffTheMeshGoToItsNearestPoint) {
    NavGeometry g = Floor(20, 20);
    // The obstacle covers x from -2 to 2 and z from 3 to 7, with its top at height 2.
    AddBox(g, {0, 1, 5}, {4, 2, 4}, false);
    struct Case {
        const char* what;
        Vector3 destination;
    } cases[] = {
        {"beyond the floor's edge", {25, 0, 0}},
        {"inside an obstacle", {0, 0, 5}},
        {"on top of an obstacle", {0.5f, 2, 5.5f}},
        {"high above the floor", {3, 10, -3}},
    };
    MakeScene(g);
    auto& a = AddAgent("Student", {-5, 0, -5}, 3.f);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 nearest;
        // The expected point comes from the mesh itself. The range of 100 is ample for the
        // farthest case, which lies 15 units past the floor's edge.
        ASSERT_TRUE(nav().SamplePosition(c.destination, 100, nearest));
        a.SetDestination(c.destination);
        // The destination itself cannot be stood on in these cases, so the wait asks the agent
        // whether it has arrived and the position is compared with the nearest point.
        ASSERT_TRUE(StepUntil([&] { return a.arrived(); }, 15));
        EXPECT_EQ(a.transform().position().x, nearest.x);
        EXPECT_EQ(a.transform().position().z, nearest.z);
        EXPECT_NEAR(a.transform().position().y, 0, 1e-3f) << "on the floor, never on the obstacle";
        EXPECT_TRUE(StandsStill(a));
    }
}

TEST_F(NavAgentTest, AnObjectPlacedByCodeTakesItsAgentAlong) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, -6});
    Start();
    a.SetDestination({6, 0, -6});
    Step(60);
    // Placed elsewhere while walking: it carries on toward its destination from there.
    a.transform().SetPosition({-6, 0, 6});
    Step(1);
    // One step is enough for the agent to take over the new place. The tolerance allows for the
    // distance it walks in that step.
    EXPECT_NEAR(a.transform().position().z, 6, 0.1f);
    EXPECT_TRUE(StepUntil([&] { return StandsOn(a, {6, 0, -6}); }, 15));
    // Placed while standing (a student seated off the walkable area), with the destination
    // where she now is: she stays exactly there, at rest.
    Vector3 seat(2, 0, 9.95f);
    a.transform().SetPosition(seat);
    // Seat and destination are the same point, so the agent must not be drawn to the nearest point
    // of the mesh.
    a.SetDestination(seat);
    Step(30);
    EXPECT_EQ(a.transform().position(), seat);
    EXPECT_TRUE(StandsStill(a));
    // Turned by code while standing: the turn holds.
    a.transform().SetEulerAngles({0, 180, 0});
    Step(10);
    // Half a turn about the vertical axis points forward along -Z, so its z is close to -1.
    EXPECT_LT(a.transform().forward().z, -0.99f);
}

TEST_F(NavAgentTest, WarpPutsTheAgentOnTheMesh) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {0, 0, 0});
    Start();
    a.Warp({3, 1.5f, 3});
    Step(1);
    EXPECT_NEAR(a.transform().position().x, 3, 1e-4f);
    // The warp was given a height of 1.5, but the agent lands on the floor below it.
    EXPECT_NEAR(a.transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(a.transform().position().z, 3, 1e-4f);
}

TEST_F(NavAgentTest, SpeedZeroStandsAtExactlyZeroVelocity) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0});
    Start();
    a.SetDestination({6, 0, 0});
    Step(60);
    a.speed = 0;
    // These steps give the agent time to lose its speed before the exact checks.
    Step(60);
    EXPECT_TRUE(StandsStill(a));
    Vector3 held = a.transform().position();
    Step(30);
    EXPECT_EQ(a.transform().position(), held);
    a.speed = 4;
    // Restoring the speed is enough to go on, as the destination was kept.
    EXPECT_TRUE(StepUntil([&] { return StandsOn(a, {6, 0, 0}); }, 8));
}

TEST_F(NavAgentTest, IsStoppedHoldsTheAgentWithoutForgettingItsDestination) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0});
    Start();
    a.SetDestination({6, 0, 0});
    Step(60);
    a.isStopped = true;
    Step(60);
    EXPECT_TRUE(StandsStill(a));
    // Still on the starting side of the middle, so the agent was held on its way and had not
    // already arrived.
    EXPECT_LT(a.transform().position().x, 0);
    a.isStopped = false;
    EXPECT_TRUE(StepUntil([&] { return StandsOn(a, {6, 0, 0}); }, 10));
}

TEST_F(NavAgentTest, StoppingDistanceStopsShortAtRest) {
    MakeScene(Floor(20, 20));
    auto& a = AddAgent("Student", {-6, 0, 0});
    a.stoppingDistance = 2;
    Start();
    a.SetDestination({6, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return a.arrived(); }, 10));
    // The destination is at x = 6 and the stopping distance is 2, so the agent rests near x = 4.
    EXPECT_NEAR(a.transform().position().x, 4, 0.1f);
    EXPECT_TRUE(StandsStill(a));
}

TEST_F(NavAgentTest, FollowsAMovingTargetAndStandsOnItWhenItStops) {
    MakeScene(WalledFloor());
    auto& a = AddAgent("Student", {-5, 0, -5}, 3.f);
    Start();
    Vector3 target(-5, 0, 5);
    for (int i = 0; i < 240; ++i) {  // the followed player strolls along +X
        // Over 240 steps the target moves 6 units, from x = -5 to 1. It stays on the far side of
        // the wall, so the follower has to find the gap while its destination keeps changing.
        target.x += 1.5f / 60;
        a.SetDestination(target);
        Step();
    }
    EXPECT_TRUE(StepUntil(
        [&] {
            a.SetDestination(target);
            return StandsOn(a, target);
        },
        10));
}

TEST_F(NavAgentTest, ACrowdThatOutgrowsItsRoomKeepsEveryoneWalking) {
    MakeScene(Floor(40, 40));
    std::vector<NavMeshAgent*> agents;
    auto add = [&](int i) {
        // Ten agents to a row, 3 units apart: number 59 starts at x = 12, z = 0. Each goes 1.5
        // units along both axes, so the destinations keep the same spacing and no two agents want
        // one spot.
        auto& a = AddAgent("S" + std::to_string(i), {-15.f + (i % 10) * 3, 0, -15.f + (i / 10) * 3}, 3.f);
        a.SetDestination(a.transform().position() + Vector3(1.5f, 0, 1.5f));
        agents.push_back(&a);
    };
    for (int i = 0; i < 60; ++i) add(i);
    Start();
    // The first 60 are already walking when the rest join, so growing the crowd must not lose
    // their destinations.
    Step(10);
    for (int i = 60; i < 70; ++i) add(i);  // more students than the crowd had room for
    EXPECT_TRUE(StepUntil(
        [&] {
            for (NavMeshAgent* a : agents)
                if (!StandsOn(*a, a->destination)) return false;
            return true;
        },
        10));
}

TEST_F(NavAgentTest, AnAgentOffTheMeshStandsStill) {
    MakeScene(Floor(10, 10));
    auto& a = AddAgent("Student", {40, 0, 40});
    Start();
    a.SetDestination({0, 0, 0});
    Step(30);
    // The floor ends at 5, far from this agent. It is neither moved onto the mesh nor sent toward
    // a destination that is itself reachable.
    EXPECT_EQ(a.transform().position(), Vector3(40, 0, 40));
    EXPECT_TRUE(StandsStill(a));
}

}  // namespace
}  // namespace kokoro
