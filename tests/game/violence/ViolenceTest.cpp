// The road of one kill in small steps: the probe, the kill sequence, carrying, burying, blood.
#include "game/GameFixture.h"
#include "game/state/DayManager.h"
#include "game/violence/BloodManager.h"
#include "game/violence/Bury.h"
#include "game/violence/ClearBlood.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Renderer.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Takes a student from living target to cleaned-up kill by pressing keys and setting positions,
// then reading components after each frame. Tests make the player and students, step once so that
// components are running, then arm, face and press; a key or a moved object shows its effect only
// after the next Step or Run. Much of the state is static (the GameManager flags, the blood count,
// the probe's result), so tests set the values they depend on. BuryTest builds on the same helpers
// and adds a burial spot.
class ViolenceTest : public GameFixture {
protected:
    void Arm() {
        weapons->isArmed = true;
        weapons->WeaponID = 1;
    }
    // Reads the renderer's switch, not the object's active state, so an active marker with its
    // renderer off counts as hidden.
    bool MarkerShown(Student& s) { return s.marker->GetComponent<Renderer>()->enabled; }
    // The player a little in front of the student, facing her.
    void Face(Student& s, float distance) {
        // Zero yaw looks along +Z, so the player has to stand on her -Z side: for a student at z =
        // 3 and a distance of 1, the player goes to z = 2.
        Vector3 p = s.go->transform().position() + Vector3{0, 0, -distance};
        player->transform().SetPosition(p);
        player->transform().SetEulerAngles({0, 0, 0});
    }
};

// Runs all cases in one world, each with a single reason for the target to be refused, next to the
// one armed case that must succeed.
TEST_F(ViolenceTest, ProbeFindsOnlyValidTargets) {
    MakePlayer({0, 0, 0});
    // The three stand 10 units apart sideways, so a ray straight ahead meets just the student
    // being faced.
    Student rival = MakeStudent("Rival1", {0, 0, 5}, {});
    Student senpai = MakeStudent("Senpai", {10, 0, 5}, {});
    Student far = MakeStudent("Far", {-10, 0, 10.5f}, {});
    Step(1);
    struct Case {
        const char* what;
        // Runs after the shared flags are cleared, so a case states only what differs. The weapon
        // is not part of that clearing: the first case disarms and each later one arms again.
        std::function<void()> set;
        Student* target;
        float distance;
        bool valid;
    };
    std::vector<Case> cases = {
        {"unarmed", [&] { weapons->isArmed = false; }, &rival, 1, false},
        {"armed", [&] { Arm(); }, &rival, 1, true},
        {"riding",
         [&] {
             Arm();
             GameManager::isRide = true;
         },
         &rival, 1, false},
        {"killing",
         [&] {
             Arm();
             GameManager::isKill = true;
         },
         &rival, 1, false},
        {"talking",
         [&] {
             Arm();
             GameManager::isTalk = true;
         },
         &rival, 1, false},
        {"Senpai", [&] { Arm(); }, &senpai, 1, false},
        {"dead",
         [&] {
             Arm();
             rival.kill->isDead = true;
         },
         &rival, 1, false},
        {"beyond the ray", [&] { Arm(); }, &far, 10.5f, false},
    };
    for (auto& c : cases) {
        GameManager::isRide = GameManager::isKill = GameManager::isTalk = false;
        rival.kill->isDead = false;
        c.set();
        Face(*c.target, c.distance);
        // Starting from the opposite of the expected answer proves that the probe wrote it.
        // "riding" expects false and starts from true, so a probe that did nothing would fail.
        PlayerRaycast::isColliderInStudant = !c.valid;  // must change, except beyond the ray
        Step(1);
        // A ray that meets nobody leaves the flag as it was, here the true set above. The prompt
        // must still be off, so the flag alone does not tell whether a target is in reach.
        if (std::string(c.what) == "beyond the ray") EXPECT_TRUE(PlayerRaycast::isColliderInStudant) << c.what;
        else EXPECT_EQ(PlayerRaycast::isColliderInStudant, c.valid) << c.what;
        EXPECT_EQ(c.target->killPrompt->activeSelf(), c.valid) << c.what;
    }
}

// Follows one F press through its stages: death and loss of control on the first frame, the
// animations about 0.2 s later, blood and the return of control at 1.2 s.
TEST_F(ViolenceTest, KillSequenceTakesControlForOnePointTwoSeconds) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Rival1", {0, 0, 3}, {{0, 0, 8}});
    Step(1);
    Arm();
    Face(s, 1);
    // The count is static, so it is zeroed for the later check of 1 to mean this kill alone.
    BloodManager::_blood = 0;
    keys.Press(KeyCode::F);
    Step(1);
    EXPECT_TRUE(s.kill->isDead);
    EXPECT_TRUE(GameManager::isKill);
    EXPECT_EQ(s.go->tag, "Dead");
    EXPECT_FALSE(s.killPrompt->activeSelf());
    EXPECT_FALSE(controller->enabled);
    // Her agent and standing capsule go off on the same frame as the ragdoll's colliders come on,
    // so the two sets do not work against each other.
    EXPECT_FALSE(s.go->GetComponent<NavMeshAgent>()->enabled);
    EXPECT_FALSE(s.go->GetComponent<CapsuleCollider>()->enabled);
    EXPECT_EQ(player->transform().position(), s.kill->_killPos->position());
    EXPECT_EQ(Log::gameLines().back(), "Kill");
    // The ragdoll's colliders are on and its bones have gravity.
    EXPECT_TRUE(s.hips->GetComponent<CapsuleCollider>()->enabled);
    EXPECT_TRUE(s.hips->GetComponent<Rigidbody>()->useGravity);

    keys.Press(KeyCode::F);  // a second press during the kill does nothing
    // This check and the next bracket the start of the animations: not yet at 0.15 s, running by
    // 0.25 s.
    Run(0.15f);
    EXPECT_FALSE(playerAnim->GetBool("Kill"));
    Run(0.1f);
    EXPECT_TRUE(playerAnim->GetBool("Kill"));
    EXPECT_TRUE(s.go->GetComponent<Animator>()->GetBool("Dead"));
    keys.Hold(KeyCode::W);  // no moving during the kill
    Vector3 held = player->transform().position();
    // 0.15 + 0.1 + 0.85 makes 1.1 s since the kill frame: still locked, with no blood counted. The
    // 0.15 s after that crosses the 1.2 s mark.
    Run(0.85f);
    EXPECT_EQ(player->transform().position(), held);
    EXPECT_TRUE(GameManager::isKill);
    EXPECT_EQ(BloodManager::_blood, 0);
    Run(0.15f);  // 1.2 s after F
    EXPECT_FALSE(GameManager::isKill);
    EXPECT_TRUE(controller->enabled);
    EXPECT_FALSE(playerAnim->GetBool("Kill"));
    // With the animator off, nothing poses the bones any more and the ragdoll's physics has them.
    EXPECT_FALSE(s.go->GetComponent<Animator>()->enabled);
    EXPECT_EQ(BloodManager::_blood, 1);
    // RunAway on the dead changes nothing.
    s.npc->RunAway();
    EXPECT_FALSE(s.npc->isAway);
    Log::ClearGameLines();
}

// The end of a kill normally gives control back. When the game ends in the middle of one, the kill
// must still finish and count its blood, but the controller has to stay off.
TEST_F(ViolenceTest, AKillThatEndsBehindTheGameOverViewLeavesHerStill) {
    MakePlayer({0, 0, 0});
    GameManager& gm = MakeGameManager();
    MakeGameOverView(gm);
    Student s = MakeStudent("Rival1", {0, 0, 3}, {{0, 0, 8}});
    Step(1);
    Arm();
    Face(s, 1);
    keys.Press(KeyCode::F);
    Step(1);
    ASSERT_TRUE(GameManager::isKill);
    // Half a second is 30 frames at 60 a second. With the one frame for the game over and the 40
    // after it that makes 71, and frame 72 is 72 / 60 = 1.2 s.
    Run(0.5f);
    GameManager::_endGame = true;  // a witness gets away during the kill
    Step(1);
    ASSERT_TRUE(gm.isEnd);
    Step(40);  // 71 frames after F: the last frame before 1.2 s
    EXPECT_TRUE(GameManager::isKill);
    EXPECT_FALSE(controller->enabled);
    Step(1);  // 1.2 s after F: the kill ends as always, and she stays still
    EXPECT_FALSE(GameManager::isKill);
    EXPECT_EQ(BloodManager::_blood, 1);
    EXPECT_FALSE(controller->enabled);
    // A held movement key makes the check mean something: without it she would stand still even
    // with the controller on.
    keys.Hold(KeyCode::W);
    Vector3 at = player->transform().position();
    Run(1);
    EXPECT_FALSE(controller->enabled);
    EXPECT_EQ(player->transform().position(), at);
    Log::ClearGameLines();
}

// The probe's flag and the prompt have different reaches. At 3 units the flag is set and the
// prompt stays hidden; at 1.2 both are on.
TEST_F(ViolenceTest, KillPromptShowsOnlyWithinOnePointThreeUnits) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Target", {0, 0, 3}, {});
    Step(1);
    Arm();
    Face(s, 3);
    Step(1);
    EXPECT_TRUE(PlayerRaycast::isColliderInStudant);
    EXPECT_FALSE(s.killPrompt->activeSelf());  // hidden late in the same frame
    Face(s, 1.2f);
    Step(1);
    EXPECT_TRUE(s.killPrompt->activeSelf());
}

TEST_F(ViolenceTest, CarryByTheHipsDropAfterAFifthOfASecond) {
    MakePlayer({0, 0, 0});
    Student s = MakeStudent("Body", {0, 0, 3}, {});
    Student other = MakeStudent("Other", {0.5f, 0, 3}, {});
    Step(1);
    // Death is set directly, skipping the kill sequence, so no kill is in progress to hold the
    // player when a body is picked up.
    s.kill->isDead = true;
    other.kill->isDead = true;
    // The hips decide, not the root: move the hips away from the root.
    s.hips->transform().SetPosition({3, 0.9f, 3});
    // Half a unit from the first body's root but 3 units from its hips, so its marker must be off,
    // while the other body, whose hips were not moved, is offered.
    player->transform().SetPosition({0, 0, 2.5f});
    Step(1);
    EXPECT_FALSE(MarkerShown(s));
    EXPECT_TRUE(MarkerShown(other));
    // Now 0.8 units from the moved hips along the floor and about 3 from the root: the marker
    // follows the hips.
    player->transform().SetPosition({3, 0, 2.2f});
    Step(1);
    EXPECT_TRUE(MarkerShown(s));
    keys.Press(KeyCode::E);
    Step(1);
    EXPECT_TRUE(s.carry->isCarry);
    EXPECT_TRUE(GameManager::isCarry);
    EXPECT_TRUE(playerAnim->GetBool("Carry"));
    EXPECT_TRUE(s.go->GetComponent<Animator>()->GetBool("Carry"));
    EXPECT_FALSE(MarkerShown(s));
    EXPECT_FALSE(s.hips->GetComponent<CapsuleCollider>()->enabled);  // carried: all colliders off
    EXPECT_FALSE(s.go->GetComponent<CapsuleCollider>()->enabled);
    Step(1);
    Vector3 carryPoint = world->scene().FindWithTag("carry")->transform().position();
    EXPECT_EQ(s.go->transform().position(), carryPoint);
    // While carrying, no other body is offered.
    other.hips->transform().SetPosition(player->transform().position() + Vector3{0.5f, 0.9f, 0});
    Step(1);
    EXPECT_FALSE(MarkerShown(other));

    // Dropping ends in two steps. The player's carry flag clears on this frame, while the body's
    // own flag lasts until the 0.2 s are over; the checks at 0.1 s and 0.25 s bracket that.
    keys.Press(KeyCode::Q);
    Step(1);
    EXPECT_FALSE(GameManager::isCarry);
    EXPECT_TRUE(s.carry->isCarry);  // dropping: still at the carry point for 0.2 s
    EXPECT_TRUE(s.hips->GetComponent<Rigidbody>()->useGravity);
    Run(0.1f);
    EXPECT_TRUE(s.carry->isCarry);
    Run(0.15f);
    EXPECT_FALSE(s.carry->isCarry);
    EXPECT_FALSE(playerAnim->GetBool("Carry"));
    EXPECT_FALSE(s.go->GetComponent<Animator>()->enabled);
}

// Adds a burial spot wired by hand, a day manager that hears of the rival's burial, and two
// students, of whom only Rival1 counts as the rival.
class BuryTest : public ViolenceTest {
protected:
    void SetUp() override {
        ViolenceTest::SetUp();
        MakePlayer({0, 0, 0});
        rival = MakeStudent("Rival1", {2, 0, 2}, {});
        other = MakeStudent("Mika", {-2, 0, 2}, {});
        auto& dm = world->Make("DayManager");
        day = &dm.AddComponent<DayManager>();
        auto& spot = Point("BurialSpot", {0, 0, 10});
        bury = &spot.AddComponent<Bury>();
        bury->_hole = &Point("Hole", {0, 0, 10});
        bury->_dirt = &Point("Dirt", {0, 0, 10});
        // Hole and dirt start hidden, so a later active state can only come from digging or
        // burying.
        bury->_hole->SetActive(false);
        bury->_dirt->SetActive(false);
        bury->_player = player;
        bury->_distanceTransform = &spot.transform();
        // The spot is at z = 10, so the tests' positions at z = 9 and z = 11 are both 1 unit away,
        // inside this reach of 2.
        bury->_distance = 2;
        bury->_dayManager = day;
        bury->_whiteFlash = &Point("Flash", {});
    }
    // Kills the student by flag and picks her up with one E press. The assertion leaves only this
    // helper, not the calling test; the line passed in tells which call failed.
    void CarryBody(Student& s, int line) {
        SCOPED_TRACE(line);
        s.kill->isDead = true;
        // On the floor beside the hips, clear of the body's colliders.
        Vector3 hips = s.hips->transform().position();
        player->transform().SetPosition({hips.x, 0, hips.z - 0.5f});
        keys.Press(KeyCode::E);
        Step(1);
        ASSERT_TRUE(s.carry->isCarry);
    }
    Student rival, other;
    DayManager* day = nullptr;
    Bury* bury = nullptr;
};

// Goes through the required order: arms empty to dig, then a body in arms to bury. E does both, so
// what the player carries decides which one happens.
TEST_F(BuryTest, DigFirstThenBuryTheCarriedRival) {
    Step(1);
    EXPECT_FALSE(bury->_whiteFlash->activeSelf());
    CarryBody(rival, __LINE__);
    player->transform().SetPosition({0, 0, 9});
    keys.Hold(KeyCode::E);
    Step(3);
    EXPECT_FALSE(bury->isHoleMade);  // no digging with a body in her arms
    keys.Release(KeyCode::E);
    keys.Press(KeyCode::Q);
    // Longer than the 0.2 s a drop takes, so the body is fully let go before digging begins.
    Run(0.3f);
    ASSERT_FALSE(GameManager::isCarry);
    // Dig from the far side of the spot, out of reach of the body (an E beside it would also
    // pick it up, since the first frame of a hold is a press).
    player->transform().SetPosition({0, 0, 11});
    keys.Hold(KeyCode::E);
    Step(1);
    EXPECT_TRUE(bury->isHoleMade);
    EXPECT_TRUE(bury->_hole->activeSelf());
    EXPECT_TRUE(bury->_whiteFlash->activeSelf());
    Run(1.1f);
    EXPECT_FALSE(bury->_whiteFlash->activeSelf());
    keys.Release(KeyCode::E);
    Step(1);

    CarryBody(rival, __LINE__);
    player->transform().SetPosition({0, 0, 9});
    keys.Hold(KeyCode::E);
    Step(1);
    EXPECT_TRUE(bury->isBuryComplete);
    // The spot's own flag and the day manager's must agree, as the burial reports the rival to the
    // day.
    EXPECT_TRUE(bury->isBuryRival);
    EXPECT_TRUE(day->isRivalBury);
    EXPECT_TRUE(bury->_dirt->activeSelf());
    EXPECT_FALSE(bury->_hole->activeSelf());  // the mound fills it
    EXPECT_FALSE(rival.go->activeSelf());
    EXPECT_FALSE(GameManager::isCarry);
    // Burying ends the carry by itself, without Q, on both the player's side and the body's.
    EXPECT_FALSE(rival.carry->isCarry);

    // A used spot takes no second body.
    keys.Release(KeyCode::E);
    CarryBody(other, __LINE__);
    player->transform().SetPosition({0, 0, 9});
    keys.Hold(KeyCode::E);
    Step(2);
    EXPECT_TRUE(other.go->activeSelf());
    EXPECT_TRUE(other.carry->isCarry);
}

TEST_F(BuryTest, BuryingAnotherStudentLeavesTheRivalFlag) {
    Step(1);
    // Sets the hole as already dug, so the test goes straight to the burial.
    bury->isHoleMade = true;
    CarryBody(other, __LINE__);
    player->transform().SetPosition({0, 0, 9});
    keys.Hold(KeyCode::E);
    Step(1);
    EXPECT_TRUE(bury->isBuryComplete);
    EXPECT_FALSE(bury->isBuryRival);
    EXPECT_FALSE(day->isRivalBury);
    EXPECT_FALSE(other.go->activeSelf());
}

// Each kill shows one more mark until the three are used up, and cleaning at the sink takes the
// count and the marks back to nothing.
TEST_F(ViolenceTest, BloodStagesAndCleaning) {
    MakePlayer({0, 0, 0});
    auto& bm = world->Make("Blood").AddComponent<BloodManager>();
    for (int i = 0; i < 3; ++i) {
        auto& mark = Point("Mark" + std::to_string(i), {});
        mark.SetActive(false);
        bm._projects.emplace_back(&mark);
    }
    auto& spot = Point("Sink", {5, 0, 0});
    spot.AddComponent<ClearBlood>()._player = &player->transform();
    BloodManager::_blood = 4;  // left by another scene: the manager's start clears it
    Step(1);
    EXPECT_EQ(BloodManager::_blood, 0);
    // With 2 kills, marks 0 and 1 show and mark 2 does not. Kills 4 and 5 go past the number of
    // marks: all three stay on and the count still rises.
    for (int kills = 1; kills <= 5; ++kills) {
        BloodManager::_blood = kills;
        Step(1);
        EXPECT_EQ(bm._bloodCheck, kills);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bm._projects[size_t(i)]->activeSelf(), i < kills) << kills;
    }
    // Exactly 2 units from the spot: no cleaning; closer: all marks gone on the next step.
    player->transform().SetPosition({3, 0, 0});
    keys.Hold(KeyCode::E);
    Step(2);
    EXPECT_EQ(BloodManager::_blood, 5);
    player->transform().SetPosition({3.1f, 0, 0});
    Step(2);
    EXPECT_EQ(BloodManager::_blood, 0);
    for (auto& m : bm._projects) EXPECT_FALSE(m->activeSelf());
}

}  // namespace
