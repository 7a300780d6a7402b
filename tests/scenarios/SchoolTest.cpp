// The school played end to end through the game binary, headless: weapons, a student made to
// flee, the whole road of one kill to the end of the day, and a witness who ends the game.
#include <gtest/gtest.h>

#include <cmath>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// Path of the knife held in her hand, an object of its own beside Weapons/Knife in the scene.
// Taking and dropping swap which of the two is active, so the checks below read them as a pair.
// The path runs through the arm's bones, so renaming or reparenting a bone breaks it.
const std::string kHandKnife = "Player/Hips/Spine/UpperArm.R/LowerArm.R/Knife";

// Takes the knife, stands armed in a student's way for two seconds, then drops it.
TEST(School, TakeTheKnifeStandArmedBeforeAStudentAndDropIt) {
    std::string dir = TempDir();
    // At 60 frames a second, 300 frames are five seconds, so the drop at 4.0 has one second to
    // settle before the final state that RunScenario returns. The three numbers after a warp's
    // target are an offset from it.
    auto end = RunScenario("School",
                           "at 0.5 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.7 press E\n"
                           "at 1.0 dump " +
                               dir +
                               "/armed.json\n"
                               "at 1.2 warp Player @Spots/HanaWalk\n"
                               "at 1.2 face Player @Students/Hana\n"
                               "at 3.5 dump " +
                               dir +
                               "/seen.json\n"
                               "at 4.0 press Q\n",
                           300);
    // The run itself writes these files, so they can be read only after RunScenario has returned.
    json armed = ReadJson(dir + "/armed.json"), seen = ReadJson(dir + "/seen.json");

    // Being armed is kept in several places: the player's component, the GameManager static and
    // the two knife objects. All must agree, and the bat must stay where it is, since only the
    // knife was taken.
    EXPECT_TRUE(Comp(armed, "Player", "WeaponManager")["isArmed"]);
    EXPECT_EQ(Comp(armed, "Player", "WeaponManager")["WeaponID"], 1);
    EXPECT_TRUE(armed["statics"]["GameManager"]["isArmed"]);
    EXPECT_FALSE(Active(armed, "Weapons/Knife"));
    EXPECT_TRUE(Active(armed, kHandKnife));
    EXPECT_TRUE(Active(armed, "Weapons/Bat"));

    // Hana walks toward her armed schoolmate, close and facing her, and is not alarmed by a
    // knife alone.
    const json& hana = Obj(seen, "Students/Hana");
    EXPECT_LT(Distance(hana["position"], Obj(seen, "Player")["position"]), 6.f);
    // Element 1 of the rotation is the turn about the vertical axis in degrees, so anything from
    // 70 to 110 passes. The slack allows for a route that does not run exactly along +X.
    EXPECT_NEAR(hana["rotation"][1].get<float>(), 90.f, 20.f);  // heading +X, where the player stands
    EXPECT_FALSE(hana["components"]["NPC"]["isAway"]);
    // The two dumps are 2.5 seconds apart. More than 2 units between them shows that she really
    // walked up to the player, so her calm is not just that of a student who never came near.
    EXPECT_GT(Distance(hana["position"], Obj(armed, "Students/Hana")["position"]), 2.f);
    EXPECT_FALSE(Comp(end, "Students/Hana", "NPC")["isAway"]);

    EXPECT_FALSE(Comp(end, "Player", "WeaponManager")["isArmed"]);
    EXPECT_FALSE(end["statics"]["GameManager"]["isArmed"]);
    EXPECT_TRUE(Active(end, "Weapons/Knife"));
    EXPECT_FALSE(Active(end, kHandKnife));
    // Dropped where she stands, not back where it lay.
    EXPECT_LT(Distance(Obj(end, "Weapons/Knife")["position"], Obj(end, "Player")["position"]), 1.f);
    EXPECT_FALSE(Logged(end, "End"));
}

// A student told to run away stands startled, flees, and ends the game once 12 units away.
TEST(School, AStudentWhoRunsAwayEndsTheGame) {
    std::string dir = TempDir();
    // The two start 4 units apart on the lawn, at x offsets -1.5 and 2.5, so Hana has to cover
    // real ground before the 12 units are reached. The dump at 9.5 must come before the click at
    // 9.6, because the click leaves the school and its objects with it.
    auto end = RunScenario("School",
                           "at 0.5 warp Player @Spots/Lawn -1.5 0 2\n"
                           "at 0.5 warp Students/Hana @Spots/Lawn 2.5 0 2\n"
                           "at 0.6 call @Students/Hana:NPC RunAway\n"
                           "at 3.0 dump " +
                               dir +
                               "/startled.json\n"
                               "at 9.5 dump " +
                               dir +
                               "/over.json\n"
                               "at 9.6 click Canvas/GameOver/BackMenu\n",
                           600);
    json startled = ReadJson(dir + "/startled.json");
    EXPECT_TRUE(Comp(startled, "Students/Hana", "NPC")["isAway"]);
    EXPECT_TRUE(Comp(startled, "Students/Hana", "NPC")["isReact"]);
    json lawn = Obj(startled, "Spots/Lawn")["position"];
    // The place she was warped to, rebuilt from the spot's position plus the script's offset of
    // 2.5 and 2, with the ground taken as height 0. Being within 0.2 of it at 3.0, 2.4 seconds
    // after the call, shows that she is still startled and has not begun to run.
    json warpedTo = json::array({lawn[0].get<float>() + 2.5f, 0, lawn[2].get<float>() + 2});
    EXPECT_LT(Distance(Obj(startled, "Students/Hana")["position"], warpedTo), 0.2f);
    EXPECT_FALSE(startled["statics"]["GameManager"]["_endGame"]);

    json over = ReadJson(dir + "/over.json");
    EXPECT_EQ(end["scene"], "MainMenu");  // the game-over button leads back to the menu
    // From here on, end means the dump taken at 9.5 seconds. The scene check above needs the run's
    // true last state, which is the main menu, so it has to stay before this line.
    end = over;
    // The startled pause is over by now, while at 3.0 it was still on: she reacts first and flees
    // afterwards.
    EXPECT_FALSE(Comp(end, "Students/Hana", "NPC")["isReact"]);
    EXPECT_GE(Distance(Obj(end, "Students/Hana")["position"], Obj(end, "Player")["position"]), 12.f);
    EXPECT_TRUE(end["statics"]["GameManager"]["_endGame"]);
    EXPECT_TRUE(Comp(end, "GameManager", "GameManager")["isEnd"]);
    EXPECT_TRUE(Logged(end, "End"));
    // The game-over view: the menu button shows, the HUD and touch controls go.
    EXPECT_TRUE(Active(end, "Canvas/GameOver"));
    EXPECT_FALSE(Active(end, "Canvas/HUD"));
    EXPECT_FALSE(Active(end, "Canvas/Touch"));
    EXPECT_FALSE(Active(end, "Canvas/Pause")) << "no pause button over the game-over view";
    EXPECT_FALSE(Active(end, "Canvas/Markers")) << "no mission markers over it either";
    EXPECT_EQ(Comp(end, "MainCamera", "Camera")["clearFlags"], "SolidColor");
    EXPECT_FALSE(Comp(end, "Player", "PlayerController")["enabled"]);
}

// The road of one kill, from the knife on the floor to the end-of-day screen.
TEST(School, KillHarumiBuryHerCleanUpAndEndTheDay) {
    std::string dir = TempDir();
    // E does nearly everything here: a press takes the knife or the body, while a hold of about
    // 0.2 seconds digs, buries or cleans, so each hold is released before the next step. The body
    // is dropped near z -1.5 from the spot and she digs from z 1.2, some 2.7 units away, so E
    // cannot pick it up instead. At 60 frames a second, 6.3 seconds is frame 378, so the release
    // at frame 396 gives the last hold 18 frames.
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.4 press E\n"
                           "at 1.0 warp Player @Students/Rival1 0 0 -1.5\n"
                           "at 1.0 face Player @Students/Rival1\n"
                           "at 1.05 press F\n"
                           "at 2.5 dump " +
                               dir +
                               "/killed.json\n"
                               "at 2.6 warp Player @Students/Rival1/Hips 0 0 -0.6\n"
                               "at 2.7 press E\n"
                               "at 2.9 dump " +
                               dir +
                               "/carried.json\n"
                               "at 3.0 warp Player @Spots/Burial1 0 0 -1.5\n"
                               "at 3.0 face Player @Spots/Burial1\n"
                               "at 3.3 press Q\n"
                               // Beyond reach of the body, within reach of the spot: only the hole.
                               "at 3.8 warp Player @Spots/Burial1 0 0 1.2\n"
                               "at 3.9 hold E\n"
                               "at 4.1 release E\n"
                               "at 4.2 dump " +
                               dir +
                               "/dug.json\n"
                               "at 4.3 warp Player @Spots/Burial1 0 0 -1.5\n"
                               "at 4.4 press E\n"
                               "at 4.6 dump " +
                               dir +
                               "/again.json\n"
                               "at 4.8 hold E\n"
                               "at 5.0 release E\n"
                               "at 5.2 dump " +
                               dir +
                               "/buried.json\n"
                               "at 5.5 warp Player @Spots/Cleaning 0 0 0.5\n"
                               "at 5.6 hold E\n"
                               "at 5.8 release E\n"
                               "at 6.2 warp Player @Spots/Gate\n"
                               "at 6.3 hold E\n"
                               // The won day stands still: game time stops, so frames count.
                               "at frame 396 release E\n"
                               "at frame 420 dump " +
                               dir +
                               "/done.json\n"
                               "at frame 426 click Canvas/DayEnd/PlayAgain\n",
                           450);
    const std::string rival = "Students/Rival1", spot = "BurialSpots/Burial1";
    const std::string objective = "Canvas/HUD/Objective/Text";

    json killed = ReadJson(dir + "/killed.json");
    EXPECT_TRUE(Logged(killed, "Kill"));
    EXPECT_EQ(Obj(killed, rival)["tag"], "Dead");
    EXPECT_TRUE(Comp(killed, rival, "KillNpc")["isDead"]);
    // The log line above proves that the kill took place. This flag being down and her controller
    // being on, 1.45 seconds after F, show that the kill has finished and the player can act
    // again.
    EXPECT_FALSE(killed["statics"]["GameManager"]["isKill"]);
    // One kill adds one to the count and shows one mark, so the second mark must stay hidden.
    EXPECT_EQ(killed["statics"]["BloodManager"]["_blood"], 1);
    EXPECT_TRUE(Active(killed, "Blood/Mark1"));
    EXPECT_FALSE(Active(killed, "Blood/Mark2"));
    EXPECT_EQ(Comp(killed, objective, "Text")["text"], "Bury the body");
    EXPECT_TRUE(Comp(killed, "Player", "PlayerController")["enabled"]);

    json carried = ReadJson(dir + "/carried.json");
    EXPECT_TRUE(Comp(carried, rival, "Carry")["isCarry"]);
    EXPECT_TRUE(carried["statics"]["GameManager"]["isCarry"]);
    EXPECT_FALSE(Comp(carried, "Player", "WeaponManager")["isArmed"]);  // the knife fell to take her up
    EXPECT_TRUE(Active(carried, "Weapons/Knife"));

    json dug = ReadJson(dir + "/dug.json");
    // Digging is only half of a burial: the hole is open and the spot is not complete, and the
    // body still lies where it was dropped.
    EXPECT_TRUE(Comp(dug, spot, "Bury")["isHoleMade"]);
    EXPECT_FALSE(Comp(dug, spot, "Bury")["isBuryComplete"]);
    EXPECT_FALSE(Comp(dug, rival, "Carry")["isCarry"]);
    EXPECT_TRUE(Active(dug, spot + "/Hole"));
    EXPECT_FALSE(Active(dug, spot + "/Dirt"));

    json again = ReadJson(dir + "/again.json");
    // A short press beside both the body and the open hole takes the body up and does not bury it.
    // The separate hold at 4.8 does that.
    EXPECT_TRUE(Comp(again, rival, "Carry")["isCarry"]);
    EXPECT_FALSE(Comp(again, spot, "Bury")["isBuryComplete"]);

    json buried = ReadJson(dir + "/buried.json");
    EXPECT_TRUE(Comp(buried, spot, "Bury")["isBuryComplete"]);
    EXPECT_TRUE(Comp(buried, spot, "Bury")["isBuryRival"]);
    EXPECT_TRUE(Active(buried, spot + "/Dirt"));
    EXPECT_FALSE(Active(buried, spot + "/Hole"));  // the mound fills the hole she dug
    EXPECT_FALSE(Active(buried, rival));
    EXPECT_FALSE(buried["statics"]["GameManager"]["isCarry"]);
    EXPECT_TRUE(Comp(buried, "DayManager", "DayManager")["isRivalBury"]);
    // Burying leaves the blood as it was. The count falls to 0 only after the hold at the cleaning
    // spot, which the last dump checks.
    EXPECT_EQ(buried["statics"]["BloodManager"]["_blood"], 1);

    // "Play again" starts the day afresh.
    EXPECT_EQ(end["scene"], "School");
    EXPECT_TRUE(Active(end, rival));
    EXPECT_FALSE(Comp(end, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_EQ(Comp(end, objective, "Text")["text"], "Kill Harumi");

    // Now end becomes the finished day, dumped at frame 420, six frames before PlayAgain was
    // clicked. The checks of the new day must therefore stay above this line.
    end = ReadJson(dir + "/done.json");
    EXPECT_EQ(end["statics"]["BloodManager"]["_blood"], 0);
    EXPECT_FALSE(Active(end, "Blood/Mark1"));
    EXPECT_TRUE(Active(end, "Canvas/DayEnd"));
    EXPECT_TRUE(Comp(end, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_EQ(Comp(end, objective, "Text")["text"], "Finish Day");
    EXPECT_FALSE(Active(end, "Canvas/HUD/Balloon"));
    // Nobody saw any of it.
    EXPECT_FALSE(end["statics"]["GameManager"]["_endGame"]);
    EXPECT_FALSE(Logged(end, "End"));
    for (const auto& [path, o] : end["objects"].items()) {
        // Objects below a student, such as Students/Rival1/Hips, share the prefix but need not
        // have an NPC component. The contains test has to come first, because reading a missing
        // key from a const json object is undefined.
        if (path.rfind("Students/", 0) == 0 && o["components"].contains("NPC")) {
            EXPECT_FALSE(o["components"]["NPC"]["isAway"]) << path;
        }
    }
}

// Emi stands in sight while the player kills Hana: she is startled, flees, and the game is lost.
TEST(School, AWitnessOfAKillFleesAndEndsTheGame) {
    std::string dir = TempDir();
    // Along the x axis the player stands at 0, Hana at 1.5 and Emi at 5, so Emi looks past the
    // victim at the killer. The warps come before the turns because each turn aims at where its
    // target stands. Emi is turned again at 1.3, 1.6 and 1.9 so that she goes on looking while the
    // kill plays out. The 660 frames make 11 seconds, which leaves 8 after the dump for her
    // flight.
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.4 press E\n"
                           "at 1.0 warp Students/Hana @Spots/Lawn 1.5 0 0\n"
                           "at 1.0 warp Player @Spots/Lawn\n"
                           "at 1.0 face Player @Students/Hana\n"
                           "at 1.0 warp Students/Emi @Spots/Lawn 5 0 0\n"
                           "at 1.0 face Students/Emi @Player\n"
                           "at 1.05 press F\n"
                           "at 1.3 face Students/Emi @Player\n"
                           "at 1.6 face Students/Emi @Player\n"
                           "at 1.9 face Students/Emi @Player\n"
                           "at 3.0 dump " +
                               dir + "/seen.json\n",
                           660);
    json seen = ReadJson(dir + "/seen.json");
    EXPECT_TRUE(Logged(seen, "Kill"));
    EXPECT_EQ(Obj(seen, "Students/Hana")["tag"], "Dead");
    EXPECT_TRUE(Comp(seen, "Students/Emi", "NPC")["isAway"]);
    EXPECT_TRUE(Comp(seen, "Students/Emi", "NPC")["isReact"]);
    // Comp gives a list for this component, so the first sensor is picked by index before its
    // counter is read.
    EXPECT_GT(Comp(seen, "Students/Emi", "SightSensor")[0]["timesSeen"].get<int>(), 0);  // saw the kill itself
    // Being seen does not lose the game at once: at 3.0 she is still startled, and the end comes
    // only with her flight.
    EXPECT_FALSE(seen["statics"]["GameManager"]["_endGame"]);

    EXPECT_TRUE(end["statics"]["GameManager"]["_endGame"]);
    EXPECT_TRUE(Comp(end, "GameManager", "GameManager")["isEnd"]);
    EXPECT_TRUE(Logged(end, "End"));
    EXPECT_TRUE(Active(end, "Canvas/GameOver"));
    // Measured from where she stood startled, not from the player, so it shows that Emi herself
    // ran.
    EXPECT_GT(Distance(Obj(end, "Students/Emi")["position"], Obj(seen, "Students/Emi")["position"]), 8.f);
}

// The main menu's New game starts the school day, through the opening cutscene and its skip.
TEST(School, TheTitleScreenPlaysTheSchool) {
    // The clicks fall at about frames 12 and 24 of 40. The skip button belongs to the cutscene
    // that NewGame opens, so the order matters, and some 16 frames remain for the school to load.
    auto end = RunScenario("MainMenu", "at 0.2 click Canvas/Menu/NewGame\nat 0.4 click Canvas/Skip\n", 40);
    EXPECT_EQ(end["scene"], "School");
    // The scene's name alone could be right before anything is in it, so a student is looked for
    // as well.
    EXPECT_TRUE(Active(end, "Students/Rival1"));
}

}  // namespace
