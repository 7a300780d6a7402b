// How a day ends in the school, played through the game binary headless: a won day holds the
// game still behind its screen, whatever a witness does, and a lost game keeps Sakura still even
// when a kill ends behind the game-over view.
#include <gtest/gtest.h>

#include <cmath>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

std::string Dump(const std::string& when, const std::string& dir, const std::string& name) {
    return "at " + when + " dump " + dir + "/" + name + ".json\n";
}

const std::string kClock = "Canvas/HUD/Clock/Text";

// Harumi killed, carried and buried, the blood cleaned; then Hana is startled beside the gate a
// moment before the day ends there. Her five seconds of fright would end and she would run long
// before the screens are looked at, if the game went on behind "Day complete".
TEST(DayEnd, AWonDayStandsStillBehindItsScreenAndCannotBeLost) {
    std::string dir = TempDir();
    // Once the day is won game time stands still, so the commands after it count frames.
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.4 press E\n"
                           "at 1.0 warp Player @Students/Rival1 0 0 -1.5\n"
                           "at 1.0 face Player @Students/Rival1\n"
                           "at 1.05 press F\n"
                           "at 2.6 warp Player @Students/Rival1/Hips 0 0 -0.6\n"
                           "at 2.7 press E\n"
                           "at 3.0 warp Player @Spots/Burial1 0 0 -1.5\n"
                           "at 3.0 face Player @Spots/Burial1\n"
                           "at 3.3 press Q\n"
                           "at 3.8 warp Player @Spots/Burial1 0 0 1.2\n"
                           "at 3.9 hold E\n"
                           "at 4.1 release E\n"
                           "at 4.3 warp Player @Spots/Burial1 0 0 -1.5\n"
                           "at 4.4 press E\n"
                           "at 4.8 hold E\n"
                           "at 5.0 release E\n"
                           "at 5.5 warp Player @Spots/Cleaning 0 0 0.5\n"
                           "at 5.6 hold E\n"
                           "at 5.8 release E\n"
                           "at 6.0 warp Player @Spots/Gate\n"
                           "at 6.0 warp Students/Hana @Spots/Gate 0 0 5\n"
                           "at 6.1 call @Students/Hana:NPC RunAway\n" +
                               Dump("6.2", dir, "before") + "at 6.3 hold E\n" + Dump("frame 385", dir, "won") +
                               "at frame 386 release E\n"
                               "at frame 386 hold W\n"
                               "at frame 390 press Escape\n" +
                               Dump("frame 1000", dir, "later") +
                               "at frame 1001 release W\n"
                               "at frame 1002 click Canvas/DayEnd/PlayAgain\n",
                           1040);
    json before = ReadJson(dir + "/before.json"), won = ReadJson(dir + "/won.json");
    json later = ReadJson(dir + "/later.json");

    // Just before E: the day is still on, the rival buried, Hana startled.
    EXPECT_FALSE(Active(before, "Canvas/DayEnd"));
    EXPECT_EQ(before["timeScale"], 1);
    EXPECT_TRUE(Comp(before, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_TRUE(Comp(before, "Students/Hana", "NPC")["isReact"]);

    EXPECT_TRUE(Active(won, "Canvas/DayEnd"));
    EXPECT_EQ(won["timeScale"], 0);
    // Nothing stays over the screen to be pressed: the pause button, its panels and the stick go.
    EXPECT_TRUE(Active(before, "Canvas/Pause"));
    for (const char* gone : {"Canvas/Pause", "Canvas/Settings", "Canvas/Controls", "Canvas/Touch"})
        EXPECT_FALSE(Active(won, gone)) << gone;

    // Ten seconds of frames later: Hana would long have fled 12 units and more, the clock would
    // have moved and Sakura walked off the gate. Nothing of it happened.
    EXPECT_EQ(later["timeScale"], 0);
    EXPECT_EQ(later["time"], won["time"]);
    EXPECT_TRUE(Active(later, "Canvas/DayEnd"));
    EXPECT_FALSE(Active(later, "Canvas/GameOver"));
    EXPECT_TRUE(Active(later, "Canvas/HUD"));
    // Escape paused nothing behind it.
    EXPECT_EQ(later["statics"]["GameManager"]["_timeScale"], 1);
    EXPECT_FALSE(Active(later, "Canvas/Pause/Panel"));
    EXPECT_FALSE(later["statics"]["GameManager"]["_endGame"]);
    EXPECT_FALSE(Comp(later, "GameManager", "GameManager")["isEnd"]);
    EXPECT_FALSE(Logged(later, "End"));
    EXPECT_TRUE(Comp(later, "Students/Hana", "NPC")["isReact"]);
    EXPECT_LT(Distance(Obj(later, "Students/Hana")["position"], Obj(won, "Students/Hana")["position"]), 1e-4f);
    EXPECT_LT(Distance(Obj(later, "Player")["position"], Obj(won, "Player")["position"]), 1e-4f);
    EXPECT_EQ(Comp(later, kClock, "Text")["text"], Comp(won, kClock, "Text")["text"]);

    // The screen's own button still works: the day starts again, at full speed.
    EXPECT_EQ(end["scene"], "School");
    EXPECT_EQ(end["timeScale"], 1);
    EXPECT_FALSE(Active(end, "Canvas/DayEnd"));
    EXPECT_TRUE(Active(end, "Students/Rival1"));
    EXPECT_FALSE(Comp(end, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_FALSE(end["statics"]["GameManager"]["_endDay"]);
    EXPECT_FALSE(Comp(end, "Students/Hana", "NPC")["isAway"]);
}

// The other button of the won day's screen leads back to the menu.
TEST(DayEnd, AWonDaysMenuButtonLeadsToTheMenu) {
    auto end = RunScenario("School",
                           "at 0.5 call @FinishPoint:FinishDay FinishToday\n"
                           "at frame 60 click Canvas/DayEnd/MainMenu\n",
                           70);
    EXPECT_EQ(end["scene"], "MainMenu");
}

// Hana is startled far off while Sakura kills Harumi: her fright ends and she is away 0.55 s into
// the kill. The kill's end, 1.2 s after F, must not give Sakura her controls back behind the
// game-over view.
TEST(DayEnd, ALostGameKeepsSakuraStillWhenAKillEndsBehindTheView) {
    std::string dir = TempDir();
    auto end = RunScenario("School",
                           "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
                           "at 0.4 press E\n"
                           "at 0.5 warp Students/Hana @Spots/Lawn\n"
                           "at 0.55 call @Students/Hana:NPC RunAway\n"
                           "at 5.0 warp Player @Students/Rival1 0 0 -1.5\n"
                           "at 5.0 face Player @Students/Rival1\n"
                           "at 5.0 press F\n" +
                               Dump("5.45", dir, "fright") + Dump("5.6", dir, "lost") +
                               Dump("6.15", dir, "justBefore") + Dump("6.25", dir, "justAfter") +
                               "at 6.25 hold W\n"
                               "at 6.25 hold LeftShift\n" +
                               Dump("7.5", dir, "walked"),
                           460);
    json fright = ReadJson(dir + "/fright.json"), lost = ReadJson(dir + "/lost.json");
    json before = ReadJson(dir + "/justBefore.json"), after = ReadJson(dir + "/justAfter.json");
    json walked = ReadJson(dir + "/walked.json");

    // The kill is under way and Hana still startled; then she is away and the game is lost, with
    // the kill still running.
    EXPECT_TRUE(fright["statics"]["GameManager"]["isKill"]);
    EXPECT_TRUE(Comp(fright, "Students/Hana", "NPC")["isReact"]);
    EXPECT_FALSE(fright["statics"]["GameManager"]["_endGame"]);
    EXPECT_TRUE(lost["statics"]["GameManager"]["_endGame"]);
    EXPECT_TRUE(Comp(lost, "GameManager", "GameManager")["isEnd"]);
    EXPECT_TRUE(lost["statics"]["GameManager"]["isKill"]);
    EXPECT_TRUE(Active(lost, "Canvas/GameOver"));

    // Just before and just after the kill's end: it did end (the flag is down, the blood shows),
    // and her controls stay off.
    EXPECT_TRUE(before["statics"]["GameManager"]["isKill"]);
    EXPECT_FALSE(Comp(before, "Player", "PlayerController")["enabled"]);
    EXPECT_FALSE(after["statics"]["GameManager"]["isKill"]);
    EXPECT_EQ(after["statics"]["BloodManager"]["_blood"], 1);
    EXPECT_FALSE(Comp(after, "Player", "PlayerController")["enabled"]);

    // Running forward for over a second moves her nowhere; the game-over view stays.
    EXPECT_FALSE(Comp(walked, "Player", "PlayerController")["enabled"]);
    EXPECT_LT(Distance(Obj(walked, "Player")["position"], Obj(after, "Player")["position"]), 0.05f);
    EXPECT_TRUE(Active(walked, "Canvas/GameOver"));
    EXPECT_FALSE(Active(walked, "Canvas/HUD"));
    EXPECT_EQ(walked["timeScale"], 1);  // the lost game goes on behind its view
}

}  // namespace
