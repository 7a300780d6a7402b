// The hand-off to physics: bones are kinematic while the animator poses them and fall as a
// ragdoll once it is switched off, as at the end of a kill.
#include <gtest/gtest.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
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

}  // namespace
}  // namespace kokoro
