// A trip to the town in the middle of the school day, played headless on the real School and
// City: the day she comes back to is the one she left (the clock running on, the dead and the
// buried, the dug holes, the blood, the weapon in her hand, a body she carried, what she earned),
// she comes in at the door she went out by, and a new day still starts afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// The kill road of the school's scenarios: the knife, Harumi, and (when `bury`) her body carried
// to the garden's first spot, the hole dug and the body buried. Ends by 5.2 s.
std::string KillHarumi(bool bury) {
    std::string s = At(0.3, "warp Player @Spots/Knife 0 0 -0.6") + At(0.4, "press E") +
                    At(1.0, "warp Player @Students/Rival1 0 0 -1.5") + At(1.0, "face Player @Students/Rival1") +
                    At(1.05, "press F");
    if (bury)
        s += At(2.6, "warp Player @Students/Rival1/Hips 0 0 -0.6") + At(2.7, "press E") +
             At(3.0, "warp Player @Spots/Burial1 0 0 -1.5") + At(3.3, "press Q") +
             At(3.8, "warp Player @Spots/Burial1 0 0 1.2") + At(3.9, "hold E") + At(4.1, "release E") +
             At(4.3, "warp Player @Spots/Burial1 0 0 -1.5") + At(4.4, "press E") + At(4.8, "hold E") +
             At(5.0, "release E");
    return s;
}

// Out by the fence door at `t` (E held as a player holds it), a stay in the town, back by the
// town's door; dumps in the town and just after coming back.
std::string TownAndBack(double t, const std::string& dir) {
    return At(t, "warp Player @Spots/TownDoor") + At(t + 0.1, "hold E") + At(t + 0.3, "release E") +
           At(t + 2.0, "dump " + dir + "/town.json") + At(t + 2.2, "warp Player @Spots/SchoolDoor") +
           At(t + 2.3, "hold E") + At(t + 2.5, "release E") + At(t + 3.0, "dump " + dir + "/back.json");
}

std::string Text(const json& d, const std::string& label) { return Comp(d, label, "Text")["text"]; }

// Minutes since midnight of what a clock shows ("7:05AM", "12:00PM").
int Minutes(const std::string& shown) {
    int h = 0, m = 0;
    char half[3] = {};
    if (std::sscanf(shown.c_str(), "%d:%d%2s", &h, &m, half) != 3) return -1;
    return (h % 12 + (std::string(half) == "PM" ? 12 : 0)) * 60 + m;
}

float Yaw(const json& d, const std::string& path) {
    float y = Obj(d, path)["rotation"][1].get<float>();
    return y > 180 ? y - 360 : y;
}

const char* kClock = "Canvas/HUD/Clock/Text";
const char* kObjective = "Canvas/HUD/Objective/Text";

// Harumi dead and buried, then the town: the town's clock is the school's, running on; back at
// school it is still the same day, she stands at the fence door facing the grounds, and the day
// can end at the gate.
TEST(TownTrip, TheBuriedRivalStaysBuriedAndTheClockRunsOn) {
    std::string dir = TempDir();
    std::string s = KillHarumi(true) + At(5.8, "dump " + dir + "/before.json") + TownAndBack(6.0, dir) +
                    At(9.5, "warp Player @Spots/Gate") + At(9.6, "hold E") + At(9.9, "release E");
    json end = RunScenario("School", s, 10 * 60 + 30);
    json before = ReadJson(dir + "/before.json"), town = ReadJson(dir + "/town.json"),
         back = ReadJson(dir + "/back.json");
    ASSERT_EQ(town["scene"], "City");
    ASSERT_EQ(back["scene"], "School");

    // One clock minute per 2 s of game time, in the town as at school.
    int b = Minutes(Text(before, kClock)), c = Minutes(Text(town, kClock)), a = Minutes(Text(back, kClock));
    EXPECT_GE(b, 7 * 60);
    EXPECT_NEAR(c - b, 1, 1) << Text(before, kClock) << " then " << Text(town, kClock) << " in the town";
    EXPECT_NEAR(a - c, 0, 1) << Text(town, kClock) << " then " << Text(back, kClock) << " back";
    EXPECT_GE(a, c);

    EXPECT_EQ(Text(back, kObjective), "Finish Day");
    EXPECT_TRUE(Comp(back, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_FALSE(Active(back, "Students/Rival1"));
    EXPECT_TRUE(Comp(back, "Students/Rival1", "KillNpc")["isDead"]);
    const json& spot = Comp(back, "BurialSpots/Burial1", "Bury");
    EXPECT_TRUE(spot["isHoleMade"]);
    EXPECT_TRUE(spot["isBuryComplete"]);
    EXPECT_TRUE(spot["isBuryRival"]);
    EXPECT_FALSE(Active(back, "BurialSpots/Burial1/Hole"));  // filled by the mound
    EXPECT_TRUE(Active(back, "BurialSpots/Burial1/Dirt"));
    EXPECT_FALSE(Active(back, "BurialSpots/Burial2/Hole"));
    // The blood of the kill, not yet cleaned.
    EXPECT_EQ(back["statics"]["BloodManager"]["_blood"], 1);
    EXPECT_TRUE(Active(back, "Blood/Mark1"));
    EXPECT_FALSE(Active(back, "Blood/Mark2"));
    // The knife lies where the carry made her drop it.
    EXPECT_LT(Distance(Obj(back, "Weapons/Knife")["position"], Obj(before, "Weapons/Knife")["position"]), 0.01f);
    EXPECT_TRUE(Active(back, "Weapons/Knife"));

    // At the fence door she went out by, outside its volume, facing the grounds, the camera behind.
    EXPECT_LT(Distance(Obj(back, "Player")["position"], Obj(back, "Spots/TownArrival")["position"]), 0.05f);
    EXPECT_NEAR(Yaw(back, "Player"), 0, 1);
    EXPECT_LT(Obj(back, "MainCamera")["position"][2].get<float>(), Obj(back, "Player")["position"][2].get<float>());

    EXPECT_TRUE(Active(end, "Canvas/DayEnd"));
    EXPECT_FALSE(end["statics"]["GameManager"]["_endGame"]);
}

// A witness running from her (or still startled) is not left behind by walking out to the town:
// holding E at the fence door lets her get away, and the day is lost there and then.
TEST(TownTrip, LeavingWhileAWitnessRunsLosesTheDay) {
    std::string dir = TempDir();
    std::string s = At(0.5, "call @Students/Rin:NPC RunAway") + At(1.0, "dump " + dir + "/alarmed.json") +
                    At(1.2, "warp Player @Spots/TownDoor") + At(1.3, "hold E") + At(1.6, "release E");
    json end = RunScenario("School", s, 2 * 60);
    EXPECT_TRUE(Comp(ReadJson(dir + "/alarmed.json"), "Students/Rin", "NPC")["isAway"]);
    EXPECT_EQ(end["scene"], "School");
    EXPECT_TRUE(end["statics"]["GameManager"]["_endGame"]);
    EXPECT_TRUE(Active(end, "Canvas/GameOver"));
}

// Harumi killed with the knife and left lying; the knife still in hand at the door. Back from the
// town the body lies where it fell and the knife is in her hand again (in the town it stays put
// away: the town holds no weapons).
TEST(TownTrip, TheBodyLiesWhereItFellAndTheKnifeComesBackInHand) {
    std::string dir = TempDir();
    std::string s = KillHarumi(false) + At(3.8, "dump " + dir + "/before.json") + TownAndBack(4.0, dir) +
                    At(7.5, "dump " + dir + "/later.json");
    json end = RunScenario("School", s, 8 * 60);
    json before = ReadJson(dir + "/before.json"), town = ReadJson(dir + "/town.json"),
         back = ReadJson(dir + "/back.json"), later = ReadJson(dir + "/later.json");
    ASSERT_EQ(back["scene"], "School");
    EXPECT_TRUE(Comp(before, "Player", "WeaponManager")["isArmed"]);
    EXPECT_FALSE(Comp(town, "Player", "WeaponManager")["isArmed"]);

    for (const json* d : {&back, &later}) {
        const json& weapons = Comp(*d, "Player", "WeaponManager");
        EXPECT_TRUE(weapons["isArmed"]);
        EXPECT_EQ(weapons["WeaponID"], 1);
        EXPECT_TRUE(Active(*d, "Player/Hips/Spine/UpperArm.R/LowerArm.R/Knife"));
        EXPECT_FALSE(Active(*d, "Weapons/Knife"));
        EXPECT_EQ(Text(*d, kObjective), "Bury the body");
        EXPECT_EQ(Obj(*d, "Students/Rival1")["tag"], "Dead");
        EXPECT_FALSE(Comp(*d, "Students/Rival1", "Animator")["enabled"]);
        // Bone by bone where she lay, and she stays there.
        for (const char* bone : {"Students/Rival1/Hips", "Students/Rival1/Hips/Spine/Head"})
            EXPECT_LT(Distance(Obj(*d, bone)["position"], Obj(before, bone)["position"]), 0.05f) << bone;
    }
    EXPECT_TRUE(end["statics"]["GameManager"]["isArmed"]);
}

// She carries Harumi's body to the fence door and goes out: she set it down just inside. Back from
// the town, her arms are empty, the body lies at her side, and she can pick it up and bury it.
TEST(TownTrip, ABodyCarriedToTheDoorLiesJustInsideIt) {
    std::string dir = TempDir();
    std::string s = KillHarumi(false) + At(2.6, "warp Player @Students/Rival1/Hips 0 0 -0.6") +
                    At(2.7, "press E") + At(2.9, "dump " + dir + "/carrying.json") + TownAndBack(3.0, dir) +
                    At(7.0, "dump " + dir + "/lying.json") + At(7.1, "press E") +
                    At(7.3, "dump " + dir + "/picked.json");
    // Then the rest of the road: down at the spot, dig, pick up, bury.
    s += At(7.5, "warp Player @Spots/Burial1 0 0 -1.5") + At(7.8, "press Q") +
         At(8.3, "warp Player @Spots/Burial1 0 0 1.2") + At(8.4, "hold E") + At(8.6, "release E") +
         At(8.8, "warp Player @Students/Rival1/Hips 0 0 -0.6") + At(8.9, "press E") +
         At(9.2, "warp Player @Spots/Burial1 0 0 -1.5") + At(9.3, "hold E") + At(9.5, "release E");
    json end = RunScenario("School", s, 10 * 60);
    json carrying = ReadJson(dir + "/carrying.json"), town = ReadJson(dir + "/town.json"),
         back = ReadJson(dir + "/back.json"), lying = ReadJson(dir + "/lying.json"),
         picked = ReadJson(dir + "/picked.json");
    ASSERT_TRUE(carrying["statics"]["GameManager"]["isCarry"]);
    EXPECT_FALSE(town["statics"]["GameManager"]["isCarry"]);

    EXPECT_FALSE(back["statics"]["GameManager"]["isCarry"]);
    EXPECT_FALSE(Comp(back, "Students/Rival1", "Carry")["isCarry"]);
    EXPECT_TRUE(Active(back, "Students/Rival1"));
    // On the ground inside the fence, within reach of her hands.
    const json& hips = Obj(lying, "Students/Rival1/Hips")["position"];
    EXPECT_LT(hips[1].get<float>(), 0.4f);
    EXPECT_GT(hips[2].get<float>(), -23.8f);
    EXPECT_LT(Distance(hips, Obj(lying, "Player")["position"]), 1.5f);
    EXPECT_TRUE(Comp(lying, "Students/Rival1/TalkPrompt", "PromptLabel")["enabled"]);
    EXPECT_TRUE(picked["statics"]["GameManager"]["isCarry"]);

    EXPECT_TRUE(Comp(end, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_FALSE(Active(end, "Students/Rival1"));
    EXPECT_EQ(Text(end, kObjective), "Finish Day");
}

// Blood cleaned before the trip stays cleaned; what a mission paid stays hers, in the town too.
TEST(TownTrip, CleanedBloodStaysCleanAndEarnedMoneyStays) {
    std::string dir = TempDir();
    std::string s = KillHarumi(false) + At(3.0, "warp Player @Spots/Cleaning 0 0 0.5") + At(3.1, "hold E") +
                    At(3.3, "release E") + At(3.4, "call @MissionGiver:Quests Completed") +
                    At(3.8, "dump " + dir + "/before.json") + TownAndBack(4.0, dir);
    RunScenario("School", s, 8 * 60);
    json before = ReadJson(dir + "/before.json"), town = ReadJson(dir + "/town.json"),
         back = ReadJson(dir + "/back.json");
    ASSERT_EQ(before["statics"]["BloodManager"]["_blood"], 0);
    EXPECT_EQ(back["statics"]["BloodManager"]["_blood"], 0);
    for (const char* mark : {"Blood/Mark1", "Blood/Mark2", "Blood/Mark3"}) EXPECT_FALSE(Active(back, mark)) << mark;
    EXPECT_EQ(before["statics"]["Money"]["_money"], 30);
    EXPECT_EQ(Text(town, "Canvas/HUD/Money/Text"), "30 \u00a5");
    EXPECT_EQ(Text(back, "Canvas/HUD/Money/Text"), "30 \u00a5");
    EXPECT_EQ(back["store"]["Money"]["value"], 10);  // earned money is still not stored
}

// A new day is new: playing the day again after a trip, or going back to the title, forgets the
// day that was (Harumi walks again, the clock and the blood start over, she starts in the
// courtyard).
TEST(TownTrip, PlayingTheDayAgainOrTheMenuStartsAFreshDay) {
    std::string dir = TempDir();
    std::string s = KillHarumi(true) + TownAndBack(6.0, dir) + At(9.2, "call @DayManager:DayManager RestartScene") +
                    At(9.6, "dump " + dir + "/again.json") +
                    At(9.8, "call @GameManager:GameManager BackMenu") + At(10.2, "dump " + dir + "/menu.json");
    RunScenario("School", s, 11 * 60);
    json back = ReadJson(dir + "/back.json"), again = ReadJson(dir + "/again.json"),
         menu = ReadJson(dir + "/menu.json");
    ASSERT_FALSE(Active(back, "Students/Rival1"));
    ASSERT_EQ(again["scene"], "School");
    EXPECT_TRUE(Active(again, "Students/Rival1"));
    EXPECT_FALSE(Comp(again, "Students/Rival1", "KillNpc")["isDead"]);
    EXPECT_EQ(Text(again, kObjective), "Kill Harumi");
    EXPECT_FALSE(Active(again, "BurialSpots/Burial1/Hole"));
    EXPECT_EQ(again["statics"]["BloodManager"]["_blood"], 0);
    EXPECT_LE(Minutes(Text(again, kClock)), 7 * 60 + 1);
    EXPECT_LT(Distance(Obj(again, "Player")["position"], json::array({0, 0, -9})), 0.5f);
    ASSERT_EQ(menu["scene"], "MainMenu");
    EXPECT_FALSE(menu["statics"]["DayKeeper"]["day"]["underWay"]);
    EXPECT_FALSE(menu["statics"]["DayKeeper"]["day"]["clock"]["running"]);
}

}  // namespace
