// The camera in the school, end to end: the player runs along both hallway walls (past the
// courtyard windows and the classroom doors, so the camera is pulled in and eases out again)
// and then into a classroom corner; at every sampled frame no wall, desk or floor comes within
// the lens's radius of the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

const json& Rig(const json& dump) { return dump.at("objects").at("MainCamera").at("components").at("FreeLookCamera"); }

TEST(Camera, AlongHallwayWallsAndIntoAClassroomCornerTheLensStaysClear) {
    std::string dir = TempDir();
    std::string script =
        // Along the courtyard wall, eastward, running.
        "at 0.1 warp Player @School/HallFloor -20 0.1 -1.4\n"
        "at 0.2 hold D\n"
        "at 0.2 hold LeftShift\n"
        // Along the classroom wall with its doors.
        "at 4.0 release D\n"
        "at 4.0 warp Player @School/HallFloor -20 0.1 1.4\n"
        "at 4.1 hold D\n"
        // Into the far corner of the first classroom.
        "at 8.0 release D\n"
        "at 8.0 release LeftShift\n"
        "at 8.0 warp Player @School/Classroom1/Floor -7.2 0.1 4.2\n"
        "at 8.1 hold W\n"
        "at 8.1 hold A\n";
    const int kEvery = 12, kFrames = 720;
    for (int f = kEvery; f < kFrames; f += kEvery)
        script += "at frame " + std::to_string(f) + " dump " + dir + "/f" + std::to_string(f) + ".json\n";
    json end = RunScenario("School", script, kFrames);

    float nearestSeen = 1e9f, closestIn = 1e9f, farthestOut = 0;
    bool easedThrough = false;
    for (int f = kEvery; f < kFrames; f += kEvery) {
        json d = ReadJson(dir + "/f" + std::to_string(f) + ".json");
        const json& rig = Rig(d);
        float lens = rig.at("lensRadius").get<float>();
        float nearest = rig.at("nearestScenery").get<float>();
        float distance = rig.at("currentDistance").get<float>();
        EXPECT_GE(lens, 0.2f) << "frame " << f;
        // A hair of tolerance for the collision margin on box corners.
        EXPECT_GE(nearest, lens - 0.005f)
            << "frame " << f << ": scenery inside the lens, the camera " << distance << " from the player";
        nearestSeen = std::min(nearestSeen, nearest);
        if (f < 480) {  // the hallway runs
            closestIn = std::min(closestIn, distance);
            farthestOut = std::max(farthestOut, distance);
            easedThrough = easedThrough || (distance > 1.5f && distance < 3);
        }
    }
    // The runs did meet the walls: pulled right in beside them, out again at the windows and doors,
    // and seen on the way between (an ease, not a snap).
    EXPECT_LT(closestIn, 0.5f);
    EXPECT_GT(farthestOut, 3.5f);
    EXPECT_TRUE(easedThrough);
    EXPECT_LT(nearestSeen, 0.25f);  // the lens did come right up to a wall

    // She stands in the corner (x -24, z 12 inside the walls) and the camera is still clear.
    const json& player = end.at("objects").at("Player").at("position");
    EXPECT_LT(std::hypot(player[0].get<float>() + 23.6f, player[2].get<float>() - 11.6f), 0.5f);
    EXPECT_GE(Rig(end).at("nearestScenery").get<float>(), Rig(end).at("lensRadius").get<float>() - 0.005f);
}

// At the town door in the south fence the fence stands right at her back: the camera is pulled
// in behind her head and she thins away to nothing, so the view ahead is clear; a few steps out
// into the courtyard she is drawn whole again.
TEST(Camera, JammedAgainstTheFenceBehindHerSheThinsAwayAndComesBackOutside) {
    std::string dir = TempDir();
    json end = RunScenario("School",
                           "at 0.5 warp Player @Spots/TownDoor 0 0 0\n"
                           "at 1.6 dump " +
                               dir +
                               "/jammed.json\n"
                               "at 1.7 hold W\n"
                               "at 3.2 release W\n",
                           60 * 5);
    json jammed = ReadJson(dir + "/jammed.json");
    EXPECT_LT(Rig(jammed).at("currentDistance").get<float>(), 0.6f);
    for (const char* part : {"Player/Looks/Body", "Player/Looks/Face"})
        EXPECT_LT(jammed.at("objects").at(part).at("components").at("SkinnedMeshRenderer").at("fadeAlpha").get<float>(),
                  0.02f)
            << part;
    EXPECT_GT(Rig(end).at("currentDistance").get<float>(), 2.f);
    EXPECT_EQ(end.at("objects").at("Player/Looks/Body").at("components").at("SkinnedMeshRenderer").at("fadeAlpha"), 1);
}

}  // namespace
