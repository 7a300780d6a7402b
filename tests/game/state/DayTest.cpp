// The school day: the objective line, the finish point, the clock and the money.
#include "game/GameFixture.h"
#include "game/state/DayManager.h"
#include "game/state/DayMoneyNote.h"
#include "game/state/DayState.h"
#include "game/state/FinishDay.h"
#include "game/state/Money.h"
#include "game/state/TimeNow.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

#include <tuple>

using namespace kokoro;
using namespace kokoro::test;

namespace {

class DayTest : public GameFixture {
protected:
    // A finish point trigger at the origin, with its day manager, screen and balloon.
    FinishDay& MakeFinish() {
        auto& dm = world->Make("DayManager").AddComponent<DayManager>();
        dm._text = &Label("Objective");
        auto& finish = Point("Finish", {0, 1, 0});
        auto& box = finish.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 2, 3};
        auto& fd = finish.AddComponent<FinishDay>();
        fd._dayManager = &dm;
        fd._imageFinish = &Point("EndOfDay", {});
        fd._imageFinish->SetActive(false);
        fd._spriteBalãoPlayer = &Point("Balloon", {});
        fd._spriteBalãoPlayer->SetActive(false);
        return fd;
    }
    Text& Label(const std::string& name, const std::string& text = "") {
        auto& t = Point(name, {}).AddComponent<Text>();
        t.text = text;
        return t;
    }
};

TEST_F(DayTest, ObjectiveLineThroughItsThreeStates) {
    struct Case {
        bool test;
        int dayTest;
        bool mobile;
        const char* first;  // the label on the first frame
        const char* dead;   // once the rival is dead
    };
    for (Case c : {Case{true, 1, false, "Kill Harumi", "Bury the body"},
                   Case{false, 1, false, "Find Harumi", "Find Harumi"},   // day 0: the scene's text stays
                   Case{true, 1, true, "Find Harumi", "Find Harumi"}}) {  // test mode is off on phones
        SetUp();
        Application::Configure(c.mobile, false, true);
        MakePlayer({0, 0, 0});
        Student rival = MakeStudent("Rival1", {3, 0, 3}, {});
        auto& dm = world->Make("DayManager").AddComponent<DayManager>();
        dm._text = &Label("Objective", "Find Harumi");
        dm.RivalsNames = {"Harumi"};
        dm.Rivals = {rival.go};
        dm.Test = c.test;
        dm.DayTest = c.dayTest;
        Step(1);
        EXPECT_EQ(dm._text->text, c.first);
        rival.kill->isDead = true;
        Step(1);
        EXPECT_EQ(dm._text->text, c.dead);
        dm.isRivalBury = true;
        Step(1);
        EXPECT_EQ(dm._text->text, "Finish Day");
        TearDown();
    }
}

TEST_F(DayTest, FinishPointNeedsTheBuriedRivalOtherwiseShowsTheBalloon) {
    MakePlayer({0, 0, 0});
    FinishDay& fd = MakeFinish();
    DayManager& dm = *fd._dayManager;
    Step(2);
    EXPECT_FALSE(fd.isSpriteActive);  // inside, but E not held
    keys.Hold(KeyCode::E);
    Step(2);
    EXPECT_TRUE(fd.isSpriteActive);
    EXPECT_TRUE(fd._spriteBalãoPlayer->activeSelf());
    Run(2.5f);
    EXPECT_TRUE(fd._spriteBalãoPlayer->activeSelf());  // held all along: not restarted
    Run(0.6f);
    // Closed after 3 s, and shown again at once because E is still held.
    EXPECT_TRUE(fd.isSpriteActive);
    keys.Release(KeyCode::E);
    Run(3.1f);
    EXPECT_FALSE(fd._spriteBalãoPlayer->activeSelf());

    dm.isRivalBury = true;
    keys.Hold(KeyCode::E);
    Step(2);
    EXPECT_TRUE(fd._imageFinish->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    Time::SetTimeScale(1);
}

TEST_F(DayTest, AWonDayHoldsTheGameStillAndCannotBeLost) {
    MakePlayer({0, 0, 0});
    GameManager& gm = MakeGameManager();
    MakeGameOverView(gm);
    FinishDay& fd = MakeFinish();
    Step(1);
    fd._dayManager->isRivalBury = true;
    keys.Hold(KeyCode::E);
    Step(2);
    keys.Release(KeyCode::E);
    ASSERT_TRUE(fd._imageFinish->activeSelf());
    EXPECT_TRUE(GameManager::_endDay);
    // The game manager's next steps keep it at 0, even when a pause or its end sets the speed.
    Step(3);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(gm._timeScaleCheck, 0.f);
    for (float speed : {0.05f, 1.f, 2.f}) {
        GameManager::_timeScale = speed;
        Step(1);
        EXPECT_EQ(Time::timeScale(), 0.f) << speed;
    }
    // A witness who got away now changes nothing: the screen stays the day's.
    GameManager::_endGame = true;
    Step(2);
    EXPECT_FALSE(gm.isEnd);
    EXPECT_TRUE(controller->enabled);
    EXPECT_TRUE(Log::gameLines().empty() || Log::gameLines().back() != "End");

    // The day played again: a new game manager lowers the flag and the game runs.
    world = std::make_unique<World>("School");
    world->scene().SetLayers({"Default", "Player", "Student", "Weapon"});
    MakePlayer({0, 0, 0});
    MakeGameManager();
    Step(1);
    EXPECT_FALSE(GameManager::_endDay);
    EXPECT_FALSE(GameManager::_endGame);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(DayTest, ALostGameCannotBeWonAtTheGate) {
    MakePlayer({0, 0, 0});
    GameManager& gm = MakeGameManager();
    MakeGameOverView(gm);
    FinishDay& fd = MakeFinish();
    fd._dayManager->isRivalBury = true;
    Step(1);
    GameManager::_endGame = true;  // a witness got away while she stood at the gate
    Step(1);
    ASSERT_TRUE(gm.isEnd);
    keys.Hold(KeyCode::E);
    Step(3);
    EXPECT_FALSE(fd._imageFinish->activeSelf());
    EXPECT_FALSE(GameManager::_endDay);
    EXPECT_FALSE(fd.isSpriteActive);
}

TEST_F(DayTest, OnlyTheObjectNamedPlayerCounts) {
    MakePlayer({10, 0, 10});
    FinishDay& fd = MakeFinish();
    auto& impostor = Point("Sakura", {0, 0, 0});
    impostor.tag = "Player";
    auto& body = impostor.AddComponent<CharacterController>();
    body.center = {0, 0.8f, 0};
    Step(1);
    fd._dayManager->isRivalBury = true;  // after its start, which lowers it
    keys.Hold(KeyCode::E);
    Step(3);
    EXPECT_FALSE(fd._imageFinish->activeSelf());
    player->transform().SetPosition({0, 0, 0.5f});  // the real one, by name
    Step(3);
    EXPECT_TRUE(fd._imageFinish->activeSelf());
    Time::SetTimeScale(1);
}

TEST_F(DayTest, ClockMinutesAndTheTwelveOClockSwitch) {
    auto& clock = Point("Clock", {}).AddComponent<TimeNow>();
    clock.textTime = &Label("ClockText");
    clock.SecondsInMin = 0.1f;
    struct Case {
        int hour, tens, units;
        const char* ampm;
        const char* next;
    };
    // A 12-hour dial, each change with the minute before it and the one after: the marker turns as
    // twelve o'clock begins, and after 12:59 comes 1:00 with the marker kept.
    for (Case c : {Case{11, 5, 8, "AM", "11:59AM"}, Case{11, 5, 9, "AM", "12:00PM"}, Case{12, 0, 0, "PM", "12:01PM"},
                   Case{11, 5, 9, "PM", "12:00AM"}, Case{12, 5, 8, "PM", "12:59PM"}, Case{12, 5, 9, "PM", "1:00PM"},
                   Case{1, 0, 0, "PM", "1:01PM"}, Case{12, 5, 9, "AM", "1:00AM"}, Case{3, 5, 9, "PM", "4:00PM"},
                   Case{7, 0, 4, "AM", "7:05AM"}, Case{9, 0, 9, "AM", "9:10AM"}, Case{9, 5, 9, "AM", "10:00AM"}}) {
        Step(1);
        clock.HourInt = c.hour;
        clock.FirstMinSlot = c.tens;
        clock.SecondMinSlot = c.units;
        clock.AmPm = c.ampm;
        clock.LastChange = Time::time();
        // One minute passes on the first frame after more than 0.1 s of game time: not within five
        // frames (0.083 s), by the seventh (0.117 s).
        Step(5);
        std::string before = std::to_string(c.hour) + ":" + std::to_string(c.tens) + std::to_string(c.units) + c.ampm;
        EXPECT_EQ(clock.textTime->text, before);
        Step(2);
        EXPECT_EQ(clock.textTime->text, c.next);
    }
    // An hour the scene gives past the dial shows on it, and the count goes on from there.
    for (auto [given, shown, next] : {std::tuple{13, "1:05PM", "1:06PM"}, std::tuple{15, "3:05PM", "3:06PM"},
                                      std::tuple{0, "12:05PM", "12:06PM"}}) {
        Step(1);
        clock.HourInt = given;
        clock.FirstMinSlot = 0;
        clock.SecondMinSlot = 5;
        clock.AmPm = "PM";
        clock.LastChange = Time::time();
        Step(5);
        EXPECT_EQ(clock.textTime->text, shown) << given;
        Step(2);
        EXPECT_EQ(clock.textTime->text, next) << given;
    }
    // At speed 2 a minute takes a quarter of the real time; at speed 0 the clock stops.
    Time::SetTimeScale(2);
    Step(1);
    EXPECT_FLOAT_EQ(clock.SecondsInMin, 0.05f);
    Time::SetTimeScale(0);
    std::string stopped = (Step(1), clock.textTime->text);
    Step(30);
    EXPECT_EQ(clock.textTime->text, stopped);
    Time::SetTimeScale(1);
}

TEST_F(DayTest, MoneyLoadedShownAndNeverStoredWhenEarned) {
    auto& money = Point("Money", {}).AddComponent<Money>();
    money._text = &Label("MoneyText");
    Step(1);
    EXPECT_EQ(money._text->text, "10 \u00a5");
    EXPECT_EQ(SettingsStore::GetInt("Money", -1), 10);
    Money::_money += 40;  // two missions
    Step(1);
    EXPECT_EQ(money._text->text, "50 \u00a5");
    EXPECT_EQ(SettingsStore::GetInt("Money"), 10);

    // A new scene starts again from the stored value, whatever was earned.
    world = std::make_unique<World>("School");
    auto& again = Point("Money", {}).AddComponent<Money>();
    again._text = &Label("MoneyText");
    Step(1);
    EXPECT_EQ(again._text->text, "10 \u00a5");
    // Something outside the game changed the store: that is what shows.
    SettingsStore::SetInt("Money", 25);
    world = std::make_unique<World>("School");
    auto& third = Point("Money", {}).AddComponent<Money>();
    third._text = &Label("MoneyText");
    Step(1);
    EXPECT_EQ(third._text->text, "25 \u00a5");
}

// While a day is under way the clock of each scene is the day's clock, and what was earned stays:
// a scene loaded mid-day (the town, the school again) takes up the hour and the money where the
// last one left them, whatever its own start says. A new day starts from the scene and the store.
TEST_F(DayTest, TheDaysClockAndMoneyGoOnFromSceneToScene) {
    auto scene = [&](int hour, const char* half) {
        auto& clock = Point("Clock", {}).AddComponent<TimeNow>();
        clock.textTime = &Label("ClockText");
        clock.SecondsInMin = 0.1f;
        clock.HourInt = hour;
        clock.AmPm = half;
        clock.LastChange = 0;
        auto& money = Point("Money", {}).AddComponent<Money>();
        money._text = &Label("MoneyText");
        return std::pair{&clock, &money};
    };
    auto [school, schoolMoney] = scene(11, "AM");
    school->FirstMinSlot = 5;
    school->SecondMinSlot = 8;
    Step(1);
    Today::day.underWay = true;  // the school, started, begins the day
    school->LastChange = Time::time();
    Step(7);
    EXPECT_EQ(school->textTime->text, "11:59AM");
    Money::_money += 20;  // a mission paid
    const float lastMinute = school->LastChange;

    world->LoadNext("City");  // the town, whose own clock would say 4 PM
    auto [town, townMoney] = scene(4, "PM");
    Step(1);
    EXPECT_EQ(town->textTime->text, "11:59AM");
    EXPECT_FLOAT_EQ(town->LastChange, lastMinute);
    EXPECT_EQ(townMoney->_text->text, "30 \u00a5");
    Step(7);
    EXPECT_EQ(town->textTime->text, "12:00PM");

    world->LoadNext("School");
    auto [again, againMoney] = scene(7, "AM");
    Step(1);
    EXPECT_EQ(again->textTime->text, "12:00PM");
    EXPECT_EQ(againMoney->_text->text, "30 \u00a5");

    Today::End();  // the menu
    world->LoadNext("School");
    auto [fresh, freshMoney] = scene(7, "AM");
    Step(1);
    EXPECT_EQ(fresh->HourInt, 7);
    EXPECT_EQ(fresh->AmPm, "AM");
    EXPECT_EQ(freshMoney->_text->text, "10 \u00a5");
}

// The end-of-day note on the day's money, at the day's starting amount and a yen either side.
TEST(DayMoneyNote, TellsWhatTheDayEarnedAndWhereTheNextBegins) {
    const std::string next = "Every new day starts with 10 \u00a5.";
    EXPECT_EQ(DayMoneyNote::Words(9, 10), next);
    EXPECT_EQ(DayMoneyNote::Words(10, 10), next);
    EXPECT_EQ(DayMoneyNote::Words(11, 10), "You earned 1 \u00a5 today; it is not kept. " + next);
    EXPECT_EQ(DayMoneyNote::Words(50, 10), "You earned 40 \u00a5 today; it is not kept. " + next);
}

}  // namespace
