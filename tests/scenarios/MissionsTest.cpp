// The school's missions and activities played end to end, headless: Kana's two missions (five
// conversations; the letter from the second floor left on a desk), the math class, and the door
// to the town and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const std::string kGiver = "MissionGiver";
const std::string kMissionLabel = "Canvas/Pause/Panel/Card/Mission/Text";  // in the pause panel

// E held at Kana opens her chat; once her choice shows, Accept. Returns the script and moves t
// past the three seconds in which the chat stays open.
std::string AcceptAtKana(double& t) {
    std::string s = At(t, "warp Player @Spots/Giver") + At(t + 0.1, "hold E") + At(t + 0.3, "release E") +
                    At(t + 5.0, "click Canvas/ChatMenu/Background/Accept");
    t += 8.3;
    return s;
}

int Money(const json& d) { return d["statics"]["Money"]["_money"].get<int>(); }

// Mission 0: accepted, then four conversations leave it open and the fifth completes it.
TEST(Missions, ChatWithFiveStudentsCompletesTheFirstMissionAndPays20) {
    std::string dir = TempDir();
    double t = 0.3;
    std::string s = AcceptAtKana(t);
    s += At(t - 2.0, "dump " + dir + "/accepted.json");
    const char* students[] = {"Yui", "Mei", "Aoi", "Hana", "Saki"};
    for (int i = 0; i < 5; ++i) {
        std::string dx = std::to_string(2 * i - 4);
        s += At(t, "warp Students/" + std::string(students[i]) + " @Spots/Lawn " + dx + " 0 1.2") +
             At(t, "warp Player @Spots/Lawn " + dx + " 0 0") +
             At(t, "face Player @Students/" + std::string(students[i])) + At(t + 0.1, "press E");
        if (i == 1) s += At(t + 0.4, "dump " + dir + "/two.json");
        if (i == 3) s += At(t + 0.4, "dump " + dir + "/four.json");
        if (i == 4) s += At(t + 0.4, "dump " + dir + "/five.json");
        s += At(t + 0.5, "click Canvas/Chat/Bye");
        t += 0.8;
    }
    json end = RunScenario("School", s, int((t + 3) * 60));

    json accepted = ReadJson(dir + "/accepted.json");
    EXPECT_TRUE(Comp(accepted, kGiver, "Quests")["isMaking"]);
    EXPECT_EQ(Comp(accepted, kGiver, "Quests")["_mission"], 0);
    EXPECT_EQ(Comp(accepted, kMissionLabel, "Text")["text"], "Current mission: Chat with 5 students (0/5)");
    EXPECT_EQ(Comp(accepted, "Canvas/ChatMenu/Text", "Text")["text"], "See your current mission in the pause menu");
    EXPECT_FALSE(Comp(accepted, "Player", "PlayerController")["enabled"]);
    EXPECT_EQ(Money(accepted), 10);

    // Where the chat sends her, the pause panel counts the conversations so far.
    EXPECT_EQ(Comp(ReadJson(dir + "/two.json"), kMissionLabel, "Text")["text"],
              "Current mission: Chat with 5 students (2/5)");
    json four = ReadJson(dir + "/four.json");
    EXPECT_EQ(four["statics"]["Statics"]["TalkStudants"], 4);
    EXPECT_EQ(Comp(four, kMissionLabel, "Text")["text"], "Current mission: Chat with 5 students (4/5)");
    EXPECT_FALSE(Active(four, "Canvas/HUD/Announcement/Card"));
    EXPECT_TRUE(Active(four, "Canvas/Chat"));
    EXPECT_EQ(Comp(four, "Canvas/Chat/Name", "Text")["text"], "Hana");
    EXPECT_TRUE(Comp(four, kGiver, "Quests")["isMaking"]);
    EXPECT_EQ(Money(four), 10);

    // The fifth conversation completes it: the next mission is on offer, 20 paid, and the
    // second camera shows her waving.
    json five = ReadJson(dir + "/five.json");
    EXPECT_EQ(five["statics"]["Statics"]["TalkStudants"], 5);
    EXPECT_FALSE(Comp(five, kGiver, "Quests")["isMaking"]);
    EXPECT_EQ(Comp(five, kGiver, "Quests")["_mission"], 1);
    EXPECT_EQ(Money(five), 30);
    EXPECT_FALSE(Active(five, "MainCamera"));
    EXPECT_TRUE(Active(five, "Player/WaveCamera"));
    EXPECT_EQ(Comp(five, kMissionLabel, "Text")["text"], "Current mission: none");
    // and the HUD tells it, with the pay, for three seconds.
    EXPECT_TRUE(Active(five, "Canvas/HUD/Announcement/Card"));
    EXPECT_EQ(Comp(five, "Canvas/HUD/Announcement/Card/Text", "Text")["text"], "Mission complete: +20 \u00a5");
    EXPECT_FALSE(Active(end, "Canvas/HUD/Announcement/Card"));

    EXPECT_TRUE(Active(end, "MainCamera"));
    EXPECT_FALSE(Active(end, "Player/WaveCamera"));
    EXPECT_EQ(end["store"]["Mission"]["value"], 1);
    EXPECT_EQ(end["store"]["MakeMission"]["value"], 0);
    EXPECT_FALSE(Active(end, "Canvas/Chat"));
    EXPECT_EQ(Money(end), 30);
}

// Mission 1: up the stairs to the second floor, the letter taken from the bench of the upper
// hallway, and left on a desk of 2-A.
TEST(Missions, TheLetterFromTheSecondFloorLeftOnADeskCompletesTheSecondMission) {
    std::string dir = TempDir();
    double t = 0.3;
    std::string s = At(0.2, "call @MissionGiver:Quests Completed");  // the first mission is behind her
    t = 3.0;
    s += AcceptAtKana(t);
    // She climbs the stairs on foot, from the tower's floor to the landing.
    s += At(t, "warp Player @Spots/StairsFoot") + At(t + 0.2, "hold W") + At(t + 9.0, "release W") +
         At(t + 9.1, "dump " + dir + "/climbed.json");
    t += 9.3;
    s += At(t, "warp Player @Spots/Letter") + At(t + 0.1, "hold E") + At(t + 0.6, "dump " + dir + "/half.json") +
         At(t + 1.3, "release E") + At(t + 1.4, "dump " + dir + "/taken.json");
    t += 1.6;
    s += At(t, "warp Player @Spots/DeskSide") + At(t + 0.1, "hold E") + At(t + 1.3, "release E") +
         At(t + 1.4, "dump " + dir + "/left.json");
    json end = RunScenario("School", s, int((t + 4) * 60));

    json climbed = ReadJson(dir + "/climbed.json");
    EXPECT_GT(Obj(climbed, "Player")["position"][1].get<float>(), 3.1f);  // on the second floor
    EXPECT_TRUE(Comp(climbed, kGiver, "Quests")["isMaking"]);
    EXPECT_EQ(Comp(climbed, kMissionLabel, "Text")["text"],
              "Current mission: Take a letter on the second floor and put it on some table");

    // Half a second of holding is half the taking.
    json half = ReadJson(dir + "/half.json");
    EXPECT_FALSE(half["statics"]["GameManager"]["_letter"]);
    EXPECT_TRUE(Active(half, "SecondFloor/UpperHall/Letter"));
    EXPECT_NEAR(Comp(half, "LoveLetter", "Carta")["_time"].get<float>(), 0.5f, 0.1f);

    json taken = ReadJson(dir + "/taken.json");
    EXPECT_TRUE(taken["statics"]["GameManager"]["_letter"]);
    EXPECT_FALSE(Active(taken, "SecondFloor/UpperHall/Letter"));
    EXPECT_TRUE(Logged(taken, "Take"));
    EXPECT_TRUE(Comp(taken, kGiver, "Quests")["isMaking"]);

    json left = ReadJson(dir + "/left.json");
    const std::string desk = "SecondFloor/Classroom2A/Desk0";
    EXPECT_FALSE(left["statics"]["GameManager"]["_letter"]);
    EXPECT_TRUE(left["statics"]["GameManager"]["isLeavedLetter"]);
    EXPECT_TRUE(Comp(left, desk, "DeskNPC")["isLetter"]);
    EXPECT_LT(Distance(Obj(left, "SecondFloor/LetterLeave")["position"], Obj(left, desk + "/Spot")["position"]), 0.01f);
    EXPECT_FALSE(Comp(left, kGiver, "Quests")["isMaking"]);
    EXPECT_EQ(Comp(left, kGiver, "Quests")["_mission"], 2);
    EXPECT_EQ(Money(end), 50);  // 10 to start, 20 for each mission
}

// The students of 2-A climb to their desks and sit there; the teachers reach their posts.
TEST(Missions, ClassTwoASitsAtItsDesksAndTheTeachersStandAtTheirPosts) {
    json end = RunScenario("School", "", 90 * 60);
    for (int i = 0; i < 6; ++i) {
        std::string desk = "SecondFloor/Classroom2A/Desk" + std::to_string(i);
        EXPECT_TRUE(Comp(end, desk, "DeskNPC")["isSit"]) << desk;
    }
    for (const char* name : {"Airi", "Chika", "Fumi", "Hikari", "Kaori", "Momo"}) {
        const json& s = Obj(end, std::string("Students/") + name);
        EXPECT_NEAR(s["position"][1].get<float>(), 3.2f, 0.05f) << name;
        EXPECT_NEAR(s["rotation"][1].get<float>(), 180.f, 1.f) << name;  // facing the blackboard
    }
    EXPECT_LT(Distance(Obj(end, "Teachers/MrsSato")["position"], Obj(end, "Posts/MrsSato/Post")["position"]), 0.05f);
    EXPECT_LT(Distance(Obj(end, "Teachers/MrTanaka")["position"], Obj(end, "Posts/MrTanaka/Post")["position"]), 0.05f);
}

// A math class: one right answer, one wrong, and the class closes when the bar runs out. The
// right answer is read from a first run that stops when the problem shows; the same seed and the
// same script give the same problem in the second run.
TEST(Missions, AMathClassWithOneRightAndOneWrongAnswer) {
    std::string dir = TempDir();
    const std::vector<std::string> seed = {"--seed", "11"};
    std::string open = At(0.3, "warp Player @Spots/MathClass") + At(0.4, "hold E") + At(0.5, "release E");
    json first = RunScenario("School", open + At(0.8, "dump " + dir + "/problem.json"), 60, seed);
    json problem = ReadJson(dir + "/problem.json");
    const json& cls = Comp(problem, "School/Classroom2/MathClass", "ClassRoom");
    ASSERT_TRUE(cls["isClass"]);
    EXPECT_TRUE(Active(problem, "Canvas/MathClass"));
    EXPECT_FALSE(Comp(problem, "Player", "PlayerController")["enabled"]);
    EXPECT_TRUE(Logged(problem, "ClassStart!"));
    std::string answer = std::to_string(cls["Result"].get<int>());

    json end =
        RunScenario("School",
                    open + At(0.8, "set Canvas/MathClass/Answer " + answer) + At(0.85, "dump " + dir + "/right.json") +
                        At(1.1, "set Canvas/MathClass/Answer x") + At(1.15, "dump " + dir + "/wrong.json"),
                    420, seed);
    json right = ReadJson(dir + "/right.json");
    EXPECT_TRUE(Logged(right, "Number Right!"));
    EXPECT_EQ(Comp(right, "School/Classroom2/MathClass", "ClassRoom")["Record"], 1);
    EXPECT_EQ(Comp(right, "Canvas/MathClass/Record", "Text")["text"], "1");
    EXPECT_GT(Comp(right, "School/Classroom2/MathClass", "ClassRoom")["_time"].get<float>(), 0.9f);  // 0.7 back

    json wrong = ReadJson(dir + "/wrong.json");
    EXPECT_TRUE(Logged(wrong, "Number Error!"));
    EXPECT_EQ(Comp(wrong, "School/Classroom2/MathClass", "ClassRoom")["Record"], 0);
    EXPECT_TRUE(Active(wrong, "Canvas/MathClass"));

    // The bar ran out: the screen closes and she can walk again; the record stays.
    const json& done = Comp(end, "School/Classroom2/MathClass", "ClassRoom");
    EXPECT_FALSE(done["isClass"]);
    EXPECT_FALSE(Active(end, "Canvas/MathClass"));
    EXPECT_TRUE(Comp(end, "Player", "PlayerController")["enabled"]);
    EXPECT_EQ(done["Record"], 0);
}

// The side door in the south fence leads to the town, and the town's door brings her back.
TEST(Missions, TheDoorLoadsTheTownAndItsDoorBringsHerBack) {
    std::string dir = TempDir();
    json end = RunScenario("School",
                           At(0.3, "warp Player @Spots/TownDoor") + At(0.4, "hold E") + At(0.6, "release E") +
                               At(1.0, "dump " + dir + "/city.json") + At(1.2, "warp Player @Spots/SchoolDoor") +
                               At(1.3, "hold E") + At(1.5, "release E"),
                           150);
    json city = ReadJson(dir + "/city.json");
    EXPECT_EQ(city["scene"], "City");
    EXPECT_TRUE(city["objects"].contains("Townspeople/Aya"));
    // She comes out with the town's own door behind her, its prompt by the camera: it fades away
    // rather than fill the picture, and nothing drawn sits in the lens.
    const json& lens = Obj(city, "MainCamera")["position"];
    EXPECT_LT(Distance(Obj(city, "SchoolDoor/Prompt")["position"], lens), 1.0f);
    for (const json& label : city["labels"]) EXPECT_GT(Distance(label["anchor"], lens), 1.2f) << label;
    EXPECT_EQ(end["scene"], "School");
    EXPECT_TRUE(Active(end, "Students/Rival1"));
}

// The mission she took at school is the one the pause panel names in the town, where its giver
// is not; with none taken it names none.
TEST(Missions, TheTownsPausePanelNamesTheMissionSheTook) {
    std::string dir = TempDir();
    json none = RunScenario("School",
                            At(0.3, "warp Player @Spots/TownDoor") + At(0.4, "hold E") + At(0.6, "release E") +
                                At(1.0, "dump " + dir + "/none.json"),
                            70);
    EXPECT_EQ(Comp(ReadJson(dir + "/none.json"), kMissionLabel, "Text")["text"], "Current mission: none");

    double t = 0.3;
    std::string s = AcceptAtKana(t);
    s += At(t, "warp Player @Spots/TownDoor") + At(t + 0.1, "hold E") + At(t + 0.3, "release E") +
         At(t + 0.7, "dump " + dir + "/town.json");
    RunScenario("School", s, int((t + 0.8) * 60));
    json town = ReadJson(dir + "/town.json");
    EXPECT_EQ(town["scene"], "City");
    EXPECT_EQ(Comp(town, kMissionLabel, "Text")["text"], "Current mission: Chat with 5 students (0/5)");
}

}  // namespace

// Both missions paid in one day: 50 ¥ at the end of it, and the end-of-day screen says what
// becomes of the 40 she earned. The money is not stored: Play again starts the day with the
// stored 10 ¥, and so does the next start of the game.
TEST(Missions, TheDaysMoneyIsToldAtTheEndOfTheDayAndEveryNewDayStartsFromTheStoredAmount) {
    std::string dir = TempDir(), data = TempDir();
    double t = 0.3;
    std::string s = AcceptAtKana(t);
    const char* students[] = {"Yui", "Mei", "Aoi", "Hana", "Saki"};
    for (int i = 0; i < 5; ++i) {
        std::string dx = std::to_string(2 * i - 4);
        s += At(t, "warp Students/" + std::string(students[i]) + " @Spots/Lawn " + dx + " 0 1.2") +
             At(t, "warp Player @Spots/Lawn " + dx + " 0 0") +
             At(t, "face Player @Students/" + std::string(students[i])) + At(t + 0.1, "press E") +
             At(t + 0.5, "click Canvas/Chat/Bye");
        t += 0.8;
    }
    t += 3.0;  // Kana's thanks and the wave
    s += At(t - 0.2, "dump " + dir + "/first.json");
    s += AcceptAtKana(t);
    s += At(t, "warp Player @Spots/StairsFoot") + At(t + 0.2, "hold W") + At(t + 9.0, "release W");
    t += 9.3;
    s += At(t, "warp Player @Spots/Letter") + At(t + 0.1, "hold E") + At(t + 1.3, "release E");
    t += 1.6;
    s += At(t, "warp Player @Spots/DeskSide") + At(t + 0.1, "hold E") + At(t + 1.3, "release E");
    t += 2.0;
    // The end of the day stops the game's clock: what follows it is timed in frames.
    int f = int(t * 60) + 2;
    auto atFrame = [](int frame, const std::string& c) { return "at frame " + std::to_string(frame) + " " + c + "\n"; };
    s += At(t, "call @FinishPoint:FinishDay FinishToday") + atFrame(f + 10, "dump " + dir + "/dayend.json") +
         atFrame(f + 12, "click Canvas/DayEnd/PlayAgain") + atFrame(f + 30, "dump " + dir + "/again.json");
    RunScenario("School", s, f + 32, {"--data-dir", data});

    EXPECT_EQ(Money(ReadJson(dir + "/first.json")), 30);
    json dayend = ReadJson(dir + "/dayend.json");
    ASSERT_TRUE(Active(dayend, "Canvas/DayEnd"));
    EXPECT_EQ(Money(dayend), 50);
    EXPECT_EQ(Comp(dayend, "Canvas/DayEnd/Money", "Text")["text"],
              "You earned 40 \u00a5 today; it is not kept. Every new day starts with 10 \u00a5.");
    json again = ReadJson(dir + "/again.json");
    EXPECT_EQ(again["scene"], "School");
    EXPECT_FALSE(Active(again, "Canvas/DayEnd"));
    EXPECT_EQ(Money(again), 10);
    EXPECT_EQ(Comp(again, "Canvas/HUD/Money/Text", "Text")["text"], "10 \u00a5");
    EXPECT_EQ(again["store"]["Money"]["value"], 10);

    // The next start of the game, from the same data folder.
    json next = RunScenario("School", "", 5, {"--data-dir", data});
    EXPECT_EQ(Money(next), 10);
}

// A day that earned nothing: the note says only where the next one begins.
TEST(Missions, TheDaysMoneyNoteOfADayThatEarnedNothing) {
    std::string dir = TempDir();
    json d = RunScenario("School", At(0.3, "call @FinishPoint:FinishDay FinishToday"), 30);
    EXPECT_EQ(Comp(d, "Canvas/DayEnd/Money", "Text")["text"], "Every new day starts with 10 \u00a5.");
}
