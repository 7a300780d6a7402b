// Out of the world and back, end to end: put beyond the school's north wall, where there is no
// ground, Sakura (and the bicycle) fall, are brought back where they last stood, and she walks on.
#include <gtest/gtest.h>

#include "Dump.h"
#include "support/Runner.h"

using namespace kokoro::test;
using nlohmann::json;

namespace {

TEST(Fall, BeyondTheNorthWallSheAndTheBicycleAreBroughtBackWhereTheyLastStood) {
    std::string dir = TempDir();
    json end = RunScenario("School",
                           "at 0.5 warp Player @Spots/Lawn 0 0 0\n"
                           "at 1.0 warp Player -10 0 13\n"
                           "at 1.0 warp Courtyard/Bicycle -12 0 13\n"
                           "at 3.0 dump " + dir + "/back.json\n"
                           "at 3.1 hold S\n"
                           "at 3.6 release S\n",
                           60 * 4);
    json back = ReadJson(dir + "/back.json");
    EXPECT_LT(Distance(Obj(back, "Player").at("position"), Obj(back, "Spots/Lawn").at("position")), 0.05f);
    EXPECT_LT(Distance(Obj(back, "Courtyard/Bicycle").at("position"), Obj(back, "Spots/Bicycle").at("position")),
              0.05f);
    EXPECT_TRUE(Logged(back, "warn: Player fell out of the world and is put back where it last stood"));
    EXPECT_TRUE(Logged(back, "warn: Bicycle fell out of the world and is put back where it last stood"));
    // She walks on from there.
    const json& p = Obj(end, "Player").at("position");
    EXPECT_LT(p[2].get<float>(), Obj(back, "Player").at("position")[2].get<float>() - 0.3f);
    EXPECT_NEAR(p[1].get<float>(), 0.f, 0.05f);
}

}  // namespace
