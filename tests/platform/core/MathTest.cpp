// The math conventions the game's formulas assume.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "support/World.h"

using namespace kokoro;

TEST(Math, YawTurnsForwardTowardRight) {
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 90, 1e-3);
    // Pitch down is positive x.
    Vector3 d = Quaternion::Euler(30, 0, 0) * Vector3::forward();
    EXPECT_LT(d.y, 0);
}

TEST(Math, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    for (Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                   Case{{0, 370, 0}, {0, 10, 0}}, Case{{45, 180, 0}, {45, 180, 0}}}) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << i;
    }
}

TEST(Math, LookAtAndTransformHierarchy) {
    test::World w;
    auto& parent = w.Make("P");
    auto& child = w.Make("C", &parent);
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().localPosition = {0, 0, 2};
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    child.transform().SetPosition({1, 0, 5});
    EXPECT_NEAR(child.transform().localPosition.x, -5, 1e-4);

    auto& looker = w.Make("L");
    looker.transform().SetEulerAngles({0, 33, 0});
    looker.transform().LookAt(looker.transform().position());  // itself: rotation kept
    EXPECT_NEAR(looker.transform().eulerAngles().y, 33, 1e-3);
    looker.transform().LookAt(Vector3{-1, 0, 0});
    EXPECT_NEAR(looker.transform().eulerAngles().y, 270, 1e-3);
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());
}

TEST(Mathf, AnglesAndSmoothing) {
    struct Case {
        float a, b, delta;
    };
    for (Case c : {Case{0, 90, 90}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, -180, 180},
                   Case{720, 0, 0}})
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4) << c.a << " " << c.b;
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, 1e-4);
    EXPECT_NEAR(Mathf::Repeat(725, 360), 5, 1e-4);

    float v = 0;
    EXPECT_EQ(Mathf::SmoothDampAngle(10, 50, v, 0.1f, 0), 10);  // no time, no move, no NaN
    EXPECT_EQ(v, 0);
    // Across the wrap: from 350 toward 10 goes up through 360, unwrapped.
    float angle = 350;
    for (int i = 0; i < 120; ++i) angle = Mathf::SmoothDampAngle(angle, 10, v, 0.1f, 1.f / 60);
    EXPECT_NEAR(angle, 370, 1e-2);
    // Never overshoots the target.
    float x = 0, vx = 0, peak = 0;
    for (int i = 0; i < 200; ++i) peak = std::max(peak, x = Mathf::SmoothDamp(x, 1, vx, 0.3f, 1.f / 60));
    EXPECT_LE(peak, 1.f);
}

TEST(Random, ExclusiveMaximumAndSeeded) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(1, 10));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    float fa = Random::Range(0.f, 1.f);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.f, 1.f), fa);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
