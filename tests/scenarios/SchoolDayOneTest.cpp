// The school's first day as a player meets it: no way off the grounds, no kill through a wall,
// enough burial spots for more than one body, and students who keep walking all day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenarios/Dump.h"
#include "scenarios/Script.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

// From each spot she runs for half a minute in each of eight directions (keys, so the run is
// along the camera's axes and their diagonals) and must stay on a floor the whole time.
class RunOutward : public testing::TestWithParam<const char*> {};

TEST_P(RunOutward, SheNeverFallsBelowTheFloor) {
    const std::string spot = GetParam();
    const std::vector<std::vector<std::string>> directions = {{"W"},      {"S"},      {"A"},      {"D"},
                                                              {"W", "A"}, {"W", "D"}, {"S", "A"}, {"S", "D"}};
    const double leg = 30;
    std::string dir = TempDir(), script = At(0.1, "hold LeftShift");
    std::vector<std::string> dumps;
    double t = 0.2;
    for (const auto& keys : directions) {
        script += At(t, "warp Player @Spots/" + spot);
        for (const auto& k : keys) script += At(t, "hold " + k);
        for (double d : {leg / 3, 2 * leg / 3, leg - 0.2}) {
            dumps.push_back(dir + "/" + std::to_string(dumps.size()) + ".json");
            script += At(t + d, "dump " + dumps.back());
        }
        t += leg;
        for (const auto& k : keys) script += At(t - 0.1, "release " + k);
    }
    RunScenario("School", script, int(t * 60) + 10);
    for (size_t i = 0; i < dumps.size(); ++i) {
        json d = ReadJson(dumps[i]);
        float y = Obj(d, "Player")["position"][1].get<float>();
        EXPECT_GT(y, -0.2f) << "running " << i / 3 << " of the eight ways from " << spot << ", at "
                            << d["time"].get<double>() << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(School, RunOutward, testing::Values("Gate", "Hall", "Garden", "Lawn"));

// The probe looks through the eyes of the player: a wall between her and a student hides him.
TEST(School, NoKillThroughAWall) {
    std::string dir = TempDir();
    auto end = RunScenario(
        "School",
        At(0.3, "warp Player @Spots/Knife 0 0 -0.6") + At(0.4, "press E") +
            At(1.0, "warp Player @Spots/WallCourtSide") + At(1.0, "warp Students/Rin @Spots/WallHallSide") +
            At(1.0, "face Player @Spots/WallHallSide") + At(1.05, "press F") + At(1.1, "dump " + dir + "/pressed.json"),
        150);
    json pressed = ReadJson(dir + "/pressed.json");
    EXPECT_TRUE(Comp(pressed, "Player", "WeaponManager")["isArmed"]);
    EXPECT_FALSE(pressed["statics"]["PlayerRaycast"]["isColliderInStudant"]);
    EXPECT_FALSE(Active(pressed, "Students/Rin/KillPrompt"));
    EXPECT_FALSE(Comp(end, "Students/Rin", "KillNpc")["isDead"]);
    EXPECT_FALSE(Logged(end, "Kill"));
    EXPECT_FALSE(end["statics"]["GameManager"]["isKill"]);
    // She is still on the courtyard side of the wall.
    EXPECT_LT(Obj(end, "Player")["position"][2].get<float>(), -2.1f);
}

// Two other bodies go into the ground first; a used spot takes no more, and the rival still has a
// spot of her own, so the day can end at the gate.
TEST(School, TheDayEndsAfterOtherBurials) {
    std::string dir = TempDir();
    std::string s;
    // Holes first: a spot is dug only without a body.
    double t = 0.3;
    for (const char* spot : {"Burial3", "Burial4", "Burial1"}) {
        s += At(t, std::string("warp Player @Spots/") + spot) + At(t + 0.05, "hold E") + At(t + 0.25, "release E");
        t += 0.4;
    }
    // Each victim: take the knife, kill at the spot, pick the body up, bury it there.
    auto killAndBury = [&](const std::string& student, const std::string& spot, bool bury) {
        s += At(t, "warp Player @Weapons/Knife 0 0 -0.6") + At(t + 0.1, "press E");
        if (student != "Rival1") s += At(t + 0.2, "warp Students/" + student + " @Spots/" + spot + " 0 0 1.5");
        s += At(t + 0.2, "warp Player @Students/" + student + " 0 0 -1.5") +
             At(t + 0.2, "face Player @Students/" + student) + At(t + 0.25, "press F");
        s += At(t + 1.7, "warp Player @Students/" + student + "/Hips 0 0 -0.6") + At(t + 1.8, "press E");
        t += 2.0;
        if (bury) {
            s += At(t, "warp Player @Spots/" + spot) + At(t + 0.1, "hold E") + At(t + 0.3, "release E");
            t += 0.5;
        }
    };
    killAndBury("Hana", "Burial3", true);
    killAndBury("Saki", "Burial4", true);
    s += At(t - 0.1, "dump " + dir + "/two.json");
    killAndBury("Rival1", "Burial1", false);
    // A used spot ignores her.
    s += At(t, "warp Player @Spots/Burial3") + At(t + 0.1, "hold E") + At(t + 0.3, "release E") +
         At(t + 0.4, "dump " + dir + "/used.json");
    t += 0.5;
    s += At(t, "warp Player @Spots/Burial1") + At(t + 0.1, "hold E") + At(t + 0.3, "release E");
    t += 0.5;
    s += At(t, "warp Player @Spots/Gate") + At(t + 0.1, "hold E") + At(t + 0.4, "release E");
    t += 0.6;
    json end = RunScenario("School", s, int(t * 60));

    json two = ReadJson(dir + "/two.json");
    for (const char* spot : {"BurialSpots/Burial3", "BurialSpots/Burial4"}) {
        EXPECT_TRUE(Comp(two, spot, "Bury")["isBuryComplete"]) << spot;
        EXPECT_FALSE(Comp(two, spot, "Bury")["isBuryRival"]) << spot;
    }
    EXPECT_FALSE(Active(two, "Students/Hana"));
    EXPECT_FALSE(Active(two, "Students/Saki"));
    EXPECT_FALSE(Comp(two, "DayManager", "DayManager")["isRivalBury"]);

    json used = ReadJson(dir + "/used.json");
    EXPECT_TRUE(Comp(used, "Students/Rival1", "Carry")["isCarry"]);
    EXPECT_TRUE(Active(used, "Students/Rival1"));
    EXPECT_FALSE(Comp(used, "DayManager", "DayManager")["isRivalBury"]);

    EXPECT_TRUE(Comp(end, "BurialSpots/Burial1", "Bury")["isBuryRival"]);
    EXPECT_TRUE(Comp(end, "DayManager", "DayManager")["isRivalBury"]);
    EXPECT_TRUE(Active(end, "Canvas/DayEnd"));
    EXPECT_EQ(end["statics"]["BloodManager"]["_blood"], 3);
    EXPECT_FALSE(end["statics"]["GameManager"]["_endGame"]);
    EXPECT_FALSE(Logged(end, "End"));
}

// Ten minutes of school at the player's own step: everyone still on a route keeps moving.
TEST(School, StudentsKeepWalkingTheirRoutes) {
    std::string dir = TempDir();
    json end = RunScenario("School", At(540, "dump " + dir + "/nine.json"), 600 * 60);
    json nine = ReadJson(dir + "/nine.json");
    int walking = 0;
    for (const auto& [path, o] : end["objects"].items()) {
        if (path.rfind("Students/", 0) != 0 || path.find('/', 9) != std::string::npos) continue;
        const json& npc = o["components"]["NPC"];
        if (npc["_move"].get<size_t>() >= npc["_movePosition"].size()) continue;  // route done
        ++walking;
        EXPECT_GT(Distance(o["position"], Obj(nine, path)["position"]), 0.5f)
            << path << " stood still from 9 to 10 minutes, at route point " << npc["_move"];
    }
    RecordProperty("walking", walking);
}

// The marker over a body shows only when she stands by it (not from across the school), and then
// it faces the camera, frame after frame, wherever she and the camera go.
TEST(School, TheMarkerOverABodyFacesTheCameraWhenItShows) {
    std::string dir = TempDir();
    auto end = RunScenario(
        "School",
        At(0.3, "warp Player @Spots/Knife 0 0 -0.6") + At(0.4, "press E") + At(0.9, "dump " + dir + "/alive.json") +
            At(1.0, "warp Player @Students/Rival1 0 0 -1.5") + At(1.0, "face Player @Students/Rival1") +
            At(1.05, "press F") + At(2.3, "warp Player @Spots/Knife") + At(2.4, "dump " + dir + "/away.json") +
            At(2.6, "warp Player @Students/Rival1/Hips 0 0 -0.6") + At(2.65, "dump " + dir + "/near.json") +
            At(2.8, "warp Player @Students/Rival1/Hips 0.6 0 0") + At(2.85, "dump " + dir + "/beside.json"),
        190);
    const std::string marker = "Students/Rival1/TalkPrompt";
    auto shown = [&](const json& d) { return Comp(d, marker, "PromptLabel")["enabled"].get<bool>(); };
    // How far the marker's forward is from the way to the camera (1 is straight at it).
    auto facing = [&](const json& d) {
        const json& at = Obj(d, marker)["position"];
        const json& cam = Obj(d, "MainCamera")["position"];
        const json& euler = Obj(d, marker)["rotation"];
        const float rx = euler[0].get<float>() * 3.14159265f / 180, ry = euler[1].get<float>() * 3.14159265f / 180;
        const float f[3] = {std::sin(ry) * std::cos(rx), -std::sin(rx), std::cos(ry) * std::cos(rx)};
        float way[3], len = 0, dot = 0;
        for (int i = 0; i < 3; ++i) len += std::pow(way[i] = cam[i].get<float>() - at[i].get<float>(), 2.f);
        for (int i = 0; i < 3; ++i) dot += f[i] * way[i] / std::sqrt(len);
        return dot;
    };
    json alive = ReadJson(dir + "/alive.json"), away = ReadJson(dir + "/away.json");
    EXPECT_FALSE(shown(alive));
    EXPECT_TRUE(Comp(away, "Students/Rival1", "KillNpc")["isDead"]);
    EXPECT_FALSE(shown(away));
    for (const char* name : {"near", "beside"}) {
        json d = ReadJson(dir + "/" + name + ".json");
        EXPECT_TRUE(shown(d)) << name;
        EXPECT_GT(facing(d), 0.995f) << name;
    }
    EXPECT_TRUE(shown(end));
    EXPECT_GT(facing(end), 0.995f);
}

}  // namespace
