// The same run twice gives the same dump, byte for byte: the school's kill road with physics,
// navigation, ragdolls and the seeded random numbers, through the game binary.
#include <gtest/gtest.h>

#include <string>

#include "support/Runner.h"

using namespace kokoro::test;

namespace {

const char* kKillRoad =
    "at 0.3 warp Player @Spots/Knife 0 0 -0.6\n"
    "at 0.4 press E\n"
    "at 1.0 warp Player @Students/Rival1 0 0 -1.5\n"
    "at 1.0 face Player @Students/Rival1\n"
    "at 1.05 press F\n"
    "at 2.6 warp Player @Students/Rival1/Hips 0 0 -0.6\n"
    "at 2.7 press E\n"
    "at 3.0 warp Player @Spots/Burial1 0 0 -1.5\n"
    "at 3.3 press Q\n"
    "at 3.8 warp Player @Spots/Burial1 0 0 1.2\n"
    "at 3.9 hold E\n"
    "at 4.1 release E\n"
    "at 4.3 warp Player @Spots/Burial1 0 0 -1.5\n"
    "at 4.4 press E\n"
    "at 4.8 hold E\n"
    "at 5.0 release E\n";

TEST(Determinism, TheKillRoadTwiceGivesTheSameDumps) {
    std::string runs[2], mids[2];
    for (int i = 0; i < 2; ++i) {
        // Each run has its own data folder: both build the navigation mesh from the scene.
        std::string dir = TempDir();
        WriteText(dir + "/script.txt", std::string(kKillRoad) + "at 3.2 dump " + dir + "/carried.json\n");
        RunResult r = RunGame({"--headless", "--scene", "School", "--script", dir + "/script.txt", "--frames", "360",
                               "--seed", "7", "--data-dir", dir + "/data", "--dump", dir + "/end.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        runs[i] = ReadText(dir + "/end.json");
        mids[i] = ReadText(dir + "/carried.json");
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_NE(runs[0].find("\"isBuryRival\": true"), std::string::npos) << "the road did not reach the burial";
    EXPECT_TRUE(mids[0] == mids[1]) << "the dumps differ while she carries the body";
    EXPECT_TRUE(runs[0] == runs[1]) << "the final dumps differ";
}

}  // namespace
