// The registry's game-wide values: each listed with its default, and one call puts them all back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/data/Registry.h"

using namespace kokoro;

namespace {
// Registering stores the current value of each static listed in Describe as its default, and a
// reset writes those stored values back. The statics belong to the class and outlive the test
// body, so registration has to come before the first change.
struct Counters : Component {
    static inline bool seen = false;
    static inline int count = 3;
    static inline float speed = 1;
    static inline std::string label = "none";
    static void Describe(Schema<Counters>& s) {
        s.Static("seen", &Counters::seen).Static("count", &Counters::count);
        s.Static("speed", &Counters::speed).Static("label", &Counters::label);
    }
};

TEST(RegistryStatics, EachTypeOfStaticComesBackToItsValueAtRegistration) {
    Registry::Instance().Register<Counters>("Counters");
    nlohmann::json defaults = Registry::Instance().DumpStaticDefaults()["Counters"];
    // The text parses 1 as an integer while speed is a float. They still compare equal, because
    // the JSON library compares numbers by value across its number types.
    EXPECT_EQ(defaults, nlohmann::json::parse(R"({"seen": false, "count": 3, "speed": 1, "label": "none"})"));

    Counters::seen = true;
    Counters::count = -7;
    Counters::speed = 0.05f;
    Counters::label = "changed";
    EXPECT_NE(Registry::Instance().DumpStatics()["Counters"], defaults);
    // Registering again keeps the first defaults, not the changed values.
    Registry::Instance().Register<Counters>("Counters");
    Registry::Instance().ResetStatics();
    EXPECT_FALSE(Counters::seen);
    EXPECT_EQ(Counters::count, 3);
    EXPECT_EQ(Counters::speed, 1.f);
    EXPECT_EQ(Counters::label, "none");
    EXPECT_EQ(Registry::Instance().DumpStatics()["Counters"], defaults);
}
}  // namespace
