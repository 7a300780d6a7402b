// Ray casts, trigger reports, rigid bodies, switches and a falling ragdoll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsTypes.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Notes every collider its trigger volume reports, by object name.
struct StayRecorder : Component {
    // Names pile up in the order the reports arrive, one per report, so a test clears the list
    // before each phase it wants to judge alone.
    std::vector<std::string> seen;
    void OnTriggerStay(Collider& other) override { seen.push_back(other.gameObject().name); }
};

}  // namespace

using Raycasts = PhysicsFixture;

// The boxes stand one behind the other along +Z at the height of the ray, so each row of the table
// shows which of them the mask and the reach let through.
TEST_F(Raycasts, NearestHitOnTheMaskedLayersWithinReach) {
    int student = scene->NameToLayer("Student"), player = scene->NameToLayer("Player");
    // The volume's near face is at z = 1.75 and the switched-off box's at 2.75, both ahead of the
    // student wall. If either stopped rays, the "everything" row would report it instead.
    Box("Volume", {0, 1, 2}, {2, 2, 0.5f}).isTrigger = true;
    Box("Off", {0, 1, 3}, {2, 2, 0.5f}).enabled = false;
    Box("StudentWall", {0, 1, 5}, {2, 2, 1}).gameObject().layer = student;
    Box("PlayerWall", {0, 1, 10}, {2, 2, 1}).gameObject().layer = player;
    Box("Far", {0, 1, 20}, {2, 2, 1});
    Step();

    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        const char* expect;  // nullptr: no hit
        // Measured to the near face, which is the centre's z less half the depth: 5 - 0.5 = 4.5
        // for the student wall, 10 - 0.5 = 9.5 for the player's, 20 - 0.5 = 19.5 for the far one.
        float distance;
    };
    // The reach of 4.4 ends 0.1 before the student wall's face at 4.5. A mask of 0 and a mask made
    // from an unknown name must both match no layer, rather than fall back to everything.
    const Case cases[] = {
        {"everything", 100, LayerMask::Everything, "StudentWall", 4.5f},
        {"student layer only", 100, LayerMask::GetMask({"Student"}), "StudentWall", 4.5f},
        {"player layer passes the student wall", 100, LayerMask::GetMask({"Player"}), "PlayerWall", 9.5f},
        {"two layers: the nearer", 100, LayerMask::GetMask({"Player", "Student"}), "StudentWall", 4.5f},
        {"default layer", 100, LayerMask::GetMask({"Default"}), "Far", 19.5f},
        {"short of the wall", 4.4f, LayerMask::Everything, nullptr, 0},
        {"no layers", 100, 0, nullptr, 0},
        {"unknown layer name", 100, LayerMask::GetMask({"Nobody"}), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // The ray starts at z = 0 and runs along +Z with unit length, so the hit point's z equals
        // the distance and the face it meets has a normal of -1 in z.
        bool got = Physics::Raycast({0, 1, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(got, c.expect != nullptr);
        // A row that expects no hit has a null name, which must not reach the string comparison
        // below.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name, c.expect);
        EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
}

TEST_F(Raycasts, SwitchesAndMovesTakeEffect) {
    auto& wall = Box("Wall", {0, 1, 5}, {2, 2, 1});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));

    wall.enabled = false;  // seen by the very next ray, before any step
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    wall.enabled = true;
    // The collider is switched on again first, so the miss that follows can only come from the
    // object being inactive.
    wall.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    wall.gameObject().SetActive(true);

    // A move is given a step before the ray is cast, unlike the switches above. The near face is
    // then at 8 - 0.5 = 7.5.
    wall.transform().SetPosition({0, 1, 8});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(Raycasts, StartingInsideACollider) {
    // The player's probe starts inside her own capsule: it must see what is in front of her.
    Controller("Player", {0, 0, 0});
    // Its near face is 4.5 ahead of the player's centre, where the first ray starts, so a ray
    // stopped by her own capsule would name her instead of the wall.
    Box("Wall", {0, 1, 5}, {2, 2, 1});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name, "Wall");
    // From outside, the controller is a target like any collider.
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name, "Player");
    // The ray starts 5 from the capsule's axis and travels 4.5, which puts the surface 0.5 in
    // front of the axis. The tolerance is wider than for the flat boxes.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
}

TEST_F(Raycasts, ZeroDirectionOrReachHitsNothing) {
    // The wall stands in the ray's way, so a miss can only come from the zero direction or the
    // zero reach.
    Box("Wall", {0, 1, 5}, {2, 2, 1});
    Step();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 0.f, LayerMask::Everything, hit));
}

using Triggers = PhysicsFixture;

TEST_F(Triggers, ReportLiveMoversInsideOncePerStep) {
    // The volume spans -2 to 2 in x and z and 0 to 2 in y. The player and the prop at (1, 1, 1)
    // are inside it, the controller at x = 10 is not.
    auto& volume = Box("Volume", {0, 1, 0}, {4, 2, 4});
    volume.isTrigger = true;
    auto& rec = volume.gameObject().AddComponent<StayRecorder>();
    Floor();  // overlaps the volume, but static things are not reported
    auto& player = Controller("Player", {0, 0, 0});
    GameObject& prop = scene->CreateGameObject("Prop");
    prop.transform().SetPosition({1, 1, 1});
    auto& ball = prop.AddComponent<SphereCollider>();
    // A kinematic body makes the prop a mover without letting it fall, so it stays inside the
    // volume for the whole test. Its collider starts off, which is why the first step reports the
    // player alone.
    prop.AddComponent<Rigidbody>().isKinematic = true;
    ball.enabled = false;
    Controller("Outside", {10, 0, 0});

    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Player"});

    rec.seen.clear();
    ball.enabled = true;
    Step(2);
    // The comparison covers order as well as count: two steps give two rounds, the player before
    // the prop in each. A change in the order of reports would fail here.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"Player", "Prop", "Player", "Prop"}));

    rec.seen.clear();
    player.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Prop"});

    rec.seen.clear();
    player.gameObject().SetActive(true);
    player.enabled = false;  // a disabled controller is in no volume
    rec.enabled = false;     // nor is a disabled listener told
    Step();
    EXPECT_TRUE(rec.seen.empty());
    // An empty list with the listener off says nothing about the player. Switching only the
    // listener back on settles it: the prop is reported and the disabled controller is not.
    rec.enabled = true;
    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Prop"});

    rec.seen.clear();
    // The listener is on and the prop is still inside, so the silence comes from the volume's own
    // switch.
    volume.enabled = false;
    Step();
    EXPECT_TRUE(rec.seen.empty());
}

TEST_F(Triggers, ControllerWalkingInIsReportedAtOnce) {
    // The volume spans z = 4 to 6, so the controller at the origin begins well outside it.
    auto& volume = Box("Volume", {0, 1, 5}, {2, 2, 2});
    volume.isTrigger = true;
    auto& rec = volume.gameObject().AddComponent<StayRecorder>();
    Floor();
    auto& player = Controller("Player", {0, 0, 0});
    Step();
    EXPECT_TRUE(rec.seen.empty());
    // A trigger is no obstacle: the controller walks straight into it.
    player.Move({0, 0, 5});
    // The whole 5 units must be covered in one Move, with nothing held back at the volume's near
    // face at z = 4.
    EXPECT_NEAR(player.transform().position().z, 5, 1e-3f);
    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Player"});
}

// A bone's collider belongs to its body while it is solid, and only then: left off for many
// steps, then switched on, made a volume and made solid again, it takes each role at once.
TEST_F(Triggers, ABoneColliderTakesEachRoleItIsSwitchedTo) {
    Floor();
    CapsuleCollider& capsule = ParkedBone({0, 1, 0});
    GameObject& bone = capsule.gameObject();
    Rigidbody& rb = *bone.GetComponent<Rigidbody>();
    auto& rec = bone.AddComponent<StayRecorder>();
    Controller("Player", {0, 0, 0.6f});  // overlapping the bone's front
    RaycastHit hit;
    Step(20);
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 4.5f, ~0));
    EXPECT_TRUE(rec.seen.empty());

    capsule.enabled = true;
    Step();
    // The ray comes from the side away from the player: the bone's surface is at z = -0.3, her
    // axis at z = 0.6. Whichever of the two is hit therefore tells whether the capsule is solid at
    // that moment.
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.f, ~0));
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_EQ(hit.rigidbody, &rb);
    // The player overlaps the capsule here too, yet a solid collider gives its listener no stay
    // reports.
    EXPECT_TRUE(rec.seen.empty());

    capsule.isTrigger = true;  // a volume now: it reports who stands in it, and rays pass it
    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Player"});
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.f, ~0));
    EXPECT_EQ(hit.gameObject->name, "Player");

    rec.seen.clear();
    capsule.isTrigger = false;
    Step();
    EXPECT_TRUE(rec.seen.empty());
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.f, ~0));
    EXPECT_EQ(hit.rigidbody, &rb);

    capsule.enabled = false;
    capsule.isTrigger = true;  // switched while off: nothing until it is on again
    Step(3);
    EXPECT_TRUE(rec.seen.empty());
    capsule.enabled = true;
    Step();
    EXPECT_EQ(rec.seen, std::vector<std::string>{"Player"});
}

// A handler that fails on an unset reference must neither stop the frame, nor silence other
// listeners, nor lose its own later calls.
TEST_F(Triggers, MissingReferenceInAHandlerIsContained) {
    struct Broken : Component {
        // Left unset on purpose, so that the handler below fails when it goes through it.
        Ref<GameObject> target;
        int calls = 0;
        void OnTriggerStay(Collider&) override {
            // Counted before the failing line, so the count includes calls that do not finish.
            ++calls;
            target->SetActive(false);
        }
    };
    auto& volume = Box("Volume", {0, 1, 0}, {4, 2, 4});
    volume.isTrigger = true;
    auto& broken = volume.gameObject().AddComponent<Broken>();
    // Added to the same object after the failing component, to show that the same contact still
    // reaches a second listener.
    auto& rec = volume.gameObject().AddComponent<StayRecorder>();
    Controller("Player", {0, 0, 0});
    Step(2);
    EXPECT_EQ(broken.calls, 2);
    EXPECT_EQ(rec.seen.size(), 2u);
}

using Bodies = PhysicsFixture;

// A bone whose colliders are all off sits out of the world; whatever brings it back (a collider
// switched on or added, its release to the simulation, its object coming back on with a collider
// switched on meanwhile) takes effect at the very next step.
TEST_F(Bodies, AnIdleBoneComesBackAtTheStepItIsSwitchedOn) {
    struct Case {
        const char* what;
        // A plain function pointer, so the rows' lambdas cannot capture anything from the test. A
        // row that needs the scene or an extra frame goes through Engine::Instance().
        void (*change)(GameObject& bone, CapsuleCollider& capsule, Rigidbody& rb);
        // Compared only for rows that do not fall, since a released bone is judged by its height
        // instead.
        bool hitByRay;  // a ray across the bone's place meets it
        bool falls;     // the simulation has it
    };
    const Case cases[] = {
        {"left alone", [](GameObject&, CapsuleCollider&, Rigidbody&) {}, false, false},
        {"collider switched on", [](GameObject&, CapsuleCollider& c, Rigidbody&) { c.enabled = true; }, true, false},
        {"a second collider added",
         [](GameObject& b, CapsuleCollider&, Rigidbody&) { b.AddComponent<SphereCollider>().radius = 0.3f; }, true,
         false},
        {"released", [](GameObject&, CapsuleCollider&, Rigidbody& rb) { rb.isKinematic = false; }, false, true},
        {"released with its collider on",
         [](GameObject&, CapsuleCollider& c, Rigidbody& rb) {
             c.enabled = true;
             rb.isKinematic = false;
         },
         true, true},
        {"object off, collider on, object on",
         [](GameObject& b, CapsuleCollider& c, Rigidbody&) {
             b.SetActive(false);
             // One frame passes with the object off, so the collider is switched on while the
             // whole bone is already out of play, and only the object's return can bring it in.
             Engine::Instance().Frame(0.02);
             c.enabled = true;
             b.SetActive(true);
         },
         true, false},
        {"switched on and off again before the step",
         [](GameObject&, CapsuleCollider& c, Rigidbody&) {
             // No frame runs between the two switches, so what counts at the next step is the
             // final state, which is off.
             c.enabled = true;
             c.enabled = false;
         },
         false, false},
        {"another object's switch flipped, then its collider on a step later",
         [](GameObject&, CapsuleCollider& c, Rigidbody&) {
             GameObject& other = Engine::Instance().activeScene()->CreateGameObject("Other");
             other.AddComponent<BoxCollider>().enabled = false;
             // This frame handles the other object's switch before the bone's own is made, so the
             // later switch must still be noticed by itself.
             Engine::Instance().Frame(0.02);
             c.enabled = true;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a scene of its own by running the fixture's teardown and setup again.
        // SetUp replaces `scene`, so references taken in an earlier row are dead and the bone is
        // built anew below.
        TearDown();
        SetUp();
        CapsuleCollider& capsule = ParkedBone({0, 5, 0});
        GameObject& bone = capsule.gameObject();
        Rigidbody& rb = *bone.GetComponent<Rigidbody>();
        // Ten steps with the only collider off let the bone settle into its idle state, so the
        // change is made to a bone that is already out of the world.
        Step(10);
        RaycastHit hit;
        ASSERT_FALSE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, hit, 10.f, ~0));

        c.change(bone, capsule, rb);
        Step();
        // One step is enough to tell: at a gravity near 9.8 a body drops a few thousandths in 0.02
        // s, far more than the 0.0001 allowed for rounding.
        EXPECT_EQ(bone.Position().y < 5 - 1e-4f, c.falls);
        if (!c.falls) {
            EXPECT_EQ(Physics::Raycast({0, 5, -5}, {0, 0, 1}, hit, 10.f, ~0), c.hitByRay);
            if (c.hitByRay) {
                EXPECT_EQ(hit.rigidbody, &rb);
            }
        }
    }
}

TEST_F(Bodies, GravityAndCollidersSwitchAtOnce) {
    Floor();
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.transform().SetPosition({0, 2, 0});
    auto& box = crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.useGravity = false;
    // Thirty steps are 0.6 s, long enough for a fall of well over a metre if gravity still acted
    // on the crate.
    Step(30);
    EXPECT_NEAR(crate.Position().y, 2, 1e-4f);

    rb.useGravity = true;
    Step(1);
    EXPECT_LT(crate.Position().y, 2);
    EXPECT_LT(rb.velocity.y, 0);
    // Two seconds, ample for the drop of 1.5 from y = 2 to 0.5, where the unit box rests on its
    // lower face.
    Step(100);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);  // resting on the floor

    // The crate has come to rest, so losing its only collider must also set it moving again. In
    // 0.6 s it can drop about 1.7, well past the -0.5 checked for.
    box.enabled = false;  // nothing holds it up now
    Step(30);
    EXPECT_LT(crate.Position().y, -0.5f);
}

TEST_F(Bodies, KinematicFollowsItsTransformUntilReleased) {
    Floor();
    GameObject& bone = scene->CreateGameObject("Bone");
    bone.transform().SetPosition({0, 3, 0});
    bone.AddComponent<SphereCollider>().radius = 0.2f;
    auto& rb = bone.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    Step(10);
    EXPECT_NEAR(bone.Position().y, 3, 1e-5f);
    bone.transform().SetPosition({1, 2, 0});  // an animator moving the bone
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &bone);
    EXPECT_EQ(hit.rigidbody, &rb);
    // The ray comes straight down on the sphere's top, at the new height plus the radius: 2 + 0.2.
    // It shows that the collider went along with the transform.
    EXPECT_NEAR(hit.point.y, 2.2f, 1e-3f);

    rb.isKinematic = false;
    // Released, it falls from y = 2 to the floor within these 3 s and rests with its centre one
    // radius up, at 0.2.
    Step(150);
    EXPECT_NEAR(bone.Position().y, 0.2f, 0.03f);
}

TEST_F(Bodies, SimulatedBodyPlacedByGameCodeGoesThere) {
    Floor();
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    Step(60);  // asleep on the floor by now
    // Writing the transform must override the simulated pose and also wake the resting body, or it
    // would hang at the new place.
    crate.transform().SetPosition({3, 4, 0});
    Step();
    EXPECT_NEAR(crate.Position().x, 3, 1e-3f);
    // Already below 4 after a single step, so gravity acts on the crate in the same step that
    // takes up the new place.
    EXPECT_LT(crate.Position().y, 4);
    Step(120);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

// A ragdoll in the shape a student's rig gives: hips, spine, a leg of two parts, an arm.
struct Ragdoll {
    // In the order the bones are built: hips 0, spine 1, upper leg 2, lower leg 3, upper arm 4.
    // The test picks bones by these numbers, and the scene owns the bodies.
    std::vector<Rigidbody*> bodies;
};

// Builds the bones from the hips outward, since each needs its parent's object, and adds the
// joints only when the bodies they connect exist. The bodies start kinematic, so the figure holds
// its pose until a test releases them.
static Ragdoll BuildRagdoll(PhysicsFixture& f, Scene& scene, Vector3 at) {
    (void)f;
    Ragdoll r;
    auto bone = [&](const char* name, GameObject* parent, Vector3 local, float radius, float height) -> GameObject& {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.transform().localPosition = local;
        auto& c = go.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        // Hangs the capsule below its joint with the upper cap centred on it. For the thigh, -0.45
        // / 2 + 0.07 = -0.155, so it reaches from 0.07 above the joint to 0.38 below, just short
        // of the shin's top at -0.39.
        c.center = {0, -height / 2 + radius, 0};
        // The trunk bones are centred on their own origin instead of hanging from it.
        if (std::string(name) == "Hips" || std::string(name) == "Spine") c.center = {0, 0, 0};
        auto& rb = go.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
        r.bodies.push_back(&rb);
        return go;
    };
    GameObject& root = scene.CreateGameObject("Student");
    root.transform().SetPosition(at);
    // Offsets are local and add up down the chain. With the root at y = 1 the hips stand at 2, the
    // spine at 2.35, the thigh at 1.9, the shin at 1.45 and the arm at 2.5.
    GameObject& hips = bone("Hips", &root, {0, 1, 0}, 0.15f, 0.3f);
    GameObject& spine = bone("Spine", &hips, {0, 0.35f, 0}, 0.15f, 0.4f);
    GameObject& thigh = bone("UpperLeg", &hips, {0.12f, -0.1f, 0}, 0.07f, 0.45f);
    GameObject& shin = bone("LowerLeg", &thigh, {0, -0.45f, 0}, 0.06f, 0.45f);
    GameObject& arm = bone("UpperArm", &spine, {0.2f, 0.15f, 0}, 0.05f, 0.3f);
    auto cone = [](GameObject& go, GameObject& parent) {
        auto& j = go.AddComponent<CharacterJoint>();
        j.connectedBody = parent.GetComponent<Rigidbody>();
        j.axis = Vector3::down();
    };
    cone(spine, hips);
    cone(thigh, hips);
    cone(arm, spine);
    // The knee is a hinge about the x axis with a one-sided range of 0 to 120, so it bends one way
    // only, unlike the other joints.
    auto& knee = shin.AddComponent<HingeJoint>();
    knee.connectedBody = thigh.GetComponent<Rigidbody>();
    knee.axis = Vector3::right();
    knee.minAngle = 0;
    knee.maxAngle = 120;
    return r;
}

TEST_F(Bodies, RagdollFallsWhenReleasedAndLiesStillOnTheFloor) {
    Floor();
    Ragdoll r = BuildRagdoll(*this, *scene, {0, 1, 0});
    Step(20);
    // The shin is the lowest bone at 1.45, so 1.4 holds for the five of them only while none has
    // begun to fall.
    for (Rigidbody* b : r.bodies) EXPECT_GT(b->transform().position().y, 1.4f) << b->gameObject().name;

    for (Rigidbody* b : r.bodies) b->isKinematic = false;  // the animator let go
    Step(5);
    // The hips started at y = 2, so a tenth of a second after the release they must be lower.
    EXPECT_LT(r.bodies[0]->transform().position().y, 2.f);
    // Eight seconds for the limbs to land and settle before the speeds are checked.
    Step(400);
    for (Rigidbody* b : r.bodies) {
        SCOPED_TRACE(b->gameObject().name);
        Vector3 p = b->transform().position();
        EXPECT_GT(p.y, 0.f);    // none sank through the floor
        EXPECT_LT(p.y, 0.45f);  // all lie on it
        EXPECT_LT(b->velocity.magnitude(), 0.05f);
    }
    // The joints held the limbs together.
    auto dist = [&](int a, int b) {
        return Vector3::Distance(r.bodies[a]->transform().position(), r.bodies[b]->transform().position());
    };
    // These are the offsets the bones were built with, 0.35 from hips to spine and 0.45 from thigh
    // to shin. A joint that gave way would let them drift apart.
    EXPECT_NEAR(dist(0, 1), 0.35f, 0.05f);
    EXPECT_NEAR(dist(2, 3), 0.45f, 0.05f);
}

// Only the names listed here are checked, so a component type newly registered needs adding to the
// list to be covered.
TEST(PhysicsTypes, RegistersEveryComponentByName) {
    RegisterPhysicsTypes();
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody",
                             "CharacterController", "CharacterJoint", "HingeJoint"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Registry::Instance().Find(name), nullptr);
    }
}

using ColliderQueries = PhysicsFixture;

TEST_F(ColliderQueries, StaticnessAndWorldTriangles) {
    auto& wall = Box("Wall", {2, 1, 0}, {1, 2, 4});
    wall.transform().localScale = {2, 1, 1};
    auto& volume = Box("Volume", {0, 0, 0}, {1, 1, 1});
    volume.isTrigger = true;
    GameObject& cart = scene->CreateGameObject("Cart");
    cart.AddComponent<Rigidbody>();
    // The seat has no body of its own. It is not static because the cart above it has one.
    auto& seat = Box("Seat", {0, 1, 0}, {1, 1, 1}, &cart);
    auto& player = Controller("Player", {0, 0, 0});
    GameObject& ramp = scene->CreateGameObject("Ramp");
    auto& mesh = ramp.AddComponent<MeshCollider>();
    mesh.mesh = "plane";
    ramp.transform().SetPosition({0, 3, 0});

    EXPECT_TRUE(wall.isStatic());
    EXPECT_FALSE(volume.isStatic());
    EXPECT_FALSE(seat.isStatic());
    EXPECT_FALSE(player.isStatic());
    EXPECT_TRUE(mesh.isStatic());

    std::vector<Vector3> verts;
    std::vector<int> indices;
    // Both colliders append to the same two lists, so the second must shift its indices past the
    // vertices already there.
    wall.AppendWorldTriangles(verts, indices);
    mesh.AppendWorldTriangles(verts, indices);
    // The box gives twelve triangles, 36 indices, and the plane two, 6 indices.
    ASSERT_EQ(indices.size(), 36u + 6u);
    Vector3 lo = verts[0], hi = verts[0];
    for (int i = 0; i < 24; ++i) {
        Vector3 v = verts[size_t(indices[size_t(i)])];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // The scale of 2 in x widens the wall to 2 - 1 = 1 and 2 + 1 = 3, while z keeps its half size
    // of 2. This shows that the triangles are in world space.
    EXPECT_NEAR(lo.x, 1, 1e-5f);
    EXPECT_NEAR(hi.x, 3, 1e-5f);
    EXPECT_NEAR(lo.z, -2, 1e-5f);
    // From index 36 on the entries are the plane's. They start at vertex 24 or later, which fits a
    // box with four corners for each of its six faces.
    for (size_t i = 36; i < indices.size(); ++i) {
        EXPECT_EQ(indices[i] >= 24, true);  // offset to the shared vertex list
        EXPECT_NEAR(verts[size_t(indices[i])].y, 3, 1e-5f);
    }

    // The mesh collider collides as its mesh: a ray finds the plane.
    Step();
    RaycastHit hit;
    // The plane at y = 3 lies above the wall's top at y = 2, so a ray from above meets it first.
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
}

// A ray-only collider (what the player's probe aims at on a student): rays meet it where it
// stands, as it moves and while it is switched on; nothing else does.
using RayOnly = PhysicsFixture;

TEST_F(RayOnly, RaysMeetItWhereItStandsAndNothingElseDoes) {
    Floor();
    int student = scene->NameToLayer("Student");
    GameObject& walker = scene->CreateGameObject("Walker");
    walker.layer = student;
    walker.transform().SetPosition({0, 0, 3});
    auto& ball = walker.AddComponent<SphereCollider>();
    ball.rayOnly = true;
    ball.radius = 0.45f;
    ball.center = {0, 1.1f, 0};
    EXPECT_FALSE(ball.isStatic()) << "the navigation mesh leaves it out";
    Step();

    // Rays along its middle, at its edge (a grazing ray counts) and a step either side of it.
    struct Case {
        float side;
        bool met;
    };
    // The ball's radius is 0.45, so a ray passing 0.45 to the side just touches it and counts,
    // while 0.46 misses.
    for (Case c : {Case{0.44f, true}, Case{0.45f, true}, Case{0.46f, false}, Case{0, true}}) {
        RaycastHit hit;
        bool got = Physics::Raycast({c.side, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::GetMask({"Student"}), hit);
        EXPECT_EQ(got, c.met) << "side " << c.side;
        if (got) {
            EXPECT_EQ(hit.gameObject, &walker);
        }
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::GetMask({"Default"}), hit))
        << "only rays on its layer";
    walker.transform().SetPosition({2, 0, 3});
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::Everything, hit)) << "moved away";
    EXPECT_TRUE(Physics::Raycast({2, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::Everything, hit));
    ball.enabled = false;
    // No step runs after the switch, so the very next ray must already pass.
    EXPECT_FALSE(Physics::Raycast({2, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::Everything, hit)) << "switched off";
    ball.enabled = true;

    // Balls swept at it and the nearest-surface query pass through it.
    EXPECT_FALSE(physics().SphereCast({2, 1.1f, 0}, 0.2f, {0, 0, 1}, 10, LayerMask::Everything, hit));
    std::vector<RaycastHit> all;
    EXPECT_EQ(physics().SphereCastAll({2, 1.1f, 0}, 0.2f, {0, 0, 1}, 10, LayerMask::Everything, all), 0);
    EXPECT_GT(physics().NearestSurface({2, 1.1f, 3}, 0.3f, LayerMask::Everything), 0.29f) << "only the floor, far";

    // A controller walks straight through it.
    auto& cc = Controller("Player", {2, 0, 1.5f});
    Step();
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 carry the controller 3 units, from z = 1.5 to 4.5 and right through
        // the ball at z = 3. Ending beyond 4.4 with x unchanged shows it was neither held up nor
        // pushed aside.
        cc.Move({0, -0.02f, 0.05f});
        Step();
    }
    EXPECT_GT(cc.transform().position().z, 4.4f);
    EXPECT_NEAR(cc.transform().position().x, 2, 1e-3f);

    // A falling body drops through it onto the floor.
    GameObject& crate = scene->CreateGameObject("Crate");
    // Straight above the ball, while the controller has gone on to z = 4.5, out of the way. The
    // crate ends at half its size, 0.15, on the floor.
    crate.transform().SetPosition({2, 3, 3});
    crate.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    crate.AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(crate.transform().position().y, 0.15f, 0.03f);

    // A trigger volume around it reports nothing, even when it rides on a body.
    walker.AddComponent<Rigidbody>().isKinematic = true;
    auto& volume = Box("Volume", {2, 1, 3}, {2, 2, 2});
    volume.isTrigger = true;
    auto& seen = volume.gameObject().AddComponent<StayRecorder>();
    Step(3);
    // The list need not be empty, because the crate now lies inside the volume and may be
    // reported. Only the walker's name must be missing.
    for (const std::string& n : seen.seen) EXPECT_NE(n, "Walker");
    EXPECT_TRUE(Physics::Raycast({2, 1.1f, 0}, {0, 0, 1}, 10, LayerMask::Everything, hit)) << "still met by rays";
    // The ray runs at height 1.1, above the crate's top at about 0.3, and passes the trigger
    // volume, so the ball is what it meets.
    EXPECT_EQ(hit.collider, &ball);
}
