// Broken invariants: in the builds that check them (debug, asan) the game stops at once, naming the
// place, the condition and why it must hold; a release build does not even evaluate the condition.
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

namespace {

int evaluated = 0;
bool Counted(bool v) {
    ++evaluated;
    return v;
}

TEST(Assert, ABrokenInvariantStopsTheDebugBuildsAndCostsReleaseNothing) {
    evaluated = 0;
    KOKORO_ASSERT(Counted(true), "holds");
#ifndef NDEBUG
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(KOKORO_ASSERT(Counted(1 + 1 == 3), "sums add up"),
                 "AssertTest.cpp:[0-9]+: invariant broken: Counted\\(1 \\+ 1 == 3\\) \\(sums add up\\)");
#else
    KOKORO_ASSERT(Counted(false), "never evaluated here");
    EXPECT_EQ(evaluated, 0);
#endif
}

}  // namespace
