// Students on their routes: arrival, the speed rules, following, the startled reaction, the
// flight and the escape that ends the game.
#include "game/GameFixture.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class StudentTest : public GameFixture {
protected:
    NavMeshAgent& Agent(Student& s) { return *s.go->GetComponent<NavMeshAgent>(); }
    float Distance(GameObject& a, GameObject& b) {
        return Vector3::Distance(a.transform().position(), b.transform().position());
    }
};

TEST_F(StudentTest, WalksTheRouteOnceStandingExactlyOnEachPoint) {
    MakePlayer({-20, 0, -20});
    Student s = MakeStudent("Walker", {0, 0, 0}, {{3, 0, 0}, {3, 0, 3}});
    Step(1);
    EXPECT_EQ(s.npc->_move, 1);
    EXPECT_EQ(s.npc->DistanceRun, 20.f);
    EXPECT_TRUE(s.npc->_notRun);
    // Alive: bone colliders off, the living capsule on.
    for (auto& c : s.npc->_colliders) EXPECT_EQ(c->enabled, c.get() == s.go->GetComponent<CapsuleCollider>());
    for (int f = 0; f < 900 && s.npc->_move < 2; ++f) Step(1);
    EXPECT_EQ(s.npc->_move, 2);
    EXPECT_EQ(s.npc->pos, Vector3(3, 0, 0));  // left only once she stood exactly there
    for (int f = 0; f < 900 && s.npc->_move < 3; ++f) Step(1);
    EXPECT_EQ(s.npc->_move, 3);  // the route's length: done, no restart
    EXPECT_EQ(s.go->transform().position().x, 3.f);
    EXPECT_EQ(s.go->transform().position().z, 3.f);
    Step(5);
    EXPECT_EQ(s.npc->_move, 3);
    EXPECT_EQ(Agent(s).velocity().magnitude(), 0.f);
    EXPECT_NEAR(s.go->GetComponent<Animator>()->GetFloat("Move"), 0, 1e-6);
}

TEST_F(StudentTest, RunsOnlyAfterThirtySecondsAndOnlyFarFromThePoint) {
    MakePlayer({-30, 0, -30});
    Student far = MakeStudent("Far", {-30, 0, 10}, {{30, 0, 10}});
    Student near = MakeStudent("Near", {0, 0, -10}, {{5, 0, -10}});
    Agent(far).speed = 0.7f;  // the agent's own speed holds during the first 30 s
    Run(10);
    EXPECT_FLOAT_EQ(Agent(far).speed, 0.7f);
    EXPECT_FLOAT_EQ(Agent(near).speed, 1.f);
    Run(20.5f);
    EXPECT_FALSE(far.npc->_notRun);
    EXPECT_FLOAT_EQ(Agent(far).speed, 2.5f);
}

TEST_F(StudentTest, FollowsThePlayerAndReturnsToTheRoute) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Friend", {4, 0, 0}, {{4, 0, 10}, {4, 0, 15}});
    Step(2);
    s.npc->Follow(true);
    EXPECT_EQ(s.npc->_moveReturn, 1);
    Run(8);
    EXPECT_EQ(s.npc->_move, 0);
    EXPECT_LT(Distance(*s.go, *player), 2.2f);
    EXPECT_FLOAT_EQ(Agent(s).speed, 0.f);         // within 2 units of the player: stands
    player->transform().SetPosition({-3, 0, 0});  // 2 to 5 away while following: walks
    Step(1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 1.f);
    player->transform().SetPosition({-9, 0, 0});  // beyond 5, but running waits for 30 s
    Step(1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 1.f);
    s.npc->Follow(false);
    EXPECT_EQ(s.npc->_move, 1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 1.f);
    EXPECT_EQ(s.npc->DistanceRun, 20.f);
    EXPECT_FALSE(s.npc->isPlayerFollow);
}

TEST_F(StudentTest, StartledForFiveSecondsThenFleesAndEscapes) {
    MakePlayer({0, 0, 0});
    auto& gm = MakeGameManager();
    auto& camObj = Point("Main Camera", {0, 5, -5});
    camObj.tag = "MainCamera";
    camObj.AddComponent<Camera>();
    gm._freelook = &Point("Rig", {}).AddComponent<FreeLookCamera>();
    gm.camPosition = &Point("View", {0, 3, -3}).transform();
    Student s = MakeStudent("Witness", {0, 0, 3}, {{0, 0, 20}});
    Step(2);
    s.npc->RunAway();
    EXPECT_TRUE(s.npc->isAway);
    EXPECT_TRUE(s.npc->isReact);
    EXPECT_EQ(s.npc->_move, 0);
    Step(1);
    EXPECT_TRUE(s.go->GetComponent<Animator>()->GetBool("React"));
    EXPECT_FLOAT_EQ(Agent(s).speed, 0.f);
    // The player walks round her: she keeps facing the player.
    player->transform().SetPosition({3, 0, 3});
    Run(2);
    Vector3 toPlayer = player->transform().position() - s.go->transform().position();
    EXPECT_LT(Vector3::Angle(s.go->transform().forward(), toPlayer), 1.f);
    EXPECT_LT(Distance(*s.go, *player), 3.5f);  // still standing
    s.npc->RunAway();                           // once alarmed, again changes nothing
    Run(3.1f);
    EXPECT_FALSE(s.npc->isReact);
    EXPECT_FALSE(s.go->GetComponent<Animator>()->GetBool("React"));
    Step(1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 4.f);  // fleeing within 12 units
    EXPECT_FALSE(gm.isEnd);
    int frames = 0;
    while (Distance(*s.go, *player) < 12 && frames++ < 1200) Step(1);
    ASSERT_LT(frames, 1200) << "she never got away";
    EXPECT_FALSE(GameManager::_endGame) << "raised only in her next step";
    Step(1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 3.f);
    EXPECT_TRUE(GameManager::_endGame);
    EXPECT_TRUE(gm.isEnd);  // the game-over view, in the same frame
    Log::ClearGameLines();
}

TEST_F(StudentTest, RunAwayIgnoresTheDeadAndAFollowerStopsFollowing) {
    MakePlayer({0, 0, 0});
    Student dead = MakeStudent("Dead", {3, 0, 3}, {{3, 0, 9}});
    Student follower = MakeStudent("Follower", {-3, 0, 3}, {{-3, 0, 9}});
    Step(1);
    dead.go->tag = "Dead";
    dead.npc->RunAway();
    EXPECT_FALSE(dead.npc->isAway);
    follower.npc->Follow(true);
    Step(1);
    follower.npc->RunAway();
    Step(1);
    EXPECT_FALSE(follower.npc->isPlayerFollow);
    EXPECT_TRUE(follower.npc->isAway);
}

TEST_F(StudentTest, AStudentWithOnlyThePlayerAsTargetGetsNoRoute) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Idle", {2, 0, 2}, {});
    Agent(s).speed = 0.5f;
    Run(1);
    EXPECT_EQ(s.npc->_move, 1);
    EXPECT_FLOAT_EQ(Agent(s).speed, 0.5f);
    EXPECT_EQ(s.go->transform().position().x, 2.f);
}

// Whether she is dead is read afresh each frame: the agent stops the very next frame after she
// dies, and takes the route's speed again the frame after she is counted alive.
TEST_F(StudentTest, TheAgentStopsTheFrameAfterSheDiesAndWalksAgainWhenSheIsAlive) {
    MakePlayer({-20, 0, -20});
    Student s = MakeStudent("Walker", {0, 0, 0}, {{6, 0, 0}, {6, 0, 6}});
    Step(2);
    struct Case {
        bool dead;
        float speed;
    } cases[] = {{true, 0.f}, {false, 1.f}, {true, 0.f}, {true, 0.f}, {false, 1.f}};
    for (const Case& c : cases) {
        s.kill->isDead = c.dead;
        Agent(s).speed = 0.5f;  // written over by the frame's rule either way
        Step(1);
        EXPECT_FLOAT_EQ(Agent(s).speed, c.speed) << (c.dead ? "dead" : "alive");
    }
}

}  // namespace
