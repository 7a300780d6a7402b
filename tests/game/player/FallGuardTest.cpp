// The fall guard: where she last stood, how far she may fall below it before she is brought
// back, and what counts as standing.
#include "game/GameFixture.h"
#include "game/player/FallGuard.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <limits>

using namespace kokoro;
using namespace kokoro::test;

namespace {

class FallGuardTest : public GameFixture {
protected:
    FallGuard& Guard() { return *player->GetComponent<FallGuard>(); }
    static int PutBacks() {
        const auto& lines = Log::dumpLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("fell out of the world") != std::string::npos; }));
    }
};

TEST_F(FallGuardTest, BroughtBackOnlyOnceMoreThanTenMetresBelowWhereSheLastStood) {
    struct Case {
        float below;
        bool back;
    };
    for (Case c : {Case{9.99f, false}, Case{10.f, false}, Case{10.01f, true}, Case{500.f, true}}) {
        SetUp();
        MakePlayer({3, 0, 4});
        Step(5);
        EXPECT_LT(Vector3::Distance(Guard().lastFooting, {3, 0, 4}), 1e-3f) << c.below;
        // Held where she is put, so only the guard moves her.
        controller->enabled = false;
        int before = PutBacks();
        Vector3 stood = Guard().lastFooting;
        player->transform().SetPosition({6, stood.y - c.below, 4});
        Step(1);
        Vector3 p = player->transform().position();
        if (c.back) {
            EXPECT_LT(Vector3::Distance(p, stood), 1e-5f) << c.below;
        } else {
            EXPECT_FLOAT_EQ(p.y, stood.y - c.below);
        }
        EXPECT_EQ(PutBacks() - before, c.back ? 1 : 0) << c.below;
        TearDown();
    }
}

TEST_F(FallGuardTest, NowhereAtAllIsBroughtBackToo) {
    MakePlayer({3, 0, 4});
    Step(5);
    controller->enabled = false;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        player->transform().SetPosition({bad, bad, 4});
        Step(1);
        EXPECT_LT(Vector3::Distance(player->transform().position(), {3, 0, 4}), 1e-3f);
    }
}

// Standing is scenery right under her feet: a step down still is; a seat or a saddle above the
// floor, a crate that can be knocked about or a person is not.
TEST_F(FallGuardTest, OnlySceneryRightUnderHerFeetIsAPlaceToComeBackTo) {
    struct Case {
        const char* what;
        float height;  // her feet over the floor
        const char* under;
        bool counts;
    };
    for (Case c : {Case{"on the floor", 0, nullptr, true}, Case{"0.29 over it", 0.29f, nullptr, true},
                   Case{"0.31 over it", 0.31f, nullptr, false}, Case{"on a loose crate", 0.5f, "crate", false},
                   Case{"on a student", 1.6f, "student", false}}) {
        SetUp();
        MakePlayer({0, 0, 0});
        Step(2);
        controller->enabled = false;
        if (c.under && std::string(c.under) == "crate") {
            auto& crate = Point("Crate", {10, 0.25f, 10});
            crate.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
            crate.AddComponent<Rigidbody>().isKinematic = true;
        } else if (c.under) {
            MakeStudent("Aiko", {10, 0, 10}, {{10, 0, 10}});
        }
        player->transform().SetPosition({10, c.height, 10});
        Step(1);
        EXPECT_EQ(Vector3::Distance(Guard().lastFooting, {10, c.height, 10}) < 1e-3f, c.counts) << c.what;
        TearDown();
    }
}

// She walks off the edge of the world (the floor ends at x = 40): she falls, and is brought back
// to the edge she walked off, where she stands and can walk again.
TEST_F(FallGuardTest, WalkingOffTheEdgeSheIsBroughtBackAndWalksOn) {
    MakePlayer({38, 0, 0});
    cam->transform().SetEulerAngles({0, 0, 0});
    Step(2);
    int before = PutBacks();
    keys.Hold(KeyCode::D);
    Run(2.5f);
    keys.Release(KeyCode::D);
    EXPECT_LT(player->transform().position().y, -0.5f);  // over the edge, falling
    Run(1.5f);
    EXPECT_EQ(PutBacks() - before, 1);
    Vector3 p = player->transform().position();
    EXPECT_GT(p.x, 39.f);
    EXPECT_LT(p.x, 40.4f);
    EXPECT_GT(p.y, -0.3f);
    keys.Hold(KeyCode::A);
    Run(1);
    EXPECT_LT(player->transform().position().x, p.x - 0.5f);
    EXPECT_NEAR(player->transform().position().y, 0.f, 0.01f);
}

}  // namespace
