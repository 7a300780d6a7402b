// The hand-off to physics: bones are kinematic while the animator poses them and fall as a
// ragdoll once it is switched off, as at the end of a kill.
#include <gtest/gtest.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/World.h"

namespace kokoro {
namespace {

struct Ragdoll : ::testing::Test {
    test::World world;
    GameObject* student = nullptr;
    Animator* anim = nullptr;
    std::vector<Rigidbody*> bodies;

    void SetUp() override {
        SceneLoader::SetAssetsDir(KOKORO_ASSETS_DIR);
        RegisterAnimTypes();
        GameObject& floor = world.Make("Floor");
        floor.AddComponent<BoxCollider>().size = {20, 0.2f, 20};
        floor.transform().localPosition = {0, -0.1f, 0};
        student = &world.Make("Student");
        auto& rig = student->AddComponent<HumanoidRig>();
        rig.Build();
        for (const HumanoidBone& b : HumanoidRig::kBones) {
            GameObject& bone = rig.Bone(b.name)->gameObject();
            auto& col = bone.AddComponent<CapsuleCollider>();
            col.radius = b.radius;
            col.height = b.length;
            auto& rb = bone.AddComponent<Rigidbody>();
            bodies.push_back(&rb);
        }
        anim = &student->AddComponent<Animator>();
        anim->controller = "Student";
    }
    bool AllKinematic(bool k) const {
        for (Rigidbody* rb : bodies)
            if (rb->isKinematic != k) return false;
        return true;
    }
    float HipsHeight() const { return student->transform().Find("Hips")->position().y; }
};

TEST_F(Ragdoll, AnimatedBonesAreKinematicAndHoldTheirPose) {
    world.Step(60);
    EXPECT_TRUE(AllKinematic(true));
    EXPECT_NEAR(HipsHeight(), 0.88f, 0.05f);  // standing in the idle pose, not fallen
}

TEST_F(Ragdoll, SwitchedOffAnimatorLetsTheBodyFallAndTakesItBackWhenOn) {
    world.Step(10);
    anim->enabled = false;
    world.Step(1);
    EXPECT_TRUE(AllKinematic(false));
    world.Step(120);
    EXPECT_LT(HipsHeight(), 0.5f);  // the body has collapsed onto the floor
    anim->enabled = true;           // picked up: the animation has the bones again
    world.Step(1);
    EXPECT_TRUE(AllKinematic(true));
    EXPECT_NEAR(student->transform().Find("Hips")->localPosition.y, 0.88f, 0.05f);
}

TEST_F(Ragdoll, DeactivatedCharacterHandsItsBonesOver) {
    world.Step(10);
    student->SetActive(false);
    world.Step(1);
    EXPECT_TRUE(AllKinematic(false));
    student->SetActive(true);
    world.Step(1);
    EXPECT_TRUE(AllKinematic(true));
}

// A student walks a long way with her ragdoll's colliders off (her bones out of the physics
// world meanwhile), then dies: the colliders come on, the bones fall still jointed to their
// parents where she fell, and while she walked no ray met a bone.
TEST_F(Ragdoll, BonesWalkedWithCollidersOffFallJointedWhereSheDies) {
    auto& rig = *student->GetComponent<HumanoidRig>();
    std::vector<std::pair<Transform*, Transform*>> links;  // bone and parent bone
    for (const HumanoidBone& b : HumanoidRig::kBones) {
        if (!b.parent) continue;
        Transform* bone = rig.Bone(b.name);
        Transform* parent = rig.Bone(b.parent);
        if (!parent) continue;
        auto& j = bone->gameObject().AddComponent<CharacterJoint>();
        j.connectedBody = parent->gameObject().GetComponent<Rigidbody>();
        links.push_back({bone, parent});
    }
    ASSERT_FALSE(links.empty());
    std::vector<float> rest;
    world.Step(2);
    for (auto& [bone, parent] : links) rest.push_back(Vector3::Distance(bone->position(), parent->position()));
    for (Collider* c : student->GetComponentsInChildren<Collider>()) c->enabled = false;
    for (int i = 0; i < 120; ++i) {  // two seconds' walk of 6 m
        student->transform().localPosition = {0, 0, 0.05f * float(i)};
        world.Step(1);
        RaycastHit hit;
        ASSERT_FALSE(Physics::Raycast({-2, 1, 0.05f * float(i)}, {1, 0, 0}, 4, LayerMask::Everything, hit))
            << "a bone was met at frame " << i;
    }
    for (Collider* c : student->GetComponentsInChildren<Collider>(true)) c->enabled = true;
    anim->enabled = false;
    world.Step(90);
    EXPECT_TRUE(AllKinematic(false));
    EXPECT_LT(HipsHeight(), 0.5f);
    EXPECT_NEAR(student->transform().Find("Hips")->position().z, 6.f, 0.6f);
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(links[i].first->position(), links[i].second->position()), rest[i], 0.05f)
            << links[i].first->gameObject().name;
}

}  // namespace
}  // namespace kokoro
