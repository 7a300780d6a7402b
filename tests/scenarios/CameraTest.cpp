// The camera in the school, end to end: the player runs along both hallway walls (past the
// courtyard windows and the classroom doors, so the camera is pulled in and eases out again)
// and then into a classroom corner; at every sampled frame no wall, desk or floor comes within
// the lens's radius of the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Dump.h"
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
    // The runs did meet the walls: pulled right in beside them (to the rig's minimum, never
    // closer), out again at the windows and doors, and seen on the way between (an ease, not a
    // snap).
    EXPECT_LT(closestIn, 1.3f);
    EXPECT_GE(closestIn, 1.2f - 0.002f);
    EXPECT_GT(farthestOut, 3.5f);
    EXPECT_TRUE(easedThrough);
    EXPECT_LT(nearestSeen, 0.25f);  // the lens did come right up to a wall

    // She stands in the corner (x -24, z 12 inside the walls) and the camera is still clear.
    const json& player = end.at("objects").at("Player").at("position");
    EXPECT_LT(std::hypot(player[0].get<float>() + 23.6f, player[2].get<float>() - 11.6f), 0.5f);
    EXPECT_GE(Rig(end).at("nearestScenery").get<float>(), Rig(end).at("lensRadius").get<float>() - 0.005f);
}

// Tight places: she backs into a corner (or a wall, a fence, the gate) and the camera, which
// has no room behind her there, rises over her instead of entering her. In each place she walks
// into it, then the player turns the camera once right round; at every sampled frame the camera
// stands at least the rig's minimum from her chest, clear of every wall and ceiling, and she is
// drawn whole.
struct Corner {
    const char* spot;
    const char* keys;  // what walks her into it, with the camera as the scene starts it
    bool tight;        // the camera has to rise there at some yaw
};

constexpr float kMinDistance = 1.2f;  // the rig's minimum in the game scenes

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void BackIntoCorners(const char* scene, const std::vector<Corner>& corners) {
    std::string dir = TempDir();
    std::string script;
    const int kWalk = 60, kTurn = 72, kEvery = 3, kBlock = 150;  // a full turn at 300 degrees a second
    auto at = [](int f) { return "at frame " + std::to_string(f) + " "; };
    std::vector<std::pair<std::string, std::string>> samples;  // (where, file)
    for (size_t k = 0; k < corners.size(); ++k) {
        const Corner& c = corners[k];
        int f0 = 10 + int(k) * kBlock;
        script += at(f0) + "warp Player @Spots/" + c.spot + " 0 0 0\n";
        for (const char* key = c.keys; *key; ++key) script += at(f0 + 2) + "hold " + *key + "\n";
        for (const char* key = c.keys; *key; ++key) script += at(f0 + 2 + kWalk) + "release " + *key + "\n";
        script += at(f0 + 4 + kWalk) + "stick look 1 0\n";
        script += at(f0 + 4 + kWalk + kTurn) + "stick look 0 0\n";
        std::vector<int> frames = {f0 + 2 + kWalk / 2, f0 + 1 + kWalk};
        for (int f = f0 + 5 + kWalk; f <= f0 + 4 + kWalk + kTurn; f += kEvery) frames.push_back(f);
        for (int f : frames) {
            std::string file = dir + "/" + c.spot + "-" + std::to_string(f) + ".json";
            script += at(f) + "dump " + file + "\n";
            samples.push_back({std::string(c.spot) + " frame " + std::to_string(f), file});
        }
    }
    RunScenario(scene, script, 10 + int(corners.size()) * kBlock);

    std::map<std::string, float> highest;
    for (const auto& [where, file] : samples) {
        json d = ReadJson(file);
        std::string spot = where.substr(0, where.find(' '));
        const json& rig = Rig(d);
        float distance = Distance(d.at("objects").at("MainCamera").at("position"),
                                  d.at("objects").at("Player/RayOrigin").at("position"));
        EXPECT_GE(distance, kMinDistance - 0.002f) << where << ": the camera came into her";
        EXPECT_GE(rig.at("nearestScenery").get<float>(), rig.at("lensRadius").get<float>() - 0.005f)
            << where << ": scenery inside the lens";
        for (const auto& [path, o] : d.at("objects").items()) {
            if (!StartsWith(path, "Player/")) continue;
            for (const auto& [type, comp] : o.at("components").items())
                if (comp.is_object() && comp.contains("fadeAlpha")) {
                    EXPECT_EQ(comp.at("fadeAlpha").get<float>(), 1.f) << where << ": " << path << " faded";
                }
        }
        highest[spot] = std::max(highest[spot], rig.at("riseAngle").get<float>());
    }
    // She did reach the tight places: there the camera had to rise (over a low fence it rises
    // right over it, and may stand further out than the minimum).
    for (const Corner& c : corners) {
        if (c.tight) {
            EXPECT_GT(highest[c.spot], 10.f) << c.spot << ": the camera never had to rise";
        }
    }
}

TEST(Camera, BackedIntoTheHallwaysWallsAndCornersTheCameraRisesOverHer) {
    BackIntoCorners("School", {{"HallCourtWall", "S", true},
                               {"HallClassWall", "W", true},
                               {"HallWestSouth", "SA", true},
                               {"HallWestNorth", "WA", true},
                               {"Cleaning", "W", true},  // the sink at the east end
                               // Upstairs a wall behind her holds the camera at its minimum
                               // or further; there is no ceiling it could rise through.
                               {"Letter", "S", false}});
}

TEST(Camera, BackedIntoTheGardensCornersTheGateAndTheTownDoorTheCameraRisesOverHer) {
    BackIntoCorners("School", {{"GardenNE", "WD", true},
                               {"GardenSE", "SD", true},
                               {"GardenSW", "SA", true},
                               {"GardenNW", "WA", true},
                               {"Gate", "S", true},
                               {"TownDoor", "S", true}});
}

TEST(Camera, BackedIntoTheStreetsWestCornersAndTheSchoolDoorTheCameraRisesOverHer) {
    // The town's rig starts looking down the street (+x): S walks her west.
    BackIntoCorners("City", {{"SchoolDoor", "S", true}, {"WestSouth", "SD", true}, {"WestNorth", "SA", true}});
}

// A look stick far past its range (a script, a recording or a broken gamepad can give one) turns
// the view at full speed and no further; the view keeps its numbers and stays behind her, and
// the stick turns it as before afterwards.
TEST(Camera, ALookStickOutOfAllMeasureTurnsAtFullSpeedAndTheViewStaysBehindHer) {
    std::string dir = TempDir();
    json end = RunScenario("School",
                           "at 0.5 warp Player @Spots/Lawn 0 0 0\n"
                           "at frame 60 stick look 3.4e38 3.4e38\n"
                           "at frame 90 stick look 0 0\n"
                           "at frame 100 dump " + dir + "/wild.json\n"
                           "at frame 110 stick look -3.4e38 -3.4e38\n"
                           "at frame 140 stick look 0 0\n"
                           "at frame 150 dump " + dir + "/back.json\n"
                           "at frame 160 stick look 1 0\n"
                           "at frame 190 stick look 0 0\n",
                           200);
    struct Step {
        const char* file;
        float yaw, height;
    } steps[] = {{"wild", 150, 0}, {"back", 0, 1}};
    for (const Step& st : steps) {
        json d = ReadJson(dir + "/" + st.file + ".json");
        const json& rig = Rig(d);
        ASSERT_TRUE(rig.at("m_XAxis").at("Value").is_number()) << st.file;
        ASSERT_TRUE(rig.at("m_YAxis").at("Value").is_number()) << st.file;
        // Half a second at full speed: 300 degrees a second, the orbit's whole span in two.
        EXPECT_NEAR(rig.at("m_XAxis").at("Value").get<float>(), st.yaw, 0.1f) << st.file;
        EXPECT_NEAR(rig.at("m_YAxis").at("Value").get<float>(), st.height, 1e-4f) << st.file;
        const json& at = d.at("objects").at("MainCamera").at("position");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(at[i].is_number()) << st.file;
        EXPECT_GE(Distance(at, d.at("objects").at("Player/RayOrigin").at("position")), kMinDistance - 0.002f)
            << st.file << ": the camera is in her";
    }
    EXPECT_NEAR(Rig(end).at("m_XAxis").at("Value").get<float>(), 150, 0.1f);
}

// A student at her back is no wall: the camera stays out on its orbit, and she fades instead.
TEST(Camera, AStudentRightBehindHerNeitherPullsTheCameraInNorRaisesIt) {
    // Kana stands still all day by the bench; Sakura a step north of her, the camera south.
    json end = RunScenario("School",
                           "at 0.5 warp Player @Students/Kana 0 0 0.7\n"
                           "at 0.5 face Player @Spots/Hall\n",
                           60 * 2);
    const json& rig = Rig(end);
    EXPECT_GT(rig.at("currentDistance").get<float>(), 4.f);
    EXPECT_EQ(rig.at("riseAngle").get<float>(), 0.f);
    EXPECT_LT(end.at("objects").at("Students/Kana/Looks/Body").at("components").at("SkinnedMeshRenderer").at("fadeAlpha").get<float>(), 1.f);
}

}  // namespace
