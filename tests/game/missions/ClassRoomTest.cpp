// The math class: starting it, its problems, judging answers, the time bar and its colours.
#include "game/GameFixture.h"
#include "game/missions/ClassRoom.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <set>

using namespace kokoro;
using namespace kokoro::test;

namespace {

// Checks a timed arithmetic class whose answers lengthen or shorten a draining time bar. MakeClass
// stands the player inside the room's trigger from the start and wires the screen, texts, bar and
// fill image by hand, so a test can open a class by holding E or by calling StartClass. Some tests
// then drive the component directly, setting Result, Record and _time before an answer, while
// others step frames and watch the bar drain. The end of a class, the cap on the bar and the
// record label show only after a frame has run, so those checks follow a Step.
class ClassRoomTest : public GameFixture {
protected:
    void MakeClass() {
        MakePlayer({0, 0, 0});
        auto& room = MakeTrigger("Classroom", {0, 1, 0}, {4, 2, 4});
        c = &room.AddComponent<ClassRoom>();
        screen = &world->Make("ClassScreen", &MakeCanvas());
        screen->SetActive(false);
        c->_aulaImage = screen;
        c->_player = player;
        c->_firstNumberText = &MakeText("First");
        c->_secondNumberText = &MakeText("Second");
        c->_operator = &MakeText("Operator");
        c->_recordText = &MakeText("Record");
        auto& bar = world->Make("TimeBar", &MakeCanvas());
        bar.AddComponent<RectTransform>();
        c->_timeSlider = &bar.AddComponent<Slider>();
        tint = &MakeImage("Fill", 100, 10, &bar);
    }
    ClassRoom* c = nullptr;
    GameObject* screen = nullptr;
    Image* tint = nullptr;
};

TEST_F(ClassRoomTest, ProblemsAreOneDigitPairsWithTheirResults) {
    MakeClass();
    Step(1);
    // A fixed seed makes the 300 draws the same on every run, so a failure can be repeated and the
    // check that all three signs turn up cannot fail by chance.
    Random::InitState(7);
    std::set<std::string> signs;
    for (int i = 0; i < 300; ++i) {
        c->MathClass();
        int a = std::stoi(c->_firstNumberText->text), b = std::stoi(c->_secondNumberText->text);
        ASSERT_GE(a, 1);
        ASSERT_LE(a, 9);
        ASSERT_GE(b, 1);
        ASSERT_LE(b, 9);
        const std::string& o = c->_operator->text;
        signs.insert(o);
        // Any sign other than + or - is taken as a product here; the set compared after the loop
        // is what rules out a fourth sign.
        int want = o == "+" ? a + b : o == "-" ? a - b : a * b;
        ASSERT_EQ(c->Result, want) << a << o << b;
    }
    EXPECT_EQ(signs, (std::set<std::string>{"+", "-", "*"}));
}

TEST_F(ClassRoomTest, AnswersAreJudgedCharacterForCharacter) {
    MakeClass();
    Step(1);
    struct Case {
        int result;
        const char* answer;
        bool right;
    };
    std::vector<Case> cases = {
        {7, "7", true},      {7, "07", false}, {7, "+7", false}, {7, " 7", false}, {7, "", false},
        {7, "seven", false}, {-7, "-7", true}, {-7, "7", false}, {0, "0", true},   {0, "-0", false},
    };
    for (auto& k : cases) {
        c->Result = k.result;
        c->Record = 0;
        // Starting from half a bar leaves room both ways: a right answer adds 0.7 to give 1.2, a
        // wrong one takes 0.2 to give 0.3. CheckResult itself does not cap the bar.
        c->_time = 0.5f;
        c->CheckResult(k.answer);
        EXPECT_EQ(c->Record, k.right ? 1 : -1) << '"' << k.answer << '"';
        EXPECT_FLOAT_EQ(c->_time, k.right ? 1.2f : 0.3f) << '"' << k.answer << '"';
        EXPECT_EQ(Log::gameLines().back(), k.right ? "Number Right!" : "Number Error!");
    }
    // The two calls undo each other on the record: 3 goes to 4 and back to 3.
    c->Record = 3;
    c->NumberRight();
    c->NumberError();
    EXPECT_EQ(c->Record, 3);
    Log::ClearGameLines();
}

TEST_F(ClassRoomTest, ClassStartsInTheVolumeAndEndsWhenTheBarRunsOut) {
    MakeClass();
    Step(1);
    player->name = "Sakura";  // the name decides, not the tag
    keys.Hold(KeyCode::E);
    Step(3);
    EXPECT_FALSE(c->isClass);
    player->name = "Player";
    // Stops at the frame in which the class opens, so t0 below is that frame's time and the bar's
    // timings can be measured from it.
    for (int f = 0; f < 3 && !c->isClass; ++f) Step(1);
    ASSERT_TRUE(c->isClass);
    double t0 = Time::timePrecise();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(controller->enabled);
    EXPECT_EQ(Log::gameLines().back(), "ClassStart!");
    keys.Release(KeyCode::E);
    // Green from exactly half a bar up, red below.
    StepTo(t0 + 0.45);
    EXPECT_GE(c->_time, 0.5f);
    EXPECT_EQ(tint->color, Color(0, 1, 0, 1));
    StepTo(t0 + 0.53);
    EXPECT_LT(c->_time, 0.5f);
    EXPECT_EQ(tint->color, Color(1, 0, 0, 1));
    // The slider is one frame behind: it shows the bar as it stood before this frame's time was
    // taken off.
    EXPECT_NEAR(c->_timeSlider->value, c->_time + Time::deltaTime(), 1e-4);
    // One second at speedTime 1, counted from the class's first frame.
    StepTo(t0 + 0.96);
    EXPECT_TRUE(c->isClass);
    StepTo(t0 + 1.02);
    EXPECT_FALSE(c->isClass);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(controller->enabled);
    // Ending a class fills the bar again, ready for the next one.
    EXPECT_FLOAT_EQ(c->_time, 1);
    Log::ClearGameLines();
}

// One hold of E is one class: a class that runs out while E is still held leaves her free, and
// only letting go and holding E again opens the next; the record carries on.
TEST_F(ClassRoomTest, AHeldEStartsOneClassAndTheNextNeedsANewHold) {
    MakeClass();
    Step(1);
    keys.Hold(KeyCode::E);
    for (int f = 0; f < 3 && !c->isClass; ++f) Step(1);
    ASSERT_TRUE(c->isClass);
    // The wrong answer costs 0.2 of the bar, so this class ends after about 0.8 seconds, well
    // before the check at 1.0. It also leaves a record of -1 to be found in the second class.
    c->CheckResult("wrong");
    double t0 = Time::timePrecise();
    StepTo(t0 + 1.0);
    ASSERT_FALSE(c->isClass);
    StepTo(t0 + 2.0);  // E held all along
    EXPECT_FALSE(c->isClass);
    EXPECT_TRUE(controller->enabled);
    keys.Release(KeyCode::E);
    // Frames must pass with E up, so that the release is seen before the next hold.
    Step(2);
    EXPECT_FALSE(c->isClass);
    keys.Hold(KeyCode::E);
    for (int f = 0; f < 3 && !c->isClass; ++f) Step(1);
    EXPECT_TRUE(c->isClass);
    EXPECT_EQ(c->Record, -1);
    keys.Release(KeyCode::E);
    Log::ClearGameLines();
}

TEST_F(ClassRoomTest, RightAnswersCapTheBarWrongOnesCanEndItAndTheRecordCarriesOn) {
    MakeClass();
    Step(1);
    c->StartClass();
    c->CheckResult(std::to_string(c->Result));
    EXPECT_FLOAT_EQ(c->_time, 1.7f);  // over a full bar until the frame ends
    Step(1);
    EXPECT_LE(c->_time, 1.f);
    EXPECT_EQ(c->_recordText->text, "1");
    // 0.19 less 0.2 falls just below zero, yet the class closes only in the frame that follows.
    c->_time = 0.19f;
    c->CheckResult("wrong");
    Step(1);
    EXPECT_FALSE(c->isClass);
    c->StartClass();
    // The record goes 1, 0 after the wrong answer above, then -2 after these two. The new class
    // began with a full bar, so about 0.6 is left and it is still running when the label is
    // checked.
    c->CheckResult("wrong");
    c->CheckResult("wrong");
    Step(1);
    EXPECT_EQ(c->Record, -2);
    EXPECT_EQ(c->_recordText->text, "-2");
    Log::ClearGameLines();
}

}  // namespace
