// Students among many others: how far each looks for the ones to steer round, when she counts as
// in a crowd (and looks only just past her nearest few), and crowds that still pass each other
// through a doorway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavTestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"

namespace kokoro {
namespace {

using navtest::AddBox;
using navtest::Floor;
using navtest::StandsOn;

class NavCrowdTest : public navtest::NavWorldTest {};

TEST_F(NavCrowdTest, AStudentLooksTwelveRadiiAroundAndInACrowdOnlyJustPastHerSecondNearest) {
    // Standing students (radius 0.3) at these distances east of her; what the crowd makes of her.
    struct Case {
        std::vector<float> others;
        int neighbours;
        float reach;
        bool crowded;
    } cases[] = {
        {{}, 0, 3.6f, false},
        {{3.55f}, 1, 3.6f, false},             // just inside twelve radii
        {{3.65f}, 0, 3.6f, false},             // just outside
        {{0.9f}, 1, 3.6f, false},              // one is not a crowd
        {{0.9f, 1.5f}, 2, 1.8f, true},         // two are: she looks 0.3 past the second
        {{0.9f, 1.2f, 1.55f}, 2, 1.5f, true},  // and so no longer sees the third
        {{0.9f, 1.2f, 1.45f}, 3, 1.5f, true},  // unless it is within that
        {{0.7f, 0.8f, 1.15f}, 3, 1.2f, true},  // never less than four radii
        {{0.9f, 3.4f}, 2, 3.6f, true},         // nor more than twelve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.others));
        MakeScene(Floor(20, 20));
        auto& her = AddAgent("Her", {0, 0, 0});
        // Round her, so that they are not each other's nearest in her way.
        const float turns[][2] = {{1, 0}, {0, 1}, {-1, 0}};
        for (size_t i = 0; i < c.others.size(); ++i)
            AddAgent("Other" + std::to_string(i), {turns[i][0] * c.others[i], 0, turns[i][1] * c.others[i]});
        Start();
        Step(3);
        NavCrowding seen = nav().Crowding(her);
        EXPECT_EQ(seen.neighbours, c.neighbours);
        EXPECT_NEAR(seen.reach, c.reach, 1e-4f);
        EXPECT_EQ(seen.crowded, c.crowded);
    }
}

TEST_F(NavCrowdTest, TwoCrowdsSwapSidesThroughADoorway) {
    // A wall across the floor with a doorway two metres wide, as the classrooms have; ten
    // students on each side, each going to a point on the other.
    NavGeometry g = Floor(24, 24);
    AddBox(g, {-6.5f, 1.5f, 0}, {11, 3, 0.25f}, false);
    AddBox(g, {6.5f, 1.5f, 0}, {11, 3, 0.25f}, false);
    MakeScene(g);
    std::vector<NavMeshAgent*> students;
    for (int side : {-1, 1})
        for (int i = 0; i < 10; ++i) {
            Vector3 at(-4.5f + i, 0, side * (3.f + (i % 2)));
            auto& a = AddAgent("S" + std::to_string(students.size()), at, 1.5f);
            a.SetDestination({-4.5f + (9 - i), 0, -side * (3.f + (i % 2))});
            students.push_back(&a);
        }
    Start();
    EXPECT_TRUE(StepUntil(
        [&] {
            for (NavMeshAgent* a : students)
                if (!StandsOn(*a, a->destination)) return false;
            return true;
        },
        60))
        << "nobody stands jammed in the doorway";
}

}  // namespace
}  // namespace kokoro
