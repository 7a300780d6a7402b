// Navigation in loaded scenes: the mesh comes from the static colliders under NavStatic
// markers (floor walkable, obstacles not, a marked child deciding for itself), agents set in
// the scene file walk at once, and a second load of the same scene reads the cached mesh.
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavStatic.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace kokoro {
namespace {

using navtest::StandsOn;
using navtest::StandsStill;

const std::string kHallway = std::string(KOKORO_TESTS_DIR) + "/platform/nav/scenes/Hallway.json";

class NavSceneTest : public navtest::NavWorldTest {
protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        RegisterPhysicsTypes();
        RegisterNavTypes();
    }
    Scene& Load() {
        Engine::Instance().SetScene(SceneLoader::Load(kHallway));
        scene_ = Engine::Instance().activeScene();
        return *scene_;
    }
    NavMeshAgent& Agent(const char* path) { return *scene_->Find(path)->GetComponent<NavMeshAgent>(); }
};

TEST_F(NavSceneTest, TheMeshComesFromMarkedStaticColliders) {
    Load();
    ASSERT_TRUE(nav().hasMesh());
    // Floor, two desks and the stage; not the crate (it is simulated) nor the unmarked poster.
    NavGeometry g = nav().GatherGeometry();
    EXPECT_EQ(g.partStarts.size(), 4u);
    struct Case {
        const char* what;
        Vector3 probe;
        float expectY;
    } cases[] = {
        {"open floor", {-8, 0, 4}, 0},
        {"a desk's top is no place to stand", {0, 0.8f, 0}, 0},
        {"the stage, marked walkable inside the desks, is", {-4, 0.3f, -3}, 0.3f},
        {"the unmarked poster is not in the mesh", {8, 0, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 hit;
        ASSERT_TRUE(nav().SamplePosition(c.probe, 3, hit));
        EXPECT_NEAR(nav().GroundHeight(hit), c.expectY, 1e-3f);
        if (c.expectY > 0) {
            EXPECT_NEAR(hit.x, c.probe.x, 1e-3f);
        }
    }
    Vector3 hit;
    ASSERT_TRUE(nav().SamplePosition({0, 0, 0}, 3, hit));
    EXPECT_GT(std::fabs(hit.x), 0.6f) << "the floor under a desk is not walkable";
    ASSERT_TRUE(nav().SamplePosition({8, 0, 3}, 3, hit));
    EXPECT_NEAR(hit.x, 8, 1e-3f) << "the poster is walked through";
}

TEST_F(NavSceneTest, StudentsFromTheSceneFileWalkRoundTheDesksAndStandOnTheirPoints) {
    Load();
    auto& rival = Agent("Students/Rival1");
    auto& friendly = Agent("Students/Friend");
    float highest = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            highest = std::max({highest, rival.transform().position().y, friendly.transform().position().y});
            return StandsOn(rival, {9, 0, 0.2f}) && StandsOn(friendly, {-9, 0, -0.2f});
        },
        30));
    EXPECT_TRUE(StandsStill(rival) && StandsStill(friendly));
    EXPECT_LT(highest, 0.01f) << "nobody climbed a desk";
}

TEST_F(NavSceneTest, ASecondLoadOfTheSceneReadsTheCachedMesh) {
    Load();
    EXPECT_FALSE(nav().loadedFromCache());
    Load();
    EXPECT_TRUE(nav().loadedFromCache());
    // Moving a desk is a different scene to walk: built again.
    Engine::Instance().Reset();
    auto s = SceneLoader::Load(kHallway);
    s->Find("Desks/Desk2")->transform().localPosition.x += 1;
    Engine::Instance().SetScene(std::move(s));
    scene_ = Engine::Instance().activeScene();
    EXPECT_FALSE(nav().loadedFromCache());
    EXPECT_TRUE(nav().hasMesh());
}

}  // namespace
}  // namespace kokoro
