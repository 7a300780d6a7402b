// The math class played with the keys as a player plays it: E held before the blackboard opens
// it with the answer field already taking the keys, the digits typed and Enter judge the answer
// and empty the field, the bar runs five seconds, and one hold of E is one class.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const std::string kClass = "School/Classroom2/MathClass";
const std::string kAnswer = "Canvas/MathClass/Answer";
const std::vector<std::string> kSeed = {"--seed", "11"};

std::string At(int frame, const std::string& command) {
    return "at frame " + std::to_string(frame) + " " + command + "\n";
}

// The keys of a whole number, one press a frame from `frame` on, then Enter.
std::string TypeAnswer(int frame, int answer) {
    std::string s;
    for (char ch : std::to_string(answer)) s += At(frame++, std::string("press Alpha") + ch);
    return s + At(frame, "press Return");
}

int LogCount(const json& d, const std::string& line) {
    int n = 0;
    for (const auto& l : d.at("log")) n += l == line;
    return n;
}

const std::string kOpen = At(20, "warp Player @Spots/MathClass") + At(30, "hold E");

// A fresh bar lasts 1 / 0.2 = 5 s without answers: open a frame before the end, closed a frame
// after, and at 4.9 s and 5.1 s.
TEST(MathClass, AFullBarLastsFiveSeconds) {
    std::string dir = TempDir();
    json first = RunScenario("School", kOpen + At(36, "release E"), 40, kSeed);
    const json& cls = Comp(first, kClass, "ClassRoom");
    ASSERT_TRUE(cls["isClass"]);
    EXPECT_FLOAT_EQ(cls["speedTime"].get<float>(), 0.2f);
    // The frames the bar has run in the 40 frames of that run (a script's dump at frame N is
    // taken before frame N runs).
    int ran = int(std::lround((1 - cls["_time"].get<double>()) * 300));
    ASSERT_GT(ran, 0);
    struct Case {
        int frames;  // of the bar's run, at 60 a second
        bool open;
    } cases[] = {{294, true}, {299, true}, {301, false}, {306, false}};
    std::string script = kOpen + At(36, "release E");
    for (const Case& k : cases)
        script += At(41 + k.frames - ran, "dump " + dir + "/" + std::to_string(k.frames) + ".json");
    RunScenario("School", script, 40 + 320 - ran, kSeed);
    for (const Case& k : cases) {
        json d = ReadJson(dir + "/" + std::to_string(k.frames) + ".json");
        EXPECT_EQ(Comp(d, kClass, "ClassRoom")["isClass"].get<bool>(), k.open) << k.frames << " frames";
        EXPECT_EQ(Active(d, "Canvas/MathClass"), k.open) << k.frames << " frames";
        EXPECT_EQ(Comp(d, "Player", "PlayerController")["enabled"].get<bool>(), !k.open) << k.frames << " frames";
    }
}

// Two sums answered with the keys while E is still held: the digits go straight into the field,
// Enter judges them and empties it, and the E, F, Q and W pressed meanwhile are typing, not play.
// The answers come from earlier runs that stop at each sum: the same seed and the same keys give
// the same sums.
TEST(MathClass, SumsAnsweredWithTheKeysWhileEIsHeld) {
    std::string dir = TempDir();
    json one = RunScenario("School", kOpen + At(50, "dump " + dir + "/one.json"), 51, kSeed);
    json first = ReadJson(dir + "/one.json");
    int a1 = Comp(first, kClass, "ClassRoom")["Result"].get<int>();
    ASSERT_GE(a1, 0) << "the seed's first sum has a negative answer; pick another seed";
    EXPECT_EQ(Comp(first, kAnswer, "InputField")["text"], "");

    std::string typed = kOpen + At(45, "press F") + At(46, "press Q") + At(47, "hold W") + TypeAnswer(50, a1);
    json two = RunScenario("School", typed + At(60, "dump " + dir + "/two.json"), 61, kSeed);
    json second = ReadJson(dir + "/two.json");
    const json& cls = Comp(second, kClass, "ClassRoom");
    ASSERT_TRUE(cls["isClass"]);
    EXPECT_EQ(cls["Record"], 1);
    EXPECT_TRUE(Logged(second, "Number Right!"));
    EXPECT_EQ(Comp(second, kAnswer, "InputField")["text"], "");  // ready for the next sum
    EXPECT_EQ(Comp(second, "Canvas/MathClass/Record", "Text")["text"], "1");
    int a2 = cls["Result"].get<int>();
    ASSERT_GE(a2, 0) << "the seed's second sum has a negative answer; pick another seed";

    // The second answer typed half-way: the digits sit in the field; then Enter takes it.
    std::string both = typed + At(60, "press Alpha" + std::to_string(std::to_string(a2)[0] - '0')) +
                       At(62, "dump " + dir + "/half.json");
    std::string rest = std::to_string(a2).substr(1);
    int f = 63;
    for (char ch : rest) both += At(f++, std::string("press Alpha") + ch);
    both += At(f, "press Return") + At(f + 2, "dump " + dir + "/three.json");
    json end = RunScenario("School", both, f + 3, kSeed);
    json half = ReadJson(dir + "/half.json");
    EXPECT_EQ(Comp(half, kAnswer, "InputField")["text"], std::to_string(a2).substr(0, 1));
    json third = ReadJson(dir + "/three.json");
    EXPECT_EQ(Comp(third, kClass, "ClassRoom")["Record"], 2);
    EXPECT_EQ(LogCount(third, "Number Right!"), 2);
    EXPECT_EQ(LogCount(third, "Number Error!"), 0);
    EXPECT_EQ(Comp(third, kAnswer, "InputField")["text"], "");
    // F, Q and W went to the field (which takes only digits), never to her.
    EXPECT_FALSE(Logged(third, "Kill"));
    EXPECT_EQ(LogCount(third, "ClassStart!"), 1);
}

// E held through a whole class and past its end opens no second one; letting go and holding E
// again does. A wrong answer (Enter on an empty field) counts against the record, which carries
// over into the next class.
TEST(MathClass, OneHoldOfEIsOneClass) {
    std::string dir = TempDir();
    std::string script = kOpen + At(40, "press Return") + At(400, "dump " + dir + "/held.json") + At(420, "release E") +
                         At(430, "hold E") + At(440, "dump " + dir + "/again.json");
    RunScenario("School", script, 441, kSeed);
    json held = ReadJson(dir + "/held.json");  // 6 s on, E never let go
    EXPECT_FALSE(Comp(held, kClass, "ClassRoom")["isClass"]);
    EXPECT_FALSE(Active(held, "Canvas/MathClass"));
    EXPECT_EQ(LogCount(held, "ClassStart!"), 1);
    EXPECT_EQ(Comp(held, kClass, "ClassRoom")["Record"], -1);
    json again = ReadJson(dir + "/again.json");
    EXPECT_TRUE(Comp(again, kClass, "ClassRoom")["isClass"]);
    EXPECT_EQ(LogCount(again, "ClassStart!"), 2);
    EXPECT_EQ(Comp(again, kClass, "ClassRoom")["Record"], -1);
}

// Escape during the class pauses the game: the field lets the keyboard go (the panel's keys work),
// and the class goes on with the field taking the keys again once the game resumes.
TEST(MathClass, EscapePausesTheClassAndTheFieldTakesTheKeysAgainAfter) {
    std::string dir = TempDir();
    std::string script = kOpen + At(36, "release E") + At(45, "press Escape") + At(50, "dump " + dir + "/paused.json") +
                         At(55, "press Alpha4") + At(60, "press Escape") + At(66, "press Alpha7") +
                         At(70, "dump " + dir + "/back.json");
    RunScenario("School", script, 71, kSeed);
    json paused = ReadJson(dir + "/paused.json");
    EXPECT_TRUE(Comp(paused, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_TRUE(Comp(paused, kClass, "ClassRoom")["isClass"]);
    json back = ReadJson(dir + "/back.json");
    EXPECT_FALSE(Comp(back, "Canvas/Pause", "PauseMenu")["isPaused"]);
    EXPECT_TRUE(Comp(back, kClass, "ClassRoom")["isClass"]);
    EXPECT_EQ(Comp(back, kAnswer, "InputField")["text"], "7");  // the 4 went to the paused game, not the field
}

}  // namespace
