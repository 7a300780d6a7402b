// The character controller: stairs, walls, slopes, ledges, hits, switches and warps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Drives character controllers through small scenes built of boxes and checks where they end up,
// whether they count as grounded and which contacts they report. Tests call Move directly or go
// through Walk and Rest, which follow the gravity move with a Step, and the falling speed carries
// over from one Walk call to the next. HitRecorder sits on the controller's own object and gathers
// the contact callbacks for a test to read afterwards. Expected stops follow from a capsule radius
// of 0.5: a wall face at z = 2.5 holds the feet at z = 2.
struct HitRecorder : Component {
    // Parallel to normals: entry i of both belongs to the same contact, in the order the contacts
    // were reported.
    std::vector<std::string> names;
    std::vector<Vector3> normals;
    void OnControllerColliderHit(ControllerColliderHit& hit) override {
        names.push_back(hit.gameObject->name);
        normals.push_back(hit.normal);
    }
};

class Controllers : public PhysicsFixture {
protected:
    // Walks as the player does each frame: a horizontal move, then a gravity move that keeps a
    // small downward speed on the ground and accelerates in the air.
    void Walk(CharacterController& cc, Vector3 velocity, float seconds, float* lowestFallSpeed = nullptr) {
        const float dt = 0.02f;
        // A call with 0.02 seconds makes exactly one pass, which lets a test look at the
        // controller after every frame.
        for (float t = 0; t < seconds; t += dt) {
            cc.Move(Vector3(velocity.x, 0, velocity.z) * dt);
            // Read between the two moves, so it tells what the horizontal move left. On the ground
            // the speed is set back to -2, a push of 0.04 down each frame; in the air it goes
            // -2.196, -2.392 and so on, no faster than -20.
            if (cc.isGrounded) fall_ = -2;
            else fall_ = std::max(fall_ - 9.8f * dt, -20.f);
            // Falling is negative, so the minimum is the fastest fall. The caller sets the
            // starting value, and it is never reset here.
            if (lowestFallSpeed) *lowestFallSpeed = std::min(*lowestFallSpeed, fall_);
            cc.Move({0, fall_ * dt, 0});
            Step();
        }
    }
    // The object's position is one metre above the soles, which is why tests that place the
    // transform by hand use y = 1 to stand on the floor.
    Vector3 Feet(CharacterController& cc) { return cc.transform().position() - Vector3(0, 1, 0); }
    // A member, not a local of Walk, so that a fall spread over many short Walk calls keeps
    // accelerating.
    float fall_ = 0;
};

}  // namespace

TEST_F(Controllers, StandsOnTheFloorGrounded) {
    Floor();
    auto& cc = Controller("Player", {0, 0.5f, 0});
    Walk(cc, {}, 1);
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
    EXPECT_NEAR(Feet(cc).x, 0, 1e-4f);
}

TEST_F(Controllers, ClimbsStairsUpToTheStepOffset) {
    struct Case {
        float rise;
        bool climbs;
    };
    // The rises bracket the step offset: 0.28 must still be climbed, 0.4 must not.
    for (Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(c.rise);
        SetUp();
        Floor();
        for (int i = 0; i < 6; ++i) {
            float top = c.rise * float(i + 1);
            // Each step is a solid block from the floor up, 0.5 deep, so the first riser is at z =
            // 2 and the last step ends at z = 5.
            Box("Step" + std::to_string(i), {0, top / 2, 2 + 0.5f * float(i) + 0.25f}, {4, top, 0.5f});
        }
        // Level with the sixth step and reaching from z = 5 to 9. Six metres of walking at full
        // speed end on it, so the height checked is the top of the whole flight.
        Box("Landing", {0, c.rise * 3, 7}, {4, c.rise * 6, 4});
        auto& cc = Controller("Player", {0, 0, 0});
        Walk(cc, {0, 0, 2}, 3);
        if (c.climbs) {
            EXPECT_NEAR(Feet(cc).y, c.rise * 6, 0.03f);
            EXPECT_GT(Feet(cc).z, 5.5f);
            EXPECT_TRUE(cc.isGrounded);
        } else {
            EXPECT_NEAR(Feet(cc).y, 0, 0.03f);
            EXPECT_NEAR(Feet(cc).z, 2 - 0.5f, 0.02f);  // stopped at the first riser
        }
        TearDown();
    }
}

TEST_F(Controllers, SlidesAlongWallsAndStopsAtThem) {
    Floor();
    Box("Wall", {0, 1, 3}, {20, 2, 1});
    auto& cc = Controller("Player", {0, 0, 0});
    auto& rec = cc.gameObject().AddComponent<HitRecorder>();
    Walk(cc, {2, 0, 2}, 2);  // diagonally into the wall
    EXPECT_NEAR(Feet(cc).z, 2.5f - 0.5f, 0.02f);
    // Unhindered she would cover 4 metres in x, so the wall may cost hardly any of the sideways
    // speed.
    EXPECT_GT(Feet(cc).x, 3.5f);  // kept going along it
    EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
    bool hitWall = false;
    for (size_t i = 0; i < rec.names.size(); ++i)
        if (rec.names[i] == "Wall") {
            hitWall = true;
            // The normal points from the wall back at the walker, who comes from lower z.
            EXPECT_NEAR(rec.normals[i].z, -1, 0.05f);
        }
    EXPECT_TRUE(hitWall);
    EXPECT_NE(std::find(rec.names.begin(), rec.names.end(), "Floor"), rec.names.end());

    // Head on, it stops dead.
    float x = Feet(cc).x;
    Walk(cc, {0, 0, 3}, 0.5f);
    EXPECT_NEAR(Feet(cc).x, x, 0.01f);
    EXPECT_NEAR(Feet(cc).z, 2.f, 0.02f);
}

TEST_F(Controllers, WillNotClimbSlopesSteeperThanTheLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        SetUp();
        Floor();
        // A long ramp rising toward +z, its foot at z = 2.
        float a = c.degrees * kDeg2Rad, length = 8;
        auto& ramp = Box("Ramp", {0, 0, 0}, {6, 0.2f, length});
        // The minus sign lifts the end toward +z. Placing the centre half a length up the slope
        // then brings the low end to y = 0, z = 2: at 30 degrees the centre lies at y = 2, z =
        // 5.46.
        ramp.transform().SetRotation(Quaternion::Euler(-c.degrees, 0, 0));
        ramp.transform().SetPosition(Vector3(0, std::sin(a) * length / 2, 2 + std::cos(a) * length / 2));
        auto& cc = Controller("Player", {0, 0, 0});
        Walk(cc, {0, 0, 2}, 3);
        if (c.climbs) EXPECT_GT(Feet(cc).y, 1.5f);
        else EXPECT_LT(Feet(cc).y, 0.35f);
        TearDown();
    }
}

TEST_F(Controllers, FallsOffALedgeAndIsGroundedAgain) {
    Floor();
    Box("Platform", {0, 1, 0}, {4, 2, 4});  // top at y = 2, edge at z = 2
    auto& cc = Controller("Player", {0, 2, 0});
    Walk(cc, {}, 0.2f);
    ASSERT_TRUE(cc.isGrounded);
    float lowest = 0;
    bool wasAirborne = false;
    // Ends at the first landing after a time in the air. At 0.06 a pass, 100 passes reach well
    // beyond the edge, and the bound keeps a controller that never falls from looping forever.
    for (int i = 0; i < 100 && !(wasAirborne && cc.isGrounded); ++i) {
        Walk(cc, {0, 0, 3}, 0.02f, &lowest);
        if (!cc.isGrounded) wasAirborne = true;
    }
    EXPECT_TRUE(wasAirborne);
    // Ground frames give -2 at the lowest, so passing -3 takes at least six airborne frames in a
    // row.
    EXPECT_LT(lowest, -3.f);  // it fell for a while, accelerating
    Walk(cc, {}, 0.2f);
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(Feet(cc).y, 0, 0.02f);
    EXPECT_GT(Feet(cc).z, 2.4f);
}

TEST_F(Controllers, DisabledControllerNeitherMovesNorCollides) {
    Floor();
    auto& cc = Controller("Player", {0, 0, 0});
    auto& other = Controller("Other", {0, 0, 3});
    Step();
    other.enabled = false;
    other.Move({0, 0, 5});
    EXPECT_NEAR(Feet(other).z, 3, 1e-5f);
    // It no longer blocks anyone, nor stops a ray.
    cc.Move({0, 0, 6});
    EXPECT_NEAR(Feet(cc).z, 6, 1e-3f);
    RaycastHit hit;
    // The ray covers z = 1 to 4 and would cross the disabled capsule at z = 3. The first
    // controller, now at z = 6, is out of its reach.
    EXPECT_FALSE(Physics::Raycast({0, 1, 1}, {0, 0, 1}, 3, LayerMask::Everything, hit));
    // Enabled again, it is an obstacle.
    other.enabled = true;
    cc.transform().SetPosition({0, 1, 0});
    cc.Move({0, 0, 6});
    // Two radii short of the other's centre: 3 - 0.5 - 0.5.
    EXPECT_NEAR(Feet(cc).z, 2, 0.02f);
}

TEST_F(Controllers, MovesFromWhereverItsObjectWasPlaced) {
    Floor();
    Box("Wall", {10, 1, 3}, {4, 2, 1});
    auto& cc = Controller("Player", {0, 0, 0});
    Walk(cc, {}, 0.1f);
    cc.transform().SetPosition({10, 1, 0});  // a warp
    // The wall spans x = 8 to 12 only. A move still starting from the old place would miss it and
    // run on to z = 5.
    cc.Move({0, 0, 5});
    EXPECT_NEAR(cc.transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(Feet(cc).z, 2, 0.02f);
}

TEST_F(Controllers, WarpedIntoAWallItIsPushedOut) {
    Floor();
    Box("Wall", {0, 1, 3}, {4, 2, 1});
    auto& cc = Controller("Player", {0, 0, 0});
    cc.transform().SetPosition({0, 1, 2.2f});  // the capsule overlaps the wall by 0.3
    // The move has no horizontal part, so the way back from z = 2.2 to 2 can come only from
    // resolving the overlap.
    cc.Move({0, -0.01f, 0});
    EXPECT_NEAR(Feet(cc).z, 2, 0.02f);
}

TEST_F(Controllers, BlockEachOtherAndStopAtRigidBodies) {
    Floor();
    auto& a = Controller("A", {0, 0, 0});
    Controller("B", {0, 0, 3});
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.transform().SetPosition({5, 0.5f, 3});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    Step();
    a.Move({0, 0, 5});
    EXPECT_NEAR(Feet(a).z, 2, 0.02f);
    // Over to x = 5, clear of B, so that the crate alone can stop this move. Its near face is at z
    // = 2.5.
    a.transform().SetPosition({5, 1, 0});
    a.Move({0, 0, 5});
    EXPECT_NEAR(Feet(a).z, 2, 0.03f);
}

namespace {

// A controller left standing keeps making the same small gravity move, as a parked bicycle does.
class Resting : public Controllers {
protected:
    CharacterController& Park(Vector3 feet) {
        auto& cc = Controller("Bike", feet);
        // Points into the parked object, which owns the recorder. Every Park call replaces it, so
        // it refers to the latest controller.
        hits = &cc.gameObject().AddComponent<HitRecorder>();
        // Thirty frames let the controller settle, so tests compare against a resting height and
        // not the height it was placed at.
        for (int i = 0; i < 30; ++i) Rest(cc);
        return cc;
    }
    void Rest(CharacterController& cc) {
        // The same 0.04 that Walk asks for on the ground.
        cc.Move({0, -2 * 0.02f, 0});
        Step();
    }
    HitRecorder* hits = nullptr;
};

}  // namespace

TEST_F(Resting, AtRestItStaysAndHearsItsGroundEveryFrame) {
    // Its top is at y = -3, far below the pad, so only the pad can hold the controller up.
    Box("Ground", {0, -3.5f, 0}, {20, 1, 20});
    Box("Pad", {0, -0.5f, 0}, {2, 1, 2});
    auto& cc = Park({0, 0, 0});
    Vector3 at = cc.transform().position();
    for (int i = 0; i < 3; ++i) {
        size_t heard = hits->names.size();
        Rest(cc);
        EXPECT_TRUE(cc.isGrounded);
        // Exact equality on purpose: even a tiny sink or jitter per frame would add up for
        // something parked for long.
        EXPECT_EQ(cc.transform().position().y, at.y);
        EXPECT_EQ(cc.velocity.y, 0);
        // One report per frame, neither none nor two. It must hold before back() is read.
        ASSERT_EQ(hits->names.size(), heard + 1);
        EXPECT_EQ(hits->names.back(), "Pad");
    }
}

// Whatever changes under a resting controller, its next move sees it.
TEST_F(Resting, FallsAtOnceWhenWhatItStandsOnChanges) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider& pad, CharacterController& cc)> change;
    };
    const Case cases[] = {
        {"switched off", [](BoxCollider& pad, CharacterController&) { pad.enabled = false; }},
        {"moved aside",
         [this](BoxCollider& pad, CharacterController&) {
             pad.transform().SetPosition({3, -0.5f, 0});
             Step();
         }},
        {"made thinner",
         [this](BoxCollider& pad, CharacterController&) {
             // The pad keeps its centre at y = -0.5, so its top drops from 0 to -0.4, beyond the
             // reach of the 0.04 move.
             pad.size = {2, 0.2f, 2};
             Step();
         }},
        {"taken into its own object",
         [](BoxCollider& pad, CharacterController& cc) { pad.transform().SetParent(&cc.transform()); }},
        {"destroyed",
         [this](BoxCollider& pad, CharacterController&) {
             pad.gameObject().Destroy();
             Step();
         }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp for the first case.
        if (!first) SetUp();
        first = false;
        Box("Ground", {0, -3.5f, 0}, {20, 1, 20});
        auto& pad = Box("Pad", {0, -0.5f, 0}, {2, 1, 2});
        auto& cc = Park({0, 0, 0});
        ASSERT_TRUE(cc.isGrounded);
        float y = cc.transform().position().y;
        c.change(pad, cc);
        cc.Move({0, -2 * 0.02f, 0});
        EXPECT_FALSE(cc.isGrounded);
        // The whole 0.04 is travelled, with nothing left to stop it.
        EXPECT_NEAR(cc.transform().position().y, y - 0.04f, 1e-4f);
    }
}

// A simulated body moves by the physics step, not by its object: a crate it stood on, knocked
// away, lets it fall.
TEST_F(Resting, ACrateKnockedFromUnderItLetsItFall) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<Rigidbody>();
    auto& cc = Park({0, 1, 0});
    ASSERT_TRUE(cc.isGrounded);
    ASSERT_EQ(hits->names.back(), "Crate");
    body.AddImpulse({0, 0, 40});
    // Step alone, without Rest: the controller makes no move while the crate slides away, so the
    // next Move is the first that can find the support gone.
    for (int i = 0; i < 30; ++i) Step();
    // Past 1.5 the crate's rear face is beyond z = 1, clear of the capsule's radius of 0.5.
    ASSERT_GT(crate.transform().position().z, 1.5f);
    float y = cc.transform().position().y;
    cc.Move({0, -2 * 0.02f, 0});
    EXPECT_FALSE(cc.isGrounded);
    EXPECT_LT(cc.transform().position().y, y - 0.03f);
}
