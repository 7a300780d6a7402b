// The player stands on students' route points in the school, headless: each student comes up
// beside her and waits, never inside her, and once she steps away walks onto the point exactly
// and goes on with her route.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scenarios/Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

float Apart(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Every tenth of a second from `from` to `to` (frames at 60 Hz), a dump into `dir`.
std::string Dumps(const std::string& dir, int from, int to) {
    std::string s;
    for (int f = from; f <= to; f += 6)
        s += "at frame " + std::to_string(f) + " dump " + dir + "/" + std::to_string(f) + ".json\n";
    return s;
}

TEST(Avoidance, StudentsWaitBesideThePlayerOnTheirPointsAndArriveExactlyOnceSheLeaves) {
    // Mei sets off for her first point (2 units off); Aoi for her second, after her first.
    struct Visit {
        const char* student;
        const char* point;
        int route;    // the point's index in the student's _movePosition
        int on, off;  // frames the player stands there
    } visits[] = {{"Students/Mei", "Routes/Mei/P1", 1, 12, 360}, {"Students/Aoi", "Routes/Aoi/P2", 2, 390, 840}};
    std::string dir = TempDir();
    std::string script;
    for (const Visit& v : visits) {
        script += "at frame " + std::to_string(v.on) + " warp Player @" + v.point + "\n";
        script += "at frame " + std::to_string(v.off) + " warp Player @Spots/Lawn\n";
    }
    script += Dumps(dir, 0, 1080);
    json end = RunScenario("School", script, 1100);
    ASSERT_FALSE(end.empty());

    float closest = 1e9f;
    for (int f = 0; f <= 1080; f += 6) {
        json d = ReadJson(dir + "/" + std::to_string(f) + ".json");
        const json& player = Obj(d, "Player");
        float playerRadius = player["components"]["CharacterController"]["radius"].get<float>();
        for (auto& [path, o] : d["objects"].items()) {
            if (o["tag"] != "Studant" || !o["components"].contains("NPC")) continue;
            float touching = playerRadius + o["components"]["CapsuleCollider"]["radius"].get<float>();
            float apart = Apart(o["position"], player["position"]);
            ASSERT_GE(apart, touching) << path << " stands inside the player at frame " << f;
            closest = std::min(closest, apart - touching);
        }
    }

    EXPECT_LT(closest, 0.5f) << "the students did come up to her";

    for (const Visit& v : visits) {
        SCOPED_TRACE(v.student);
        // Just before she leaves: beside the point, waiting, not on it.
        json waiting = ReadJson(dir + "/" + std::to_string(v.off - 6) + ".json");
        const json& s = Obj(waiting, v.student);
        const json& npc = s["components"]["NPC"];
        const json& agent = s["components"]["NavMeshAgent"];
        EXPECT_EQ(npc["_move"], v.route) << "still heading for the point she stands on";
        EXPECT_LT(Apart(s["position"], Obj(waiting, "Player")["position"]), 1.2f) << "come up beside her";
        EXPECT_EQ(agent["velocity"], json::array({0, 0, 0})) << "waiting at rest";

        // After she has gone the student walks onto the point: her route goes on only once she
        // stands on it exactly.
        EXPECT_GT(Obj(end, v.student)["components"]["NPC"]["_move"].get<int>(), v.route);
    }
}

}  // namespace
