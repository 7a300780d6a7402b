// The bicycle against the walls, end to end: in the school and in the town she rides it into
// each outer wall and fence (and into two inner walls with floor behind them), turns along the
// wall so that its dismount point lies beyond it, and gets off. Every time she stands on the
// ground on her own side of the wall afterwards, and walks away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

struct Wall {
    const char* what;
    float x, z;    // a point on the wall's face, at floor level
    float nx, nz;  // the way into the world from it
};

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// The stick (or key) that sends her along the world direction (dx, dz) with the camera at `yaw`.
void StickFor(float dx, float dz, float yaw, float& sx, float& sy) {
    float a = yaw * 3.14159265f / 180;
    sx = dx * std::cos(a) - dz * std::sin(a);
    sy = dx * std::sin(a) + dz * std::cos(a);
}
const char* KeyFor(float dx, float dz, float yaw) {
    float sx, sy;
    StickFor(dx, dz, yaw, sx, sy);
    if (sy > 0.5f) return "W";
    if (sy < -0.5f) return "S";
    return sx > 0 ? "D" : "A";
}

float Along(const json& p, const Wall& w) { return (p[0].get<float>() - w.x) * w.nx + (p[2].get<float>() - w.z) * w.nz; }

// `yaw`: where the scene's camera looks (the stick steers relative to it).
void RideIntoWalls(const char* scene, const std::string& bike, float yaw, const std::vector<Wall>& walls) {
    std::string dir = TempDir(), script;
    const int kBlock = 160;
    auto at = [](int f) { return "at frame " + std::to_string(f) + " "; };
    for (size_t k = 0; k < walls.size(); ++k) {
        const Wall& w = walls[k];
        int f0 = 10 + int(k) * kBlock;
        float px, py, ax, ay;
        StickFor(-w.nx, -w.nz, yaw, px, py);  // into the wall
        // Then along it, the wall on her right (the dismount side), leaning into it a little so
        // that the bicycle slides along it pressed against it.
        StickFor(w.nz - 0.15f * w.nx, -w.nx - 0.15f * w.nz, yaw, ax, ay);
        script += at(f0) + "warp " + bike + " " + Num(w.x + w.nx * 1.5f) + " 0 " + Num(w.z + w.nz * 1.5f) + "\n";
        script += at(f0 + 1) + "warp Player @" + bike + " 0 0 0\n";
        script += at(f0 + 2) + "hold E\n" + at(f0 + 6) + "release E\n";
        script += at(f0 + 7) + "joystick " + Num(px) + " " + Num(py) + "\n";
        script += at(f0 + 31) + "joystick " + Num(ax) + " " + Num(ay) + "\n";
        script += at(f0 + 52) + "joystick 0 0\n";
        script += at(f0 + 53) + "dump " + dir + "/ride" + std::to_string(k) + ".json\n";
        script += at(f0 + 54) + "hold Q\n" + at(f0 + 58) + "release Q\n";
        script += at(f0 + 118) + "dump " + dir + "/off" + std::to_string(k) + ".json\n";
        std::string key = KeyFor(w.nx, w.nz, yaw);
        script += at(f0 + 120) + "hold " + key + "\n" + at(f0 + 150) + "release " + key + "\n";
        script += at(f0 + 152) + "dump " + dir + "/walk" + std::to_string(k) + ".json\n";
    }
    RunScenario(scene, script, 10 + int(walls.size()) * kBlock);

    for (size_t k = 0; k < walls.size(); ++k) {
        const Wall& w = walls[k];
        json ride = ReadJson(dir + "/ride" + std::to_string(k) + ".json");
        json off = ReadJson(dir + "/off" + std::to_string(k) + ".json");
        json walk = ReadJson(dir + "/walk" + std::to_string(k) + ".json");
        ASSERT_TRUE(Comp(ride, bike, "Bike").at("isPlay").get<bool>()) << w.what << ": she never got on";
        SCOPED_TRACE(std::string(w.what) + ": the bicycle at " + Obj(ride, bike).at("position").dump() + " facing " +
                     Obj(ride, bike).at("rotation")[1].dump() + ", she got off at " +
                     Obj(off, "Player").at("position").dump());
        // The ride did bring the dismount point beyond the wall: that is the case at stake.
        EXPECT_LT(Along(Obj(ride, bike + "/Exit").at("position"), w), 0.f) << w.what;
        EXPECT_GT(Along(Obj(ride, bike).at("position"), w), 0.f) << w.what << ": the bicycle went through";

        const json& p = Obj(off, "Player").at("position");
        EXPECT_FALSE(Comp(off, bike, "Bike").at("isPlay").get<bool>()) << w.what;
        EXPECT_GT(Along(p, w), 0.25f) << w.what << ": she got off beyond the wall";
        EXPECT_NEAR(p[1].get<float>(), 0.f, 0.05f) << w.what << ": she is not on the ground";
        // Standing on the floor, she walks away from the wall.
        const json& q = Obj(walk, "Player").at("position");
        EXPECT_GT(Along(q, w) - Along(p, w), 0.3f) << w.what << ": she cannot walk";
        EXPECT_NEAR(q[1].get<float>(), 0.f, 0.05f) << w.what;
        EXPECT_LT(Distance(Comp(walk, "Player", "FallGuard").at("lastFooting"), q), 1e-3f) << w.what;
        for (const auto& line : walk.at("log")) EXPECT_EQ(line.get<std::string>().find("fell out"), std::string::npos);
    }
}

TEST(Bicycle, RiddenIntoEveryWallOfTheSchoolSheGetsOffOnHerOwnSide) {
    RideIntoWalls("School", "Courtyard/Bicycle", 0,
                  {{"the first classroom's north wall", -12, 11.875f, 0, -1},
                   {"the third classroom's east wall", 23.875f, 10, -1, 0},
                   {"the first classroom's west wall", -23.875f, 10, 1, 0},
                   {"the courtyard's west fence", -23.9f, -9, 1, 0},
                   {"the courtyard's south fence", -8, -23.9f, 0, 1},
                   {"the garden's east fence", 23.9f, -16, -1, 0},
                   // Inner walls with floor behind them: the way off is through the wall.
                   {"the classrooms' wall, from the hallway", -5, 1.875f, 0, -1},
                   {"the courtyard's wall, from the hallway", -6, -1.875f, 0, 1}});
}

TEST(Bicycle, RiddenIntoEveryWallOfTheTownSheGetsOffOnHerOwnSide) {
    // The town's camera starts looking down the street (+x).
    RideIntoWalls("City", "Street/Bicycle", 90,
                  {{"a shop front", -13, 5, 0, -1},
                   {"the north fence", -27, 5, 0, -1},
                   {"the south fence", -20, -6, 0, 1},
                   {"a house front", -2, -6, 0, 1},
                   {"the street's west end", -29.85f, 1.5f, 1, 0},
                   {"the street's east end", 29.85f, 0, -1, 0},
                   {"the square's fence", 27, -10, 0, 1}});
}

}  // namespace
