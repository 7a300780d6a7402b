// Students on the real school: one asked to follow through the chat panel keeps up with
// Sakura as she walks about, and witnesses of a kill are warned of, over their heads and at
// the screen's edge, for their five startled seconds.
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

float Flat(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Nana, asked on the lawn, follows Sakura on a walk round the courtyard (east, north, west,
// south, stops): never into her, within her stand-off distance give or take a stride, and
// standing inside it when Sakura stops.
TEST(Follower, ASchoolmateAskedToFollowKeepsUpWithSakurasWalk) {
    std::string dir = TempDir();
    std::string s = At(1.0, "warp Students/Nana @Spots/Lawn 0 0 1.2") + At(1.0, "warp Player @Spots/Lawn") +
                    At(1.0, "face Player @Students/Nana") + At(1.1, "press E") +
                    At(1.4, "dump " + dir + "/chat.json") + At(1.5, "click Canvas/Chat/Follow");
    struct Leg {
        const char* key;
        double from, to;
    } legs[] = {{"D", 2, 10}, {"W", 10, 17}, {"A", 17, 21}, {"S", 21, 26}};
    for (const Leg& l : legs) s += At(l.from, std::string("hold ") + l.key) + At(l.to, std::string("release ") + l.key);
    for (int t = 3; t <= 30; ++t) s += At(t, "dump " + dir + "/t" + std::to_string(t) + ".json");
    RunScenario("School", s, 31 * 60);

    json chat = ReadJson(dir + "/chat.json");
    ASSERT_TRUE(Active(chat, "Canvas/Chat"));
    EXPECT_EQ(Comp(chat, "Canvas/Chat/Name", "Text")["text"], "Nana");
    EXPECT_TRUE(Active(chat, "Canvas/Chat/Follow"));

    json start = ReadJson(dir + "/t3.json");
    float farthest = 0, walked = 0;
    for (int t = 3; t <= 30; ++t) {
        json d = ReadJson(dir + "/t" + std::to_string(t) + ".json");
        walked = std::max(walked, Flat(Obj(start, "Player")["position"], Obj(d, "Player")["position"]));
        ASSERT_TRUE(Comp(d, "Students/Nana", "NPC")["isPlayerFollow"]) << t;
        float apart = Flat(Obj(d, "Students/Nana")["position"], Obj(d, "Player")["position"]);
        farthest = std::max(farthest, apart);
        EXPECT_GE(apart, 0.6f) << "at " << t << " s: never inside her";
        EXPECT_LT(apart, 2.5f) << "at " << t << " s: kept up";
    }
    // Once Sakura stops, Nana stands inside her stand-off distance, still.
    json stopped = ReadJson(dir + "/t30.json");
    float apart = Flat(Obj(stopped, "Students/Nana")["position"], Obj(stopped, "Player")["position"]);
    EXPECT_LT(apart, 2.f);
    EXPECT_GT(apart, 1.2f);
    EXPECT_EQ(Comp(stopped, "Students/Nana", "NavMeshAgent")["speed"], 0.f);
    EXPECT_GT(walked, 6.f) << "Sakura walked";
    EXPECT_GT(farthest, 1.9f) << "she walked behind, not beside the spot";
}

struct Witness {
    const char* name;
    bool startled;
    bool shown;
};

// Sakura kills Hana on the lawn with Emi east of her, Yui west and Kana and Saki in sight:
// each is startled for five seconds. Kana stands in the camera's view and gets a marker over
// her head; those out of view get one at the screen's edge pointing their way. When the five
// seconds are over, every marker is gone and they run.
TEST(Follower, AWitnessOfAKillIsWarnedOfForHerFiveStartledSeconds) {
    std::string dir = TempDir();
    std::string s = At(0.3, "warp Player @Spots/Knife 0 0 -0.6") + At(0.4, "press E") +
                    At(1.0, "warp Students/Hana @Spots/Lawn 1.5 0 0") + At(1.0, "warp Player @Spots/Lawn") +
                    At(1.0, "face Player @Students/Hana") + At(1.0, "warp Students/Emi @Spots/Lawn 5 0 0") +
                    At(1.0, "face Students/Emi @Player") + At(1.0, "warp Students/Yui @Spots/Lawn -6 0 0.5") +
                    At(1.0, "face Students/Yui @Player") + At(1.05, "press F");
    const int early[] = {62, 63, 64, 65, 66, 67, 68}, late[] = {362, 363, 364, 365, 366, 367, 368};
    for (int f : early) s += AtFrame(f, "dump " + dir + "/f" + std::to_string(f) + ".json");
    for (int f : late) s += AtFrame(f, "dump " + dir + "/f" + std::to_string(f) + ".json");
    s += At(3.0, "dump " + dir + "/startled.json");
    RunScenario("School", s, 380);
    const char* names[] = {"Emi", "Yui", "Kana", "Saki"};
    const std::string pointer = "Canvas/Warnings";

    // Every dump: a witness is warned of exactly while she stands startled, one marker each.
    auto check = [&](int f) {
        json d = ReadJson(dir + "/f" + std::to_string(f) + ".json");
        int startled = 0;
        for (const char* n : names) {
            std::string path = std::string("Students/") + n;
            bool react = Comp(d, path, "NPC")["isReact"];
            startled += react;
            EXPECT_EQ(Comp(d, path, "StartledMark")["isShown"], react) << n << " at frame " << f;
        }
        EXPECT_EQ(Comp(d, pointer, "WitnessPointer")["shownCount"], startled) << "frame " << f;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Active(d, pointer + "/Witness" + std::to_string(i)), i < startled) << "frame " << f;
        return startled;
    };
    int alarmed = -1, ran = -1;
    for (int f : early)
        if (check(f) == 4 && alarmed < 0) alarmed = f;
    for (int f : late)
        if (check(f) == 0 && ran < 0) ran = f;
    ASSERT_GE(alarmed, 0) << "nobody was startled";
    ASSERT_GE(ran, 0) << "still startled";
    EXPECT_EQ(ran - alarmed, 300) << "five seconds at 60 frames a second: shown at 4.98 s, gone at 5";

    // Kana, in view, has hers over her head, pointing down at her; Emi to the east and Yui to
    // the west, out of view, have theirs at each side of the screen, pointing outward.
    json d = ReadJson(dir + "/startled.json");
    bool overHead = false, right = false, left = false;
    for (int i = 0; i < 4; ++i) {
        std::string m = pointer + "/Witness" + std::to_string(i);
        ASSERT_TRUE(Active(d, m));
        float x = Comp(d, m, "RectTransform")["screenMin"][0].get<float>() + 28;
        float heading = Comp(d, m + "/Arrow", "Image")["rotation"];
        overHead |= heading == 180 && x > 180 && x < 1100;
        right |= x > 1100 && heading > 0 && heading < 180;
        left |= x < 180 && heading < 0 && heading > -180;
    }
    EXPECT_TRUE(overHead) << "over Kana";
    EXPECT_TRUE(right) << "toward Emi";
    EXPECT_TRUE(left) << "toward Yui";

    json after = ReadJson(dir + "/f368.json");
    EXPECT_TRUE(Comp(after, "Students/Yui", "NPC")["isAway"]);
    EXPECT_FALSE(Comp(after, "Students/Yui", "NPC")["isReact"]);
}

// In the town too: a townsperson startled is warned of, and the warning goes with her alarm.
TEST(Follower, AStartledTownspersonIsWarnedOfToo) {
    std::string dir = TempDir();
    RunScenario("City", At(0.5, "call @Townspeople/Aya:NPC RunAway") + At(1.0, "dump " + dir + "/startled.json") +
                            At(6.0, "dump " + dir + "/after.json"),
                7 * 60);
    json startled = ReadJson(dir + "/startled.json"), after = ReadJson(dir + "/after.json");
    EXPECT_TRUE(Comp(startled, "Townspeople/Aya", "NPC")["isReact"]);
    EXPECT_TRUE(Active(startled, "Canvas/Warnings/Witness0"));
    EXPECT_FALSE(Comp(after, "Townspeople/Aya", "NPC")["isReact"]);
    EXPECT_FALSE(Active(after, "Canvas/Warnings/Witness0"));
}

}  // namespace
