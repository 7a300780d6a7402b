// The math conventions the game's formulas assume.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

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

// World placements are kept between queries: every way a parent or the object itself can move
// (its public fields written directly, a setter, a new parent) must show in the next query.
TEST(Math, WorldPlacementFollowsEveryChangeUpTheHierarchy) {
    test::World w;
    auto& root = w.Make("R");
    auto& mid = w.Make("M", &root);
    auto& leaf = w.Make("L", &mid);
    auto& other = w.Make("O");
    leaf.transform().localPosition = {0, 0, 1};
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 leafAt;
    };
    Case cases[] = {
        {"nothing yet", [] {}, {0, 0, 1}},
        {"root field",
         [&] {
             root.transform().localPosition = {5, 0, 0};
         },
         {5, 0, 1}},
        {"middle turned", [&] { mid.transform().localRotation = Quaternion::Euler(0, 90, 0); }, {6, 0, 0}},
        {"root scaled",
         [&] {
             root.transform().localScale = {2, 2, 2};
         },
         {7, 0, 0}},
        {"leaf field",
         [&] {
             leaf.transform().localPosition = {0, 1, 1};
         },
         {7, 2, 0}},
        {"root by setter",
         [&] {
             root.transform().SetPosition({0, 0, 0});
         },
         {2, 2, 0}},
        {"middle moved to another parent", [&] { mid.transform().SetParent(&other.transform(), false); }, {1, 1, 0}},
        {"the new parent moved",
         [&] {
             other.transform().Translate({0, 0, 3});
         },
         {1, 1, 3}},
    };
    for (const Case& c : cases) {
        c.apply();
        Vector3 p = leaf.transform().position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.leafAt[i], 1e-4) << c.change << " axis " << i;
    }
    EXPECT_NEAR(leaf.transform().lossyScale().x, 1, 1e-6);
    EXPECT_NEAR(leaf.transform().eulerAngles().y, 90, 1e-3);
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

// Poses blended without the arc stay within 0.2 degrees of the arc's own, for turns up to the
// switch-over (51.7 degrees) and on both sides of it; past it the arc itself is used. Also the
// long way round: a quaternion and its negation are the same turn.
TEST(Quaternion, BlendCloseMatchesSlerp) {
    // The turn between two rotations, in double precision: Quaternion::Angle rounds small
    // differences to nothing.
    auto between = [](Quaternion p, Quaternion q) {
        double d = double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z + double(p.w) * q.w;
        double cx = double(p.w) * q.x - double(p.x) * q.w - double(p.y) * q.z + double(p.z) * q.y;
        double cy = double(p.w) * q.y + double(p.x) * q.z - double(p.y) * q.w - double(p.z) * q.x;
        double cz = double(p.w) * q.z - double(p.x) * q.y + double(p.y) * q.x - double(p.z) * q.w;
        return float(2 * std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), std::fabs(d)) * 180 / 3.14159265358979);
    };
    struct Case {
        float turn;     // degrees between the two poses
        float maxDiff;  // degrees the blend may differ from Slerp
    };
    for (Case c : {Case{2, 0.01f}, Case{20, 0.02f}, Case{45, 0.12f}, Case{51.5f, 0.18f}, Case{52, 0.02f},
                   Case{90, 0.02f}, Case{175, 0.02f}}) {
        Quaternion a = Quaternion::Euler(10, 30, -5);
        Quaternion b = a * Quaternion::AngleAxis(c.turn, Vector3{0.3f, 1, -0.2f}.normalized());
        for (Quaternion other : {b, Quaternion{-b.x, -b.y, -b.z, -b.w}}) {
            float worst = 0;
            for (int i = 0; i <= 40; ++i) {
                float t = float(i) / 40;
                worst = std::max(worst, between(Quaternion::BlendClose(a, other, t), Quaternion::Slerp(a, other, t)));
            }
            EXPECT_LE(worst, c.maxDiff) << c.turn << " degrees";
        }
        EXPECT_LT(between(Quaternion::BlendClose(a, b, 0), a), 0.01f);
        EXPECT_LT(between(Quaternion::BlendClose(a, b, 1), b), 0.01f);
        EXPECT_LT(between(Quaternion::BlendClose(a, b, 2), b), 0.01f);  // clamped
    }
}

// The look rotation as first written (a basis, then a matrix-to-quaternion conversion with plain
// divisions): the quicker one must give the same rotation, component by component, to float
// precision, over directions that take every branch, straight up and down included.
namespace {
Quaternion LookRotationByDivisions(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return Quaternion::identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
        if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

TEST(Quaternion, LookRotationMatchesTheBasisConversion) {
    struct Case {
        Vector3 forward, up;
    };
    std::vector<Case> cases = {
        {{0, 0, 1}, Vector3::up()},      {{0, 0, -1}, Vector3::up()},
        {{1, 0, 0}, Vector3::up()},      {{-1, 0, 0}, Vector3::up()},
        {{0, 1, 0}, Vector3::up()},      {{0, -1, 0}, Vector3::up()},
        {{0, 3, 0}, Vector3::up()},      {{1e-4f, 1, 0}, Vector3::up()},
        {{0, -1, 1e-4f}, Vector3::up()}, {{0.3f, -0.9f, -0.2f}, Vector3::up()},
        {{-2, 0.5f, -7}, Vector3::up()}, {{5, 0, -5}, Vector3::up()},
        {{0, 0, 1}, Vector3::forward()}, {{0, 1, 0}, Vector3::forward()},
        {{1, 2, 3}, {0.2f, 0.9f, 0.1f}}, {{0, 0, 0}, Vector3::up()},
        {{1e-6f, 0, 0}, Vector3::up()},  {{2e-5f, 0, 0}, Vector3::up()},
        {{0, 0, 1}, Vector3::zero()},
    };
    // And a sphere of directions at three lengths, so every branch of the conversion is met.
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j <= 12; ++j) {
            float yaw = float(i) * 15 * kDeg2Rad, pitch = (float(j) * 15 - 90) * kDeg2Rad;
            Vector3 d{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
            for (float len : {0.01f, 1.f, 40.f}) cases.push_back({d * len, Vector3::up()});
        }
    for (const Case& c : cases) {
        Quaternion want = LookRotationByDivisions(c.forward, c.up);
        Quaternion got = Quaternion::LookRotation(c.forward, c.up);
        for (auto [g, w] : {std::pair{got.x, want.x}, {got.y, want.y}, {got.z, want.z}, {got.w, want.w}})
            EXPECT_NEAR(g, w, 2e-6f) << c.forward.x << ", " << c.forward.y << ", " << c.forward.z;
    }
}
