// Eyes of a student: distance, view cone, walls, and "only while" a parameter of the target.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/sense/SightSensor.h"
#include "support/World.h"

using namespace kokoro;

namespace {
struct Alarm : Component {
    int raised = 0;
    void Raise() { raised++; }
    static void Describe(Schema<Alarm>& s) { s.Op("Raise", &Alarm::Raise); }
};

struct SightTest : ::testing::Test {
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterSenseTypes();
        Registry::Instance().Register<Alarm>("Alarm");
        w = std::make_unique<test::World>();
        watcher = &w->Make("Watcher");
        auto& body = watcher->AddComponent<CapsuleCollider>();  // her own body never hides anything
        body.center = {0, 0.9f, 0};
        alarm = &watcher->AddComponent<Alarm>();
        sensor = &watcher->AddComponent<SightSensor>();
        sensor->distance = 10;
        sensor->viewAngle = 120;
        sensor->onSeen.AddListener([this](const Arg&) { alarm->Raise(); });
        player = &w->Make("Player");
        player->tag = "Player";
        auto& cc = player->AddComponent<CharacterController>();
        cc.center = {0, 0.8f, 0};
        anim = &player->AddComponent<Animator>();
    }
    int SeenAt(Vector3 p) {
        player->transform().SetPosition(p);
        int before = alarm->raised;
        w->Step(1);
        return alarm->raised - before;
    }
    std::unique_ptr<test::World> w;
    GameObject* watcher = nullptr;
    GameObject* player = nullptr;
    Alarm* alarm = nullptr;
    SightSensor* sensor = nullptr;
    Animator* anim = nullptr;
};

TEST_F(SightTest, DistanceConeAndWalls) {
    struct Case {
        Vector3 at;
        int seen;
    };
    for (Case c :
         {Case{{0, 0, 5}, 1}, Case{{0, 0, 10.5f}, 0}, Case{{4, 0, 4}, 1}, Case{{6, 0, 1}, 0}, Case{{0, 0, -3}, 0}})
        EXPECT_EQ(SeenAt(c.at), c.seen) << c.at.x << "," << c.at.z;
    auto& wall = w->Make("Wall");
    wall.transform().SetPosition({0, 1, 3});
    wall.AddComponent<BoxCollider>().size = {4, 3, 0.2f};
    EXPECT_EQ(SeenAt({0, 0, 5}), 0);
    EXPECT_EQ(SeenAt({0, 0, 2}), 1);  // on this side of the wall
}

TEST_F(SightTest, OnlyWhileTheTargetsParameterIsTrue) {
    sensor->whileParameter = "Kill";
    EXPECT_EQ(SeenAt({0, 0, 4}), 0);
    anim->SetBool("Kill", true);
    EXPECT_EQ(SeenAt({0, 0, 4}), 1);
    EXPECT_TRUE(sensor->sees);
    anim->SetBool("Kill", false);
    EXPECT_EQ(SeenAt({0, 0, 4}), 0);
    EXPECT_FALSE(sensor->sees);
}
}  // namespace

// The sensor watches its tag's own list: a body that becomes one after it started looking, a
// second one made later, one hidden again, and a change of the watched tag are all followed.
TEST_F(SightTest, FollowsObjectsThatTakeOrLoseTheTag) {
    sensor->targetTag = "Dead";
    sensor->targetOffset = {0, 0.3f, 0};
    EXPECT_EQ(SeenAt({0, 0, 4}), 0);  // the player is no body
    auto& body = w->Make("Body");
    body.transform().SetPosition({1, 0, 5});
    w->Step(1);
    EXPECT_FALSE(sensor->sees);
    body.tag = "Dead";
    w->Step(1);
    EXPECT_TRUE(sensor->sees);
    body.SetActive(false);
    w->Step(1);
    EXPECT_FALSE(sensor->sees);
    auto& later = w->Make("Later");
    later.transform().SetPosition({-1, 0, 6});
    later.tag = "Dead";
    w->Step(1);
    EXPECT_TRUE(sensor->sees);
    later.tag = "Buried";
    w->Step(1);
    EXPECT_FALSE(sensor->sees);
    sensor->targetTag = "Buried";
    w->Step(1);
    EXPECT_TRUE(sensor->sees);
}
