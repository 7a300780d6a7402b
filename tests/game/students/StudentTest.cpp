// Students on their routes: arrival, the speed rules, following, the startled reaction, the
// flight and the escape that ends the game.
#include "game/GameFixture.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavStatic.h"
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

// Following stops her inside 2 units of the player and walks her from 2 on: the stand-off.
TEST_F(StudentTest, AFollowerStandsInsideTwoUnitsOfThePlayerAndWalksFromTwo) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Friend", {6, 0, 0}, {{6, 0, 10}});
    Step(2);
    s.npc->Follow(true);
    struct Case {
        float distance;
        float speed;
    } cases[] = {{1.99f, 0.f}, {2.f, 1.f}, {2.01f, 1.f}, {1.99f, 0.f}};
    for (const Case& c : cases) {
        player->transform().SetPosition({0, 0, 0});
        s.go->transform().SetPosition({c.distance, 0, 0});
        Agent(s).speed = 0.5f;  // written over by the frame's rule
        Step(1);
        EXPECT_FLOAT_EQ(Agent(s).speed, c.speed) << c.distance;
    }
}

// She heads for a point beside the player on her own side, never the player's own spot, and
// aims again as the player moves; a wall between them brings the point to the player's side.
TEST_F(StudentTest, AFollowerHeadsForAPointBesideThePlayerAndAimsAgainAsSheMoves) {
    auto& wall = Point("Wall", {0, 1, 3});
    wall.AddComponent<BoxCollider>().size = {10, 2, 0.4f};
    wall.AddComponent<NavStatic>().walkable = false;
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Friend", {6, 0, 0}, {{6, 0, 10}});
    Step(2);
    s.npc->Follow(true);
    auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}; };
    auto expectBeside = [&](const char* what) {
        Vector3 p = flat(player->transform().position()), self = flat(s.go->transform().position());
        Vector3 dest = flat(Agent(s).destination);
        EXPECT_NEAR(Vector3::Distance(dest, p), NPC::kFollowGap, 0.02f) << what;
        EXPECT_LT(Vector3::Angle(dest - p, self - p), 1.f) << what << ": on her side of the player";
    };
    Step(1);
    expectBeside("standing");
    player->transform().SetPosition({-4, 0, -6});
    Step(1);
    expectBeside("the player moved");
    for (int i = 0; i < 120; ++i) Step(1);
    expectBeside("walking after her");
    EXPECT_GT(Vector3::Distance(s.go->transform().position(), player->transform().position()), 1.f);

    // Across the wall (its near face 0.2 in front of it, the mesh 0.3 further off), the point
    // stays on the player's side.
    player->transform().SetPosition({0, 0, 2});
    s.go->transform().SetPosition({0, 0, 4.5f});
    Step(1);
    Vector3 dest = Agent(s).destination;
    EXPECT_LT(dest.z, 2.6f) << "not through the wall";
    EXPECT_GE(dest.z, 2.f);
    EXPECT_NEAR(dest.x, 0, 0.05f);
}

// Left behind in the first 30 s, when running is not allowed yet, a follower who stood beside
// the player walks after her instead of keeping her standstill.
TEST_F(StudentTest, AFollowerLeftBehindBeforeRunningIsAllowedWalksAfterThePlayer) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Friend", {1.5f, 0, 0}, {{6, 0, 10}});
    Step(2);
    s.npc->Follow(true);
    Step(1);
    ASSERT_FLOAT_EQ(Agent(s).speed, 0.f);
    player->transform().SetPosition({-9, 0, 0});
    Run(3);
    EXPECT_TRUE(s.npc->_notRun);
    EXPECT_FLOAT_EQ(Agent(s).speed, 1.f);
    EXPECT_LT(s.go->transform().position().x, 0.f) << "on her way";
}

// An alarmed follower flees from the player, also when she is too far from her for the flight
// to be steered again: she never heads for the player.
TEST_F(StudentTest, AnAlarmedFollowerFleesFromThePlayerNeverTowardHer) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Friend", {16, 0, 0}, {{16, 0, 10}});
    Step(2);
    s.npc->Follow(true);
    Step(1);
    s.npc->RunAway();
    Vector3 self = s.go->transform().position();
    Step(1);
    EXPECT_FALSE(s.npc->isPlayerFollow);
    EXPECT_GT(Agent(s).destination.x, self.x + 10) << "away from the player, not to her";
}

}  // namespace
