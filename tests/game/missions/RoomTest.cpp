// The door to the town, the generic scene door and the tag probe.
#include "game/GameFixture.h"
#include "game/missions/ActiveTrigger.h"
#include "game/missions/Room.h"
#include "game/state/GameManager.h"
#include "game/students/NPC.h"
#include "platform/app/SceneDoor.h"

using namespace kokoro;
using namespace kokoro::test;

namespace {

class RoomTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Engine::Instance().SetSceneFactory([this](const std::string& name) {
            loaded.push_back(name);
            return std::make_unique<Scene>(name);
        });
    }
    void TearDown() override {
        // The factory captures this fixture, so it must be removed before the fixture is
        // destroyed, or a later scene load would write to a dead `loaded`.
        Engine::Instance().SetSceneFactory(nullptr);
        GameFixture::TearDown();
    }
    std::vector<std::string> loaded;
};

TEST_F(RoomTest, DoorsLoadTheirSceneForThePlayerHoldingE) {
    struct Case {
        const char* what;
        bool generic;
        const char* tag;
        bool holdE;
        std::vector<std::string> loads;
    };
    std::vector<Case> cases = {
        {"town door, player holding E", false, "Player", true, {"City"}},
        {"town door, E not held", false, "Player", false, {}},
        {"town door, a student holding E", false, "Studant", true, {}},
        {"scene door, player holding E", true, "Player", true, {"Garden"}},
        {"scene door, another tag", true, "Teacher", true, {}},
    };
    for (auto& c : cases) {
        world = std::make_unique<World>("School");
        Engine::Instance().AddSystem(&InputSystem::Instance());
        loaded.clear();
        auto& walker = Point("Walker", {0, 0, -5});
        walker.tag = c.tag;
        auto& cc = walker.AddComponent<CharacterController>();
        // Lifts the capsule to y = 1, the height of the door's centre, so a walker at the origin
        // is centred in the volume.
        cc.center = {0, 1, 0};
        auto& door = MakeTrigger("Door", {0, 1, 0}, {2, 2, 2});
        if (c.generic) door.AddComponent<SceneDoor>().sceneName = "Garden";
        else door.AddComponent<Room>();
        if (c.holdE) keys.Hold(KeyCode::E);
        Step(3);
        EXPECT_TRUE(loaded.empty()) << c.what << ": outside the volume";
        walker.transform().SetPosition({0, 0, 0});  // walks in with E held
        Step(3);
        // Comparing the whole list also checks the count: three frames inside with E still held
        // must give one "City", not three.
        EXPECT_EQ(loaded, c.loads) << c.what;
        // The next row shares these keys; an E left down here would spoil "E not held".
        keys.Release(KeyCode::E);
        Step(1);
    }
}

// A witness startled or running when Sakura walks out is let go: the town is not loaded and the
// day is lost; one who is calm, or was alarmed and is no longer in the school, changes nothing.
TEST_F(RoomTest, TheTownDoorLosesTheDayWhileAWitnessIsAlarmed) {
    struct Case {
        const char* what;
        bool away;
        bool active;
        bool loads;
    };
    const Case cases[] = {
        {"a calm student", false, true, true},
        {"an alarmed witness", true, true, false},
        {"an alarmed student who is gone", true, false, true},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>("School");
        Engine::Instance().AddSystem(&InputSystem::Instance());
        loaded.clear();
        // The flag is static and outlives the world: the alarmed row raises it, and the row after
        // expects it down.
        GameManager::_endGame = false;
        auto& walker = Point("Walker", {0, 0, 0});
        walker.tag = "Player";
        walker.AddComponent<CharacterController>().center = {0, 1, 0};
        // Twenty units from the door, so her alarm has to count without her touching the volume.
        auto& witness = Point("Witness", {20, 0, 0});
        witness.tag = "Studant";
        auto& npc = witness.AddComponent<NPC>();
        npc.enabled = false;  // only her alarm matters here
        npc.isAway = c.away;
        witness.SetActive(c.active);
        MakeTrigger("Door", {0, 1, 0}, {2, 2, 2}).AddComponent<Room>();
        keys.Hold(KeyCode::E);
        Step(3);
        EXPECT_EQ(loaded.size(), c.loads ? 1u : 0u) << c.what;
        EXPECT_EQ(GameManager::_endGame, !c.loads) << c.what;
        keys.Release(KeyCode::E);
        Step(1);
    }
    // A failed EXPECT does not stop the loop, so the flag is lowered here whatever happened.
    GameManager::_endGame = false;
}

TEST_F(RoomTest, TagProbeKeepsTheLastResult) {
    auto& probe = MakeTrigger("Probe", {0, 1, 0}, {2, 2, 2});
    auto& trigger = probe.AddComponent<ActiveTrigger>();
    trigger._tag = "Carta";
    auto& thing = Point("Thing", {0, 1, 0});
    thing.tag = "Carta";
    thing.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    thing.AddComponent<Rigidbody>().isKinematic = true;
    Step(3);
    EXPECT_TRUE(trigger.isTrigged);
    thing.tag = "Untagged";
    Step(3);
    EXPECT_FALSE(trigger.isTrigged);
    thing.tag = "Carta";
    Step(3);
    thing.transform().SetPosition({0, 1, 10});  // it leaves: no test runs, the flag stays
    // Retagged before the step, so a test that still ran would lower the flag; finding it raised
    // shows none did.
    thing.tag = "Untagged";
    Step(3);
    EXPECT_TRUE(trigger.isTrigged);
    trigger.isPlayer = true;  // hit mode: staying colliders no longer count
    // Back inside but still "Untagged": stay mode would lower the flag here.
    thing.transform().SetPosition({0, 1, 0});
    Step(3);
    EXPECT_TRUE(trigger.isTrigged);
}

TEST_F(RoomTest, TagProbeOnAControllerTestsWhatItRunsInto) {
    MakePlayer({0, 0, 2});
    auto& mover = Point("Mover", {0, 0, 0});
    auto& cc = mover.AddComponent<CharacterController>();
    cc.radius = 0.3f;
    cc.height = 1.6f;
    cc.center = {0, 0.8f, 0};
    auto& trigger = mover.AddComponent<ActiveTrigger>();
    trigger.isPlayer = true;
    Step(1);
    cc.Move({0, 0, 3});  // into the player
    // Read with no step after Move, so the hit must be handled inside the Move call itself.
    EXPECT_TRUE(trigger.isTrigged);
    auto& wall = Point("Wall", {0, 1, -3});
    wall.AddComponent<BoxCollider>().size = {4, 2, 0.5f};
    Step(1);
    // The wall's near face is at z = -2.75, so the move is cut short there, and hitting something
    // other than the player lowers the flag.
    cc.Move({0, 0, -6});
    EXPECT_FALSE(trigger.isTrigged);
    trigger.isPlayer = false;  // stay mode: hits no longer count
    // Runs back toward the player at z = 2, a hit that raised the flag in hit mode.
    cc.Move({0, 0, 6});
    EXPECT_FALSE(trigger.isTrigged);
}

}  // namespace
