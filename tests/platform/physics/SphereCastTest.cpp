// Sphere casts and the nearest-surface query: a ball meets what passes within its radius of
// the line (and not what passes just outside), every collider once and nearest first, only on
// the asked layers, and a ball that starts against a wall may leave it.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"

using namespace kokoro;
using kokoro::test::PhysicsFixture;

class SphereCastTest : public PhysicsFixture {};

TEST_F(SphereCastTest, MeetsWhatPassesWithinItsRadiusOfTheLine) {
    // A wall whose face is at x = 1, beside a cast along +Z from the origin.
    Box("Wall", {1.5f, 0, 5}, {1, 4, 2});
    struct Case {
        float radius;
        bool hits;
    } cases[] = {{0.95f, false}, {0.99f, false}, {1.01f, true}, {1.05f, true}};
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = physics().SphereCast({0, 0, 0}, c.radius, {0, 0, 1}, 10, LayerMask::Everything, hit);
        EXPECT_EQ(got, c.hits) << "radius " << c.radius;
        if (got) {
            EXPECT_EQ(hit.gameObject->name, "Wall");
            // Touches the wall's near edge (z = 4) a little before the ball's centre reaches it.
            EXPECT_GT(hit.distance, 3.f);
            EXPECT_LT(hit.distance, 4.f);
        }
    }
    // A ray along the same line misses altogether: the reason the camera casts a ball.
    RaycastHit ray;
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything, ray));
}

TEST_F(SphereCastTest, StopsAtTheDistanceOfTheBallsSurface) {
    Box("Ahead", {0, 0, 5.5f}, {4, 4, 1});  // face at z = 5
    struct Case {
        float radius, maxDistance;
        bool hits;
    } cases[] = {
        {0.5f, 4.45f, false},  // the ball ends 0.05 short of the face
        {0.5f, 4.55f, true},
        {0.2f, 4.75f, false},
        {0.2f, 4.85f, true},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = physics().SphereCast({0, 0, 0}, c.radius, {0, 0, 1}, c.maxDistance, LayerMask::Everything, hit);
        EXPECT_EQ(got, c.hits) << "radius " << c.radius << " to " << c.maxDistance;
        if (got) {
            EXPECT_NEAR(hit.distance, 5 - c.radius, 0.02f);
        }
    }
}

TEST_F(SphereCastTest, AllGivesEachColliderOnceNearestFirstOnTheAskedLayers) {
    BoxCollider& far = Box("Far", {0, 0, 8}, {2, 2, 0.5f});
    Box("Near", {0, 0, 3}, {2, 2, 0.5f});
    BoxCollider& person = Box("Person", {0.3f, 0, 5}, {0.5f, 2, 0.5f});
    person.gameObject().layer = 9;  // Student
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics().SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 20, LayerMask::Everything, hits), 3);
    EXPECT_EQ(hits[0].gameObject->name, "Near");
    EXPECT_EQ(hits[1].gameObject->name, "Person");
    EXPECT_EQ(hits[2].gameObject->name, "Far");
    ASSERT_EQ(physics().SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 20, 1 << 9, hits), 1);
    EXPECT_EQ(hits[0].gameObject->name, "Person");

    // The nearest one that stops it, skipping what the caller lets through.
    RaycastHit hit;
    ASSERT_TRUE(physics().SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 20, LayerMask::Everything, hit,
                                     [](const Collider& c) { return c.gameObject().name != "Near"; }));
    EXPECT_EQ(hit.gameObject->name, "Person");
    far.isTrigger = true;  // volumes never stop a cast
    ASSERT_EQ(physics().SphereCastAll({0, 4, 0}, 0.3f, {0, 0, 1}, 20, LayerMask::Everything, hits), 0);
}

TEST_F(SphereCastTest, ABallStartingAgainstAWallMayLeaveIt) {
    Box("Wall", {0, 0, -0.6f}, {4, 4, 1});  // face at z = -0.1, the ball of 0.2 overlaps it
    RaycastHit hit;
    EXPECT_FALSE(physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 5, LayerMask::Everything, hit));
    EXPECT_TRUE(physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, -1}, 5, LayerMask::Everything, hit));
}

TEST_F(SphereCastTest, NearestSurfaceAroundAPoint) {
    Box("Wall", {0, 0, 1.5f}, {4, 4, 1});  // face at z = 1
    Box("Pillar", {-3, 0, 0}, {1, 4, 1});  // face at x = -2.5
    struct Case {
        Vector3 at;
        float reach, nearest;
    } cases[] = {
        {{0, 0, 0}, 2, 1},          // the wall, not the pillar
        {{0, 0, 0.8f}, 2, 0.2f},    // just inside the lens radius
        {{0, 0, 0.75f}, 2, 0.25f},  // just outside it
        {{0, 0, 0}, 0.9f, 0.9f},    // nothing within reach: the reach itself
        {{-2, 0, 0}, 3, 0.5f},      // the pillar
        // The pillar's corner: sqrt(2.5), plus a hair as box corners are rounded by the 0.04
        // collision margin.
        {{-2, 0, -2}, 3, 1.592f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(physics().NearestSurface(c.at, c.reach, LayerMask::Everything), c.nearest, 0.01f)
            << "at " << c.at.x << " " << c.at.y << " " << c.at.z;
    // Only counted colliders.
    EXPECT_NEAR(physics().NearestSurface({0, 0, 0}, 3, LayerMask::Everything,
                                         [](const Collider& c) { return c.gameObject().name == "Pillar"; }),
                2.5f, 0.01f);
}
