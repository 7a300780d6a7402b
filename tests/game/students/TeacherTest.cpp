// Teachers walk to their point with the walk in step; forced physics switches hold every frame.
#include "game/GameFixture.h"
#include "game/students/EnableAllTime.h"
#include "game/students/Teacher.h"
#include "platform/nav/NavMeshAgent.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

using TeacherTest = GameFixture;

// Another component that switches the same things every frame, before the keeper runs.
struct Meddler : Component {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* body = nullptr;
    void Update() override {
        a->enabled = b->enabled = false;
        body->useGravity = true;
    }
};

TEST_F(TeacherTest, WalksToHerSecondPointAndStaysThere) {
    auto& t = Point("Teacher", {0, 0, 0});
    t.tag = "Teacher";
    auto& agent = t.AddComponent<NavMeshAgent>();
    agent.speed = 5;
    agent.acceleration = 100;
    auto& anim = t.AddComponent<Animator>();
    auto& teacher = t.AddComponent<Teacher>();
    teacher._movePositions = {&Point("Desk", {-4, 0, 0}).transform(), &Point("Board", {0, 0, 4}).transform()};
    Step(1);
    EXPECT_EQ(teacher._move, 1);
    EXPECT_FLOAT_EQ(agent.speed, 1);
    Run(1);
    EXPECT_NEAR(anim.GetFloat("Move"), 1, 0.05f);
    Run(4);
    EXPECT_EQ(t.transform().position(), Vector3(0, 0, 4));
    Step(1);
    EXPECT_EQ(anim.GetFloat("Move"), 0);
    // A point that moves is followed.
    teacher._movePositions[1]->SetPosition({2, 0, 4});
    Run(3);
    EXPECT_EQ(t.transform().position(), Vector3(2, 0, 4));
}

TEST_F(TeacherTest, ForcedSwitchesWinOverOtherComponents) {
    auto& body = Point("Body", {0, 5, 0});
    auto& mesh = body.AddComponent<MeshCollider>();
    auto& rb = body.AddComponent<Rigidbody>();
    auto& capsule = Point("Limb", {3, 5, 0}).AddComponent<CapsuleCollider>();
    auto& meddler = world->Make("Meddler").AddComponent<Meddler>();
    meddler.a = &mesh;
    meddler.b = &capsule;
    meddler.body = &rb;
    auto& keep = world->Make("Keeper").AddComponent<EnableAllTime>();
    keep._meshColl = {&mesh};
    keep._rigid = {&rb};
    keep._capsule = {&capsule};
    Step(1);
    EXPECT_FALSE(rb.useGravity);
    float fall = rb.velocity.y;  // the one physics step before the first frame's switch
    for (int f = 0; f < 60; ++f) {
        Step(1);
        EXPECT_TRUE(mesh.enabled);
        EXPECT_TRUE(capsule.enabled);
        EXPECT_FALSE(rb.useGravity);
    }
    EXPECT_NEAR(rb.velocity.y, fall, 1e-3);  // no gravity in a whole second
}

}  // namespace
