// The level search's choices where the level of the day leans on them: the
// distance from an effort band, the nearest level kept when the band is out of
// reach, a bound on the work, and a search cut short.

#include "play/Search.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

cGrade EffortOf(std::uint64_t moves, std::uint64_t solves)
{
    cGrade g;
    g.effortMoves = moves;
    g.effortSolves = solves;
    return g;
}

TEST(Search, DistanceFromABandGrowsWithTheRatioToItsNearerEnd)
{
    EXPECT_EQ(EffortDistance(EffortOf(1000, 10), 100, 200), 0) << "100 moves: the lower end";
    EXPECT_EQ(EffortDistance(EffortOf(2000, 10), 100, 200), 0) << "200 moves: the upper end";
    EXPECT_EQ(EffortDistance(EffortOf(1500, 10), 100, 200), 0);
    // log2 in 1/65536: 50 moves is one doubling below, 800 two above.
    EXPECT_NEAR(EffortDistance(EffortOf(500, 10), 100, 200), 65536, 8);
    EXPECT_NEAR(EffortDistance(EffortOf(8000, 10), 100, 200), 2 * 65536, 8);
    EXPECT_GT(EffortDistance(EffortOf(999, 10), 100, 200), 0) << "a tenth below is outside";
    EXPECT_GT(EffortDistance(EffortOf(2001, 10), 100, 200), 0);
    EXPECT_LT(EffortDistance(EffortOf(2100, 10), 100, 200), EffortDistance(EffortOf(2300, 10), 100, 200));
    EXPECT_LT(EffortDistance(EffortOf(900, 10), 100, 200), EffortDistance(EffortOf(700, 10), 100, 200));
}

// Lanes of flames on small boards (a few thousand positions), quick to find.
cSearchOptions Small(std::uint32_t seed, double minEffort, double maxEffort)
{
    cSearchOptions options;
    options.seed = seed;
    options.count = 1;
    options.attempts = 1;
    options.motif = "sweep";
    options.minPar = 3;
    options.maxPar = 24;
    options.minFlames = 3;
    options.maxFlames = 12;
    options.minWalls = 0;
    options.maxWalls = 192;
    options.requireTraps = false;
    options.fixTries = 20;
    options.steps = 30;
    options.stateLimit = 8000;
    options.effortSolves = 10;
    options.gradeDifficulty = false;
    options.minEffort = minEffort;
    options.maxEffort = maxEffort;
    return options;
}

TEST(Search, OutOfTheBandTheNearestIsKeptOnlyWhenAsked)
{
    // Below any level of three moves or more: an attempt solves it in its
    // par at best.
    cSearchOptions options = Small(2, 1, 2);
    EXPECT_TRUE(SearchLevels(options).empty());

    options.keepNearest = true;
    options.firstInBand = true;
    const std::vector<cFoundLevel> found = SearchLevels(options);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].inBand);
    EXPECT_GT(EffortDistance(found[0].grade, options.minEffort, options.maxEffort), 0);
    EXPECT_GT(found[0].work, 0u);
    EXPECT_EQ(SearchLevels(options)[0].cells, found[0].cells) << "the same seed, the same level";
}

TEST(Search, AWorkBudgetEndsTheClimbAndAStopEndsTheSearch)
{
    cSearchOptions options = Small(2, 3000, 6000);
    options.keepNearest = true;
    const std::vector<cFoundLevel> free = SearchLevels(options);
    ASSERT_EQ(free.size(), 1u);
    // Halved, the attempt ends its climb sooner, on a level it met on the way.
    options.workBudget = free[0].work / 2;
    const std::vector<cFoundLevel> bounded = SearchLevels(options);
    ASSERT_EQ(bounded.size(), 1u);
    EXPECT_LT(bounded[0].work, free[0].work);
    EXPECT_NE(bounded[0].cells, free[0].cells);
    // Spent at once, an attempt ends before it has a level.
    options.workBudget = 1;
    EXPECT_TRUE(SearchLevels(options).empty());

    options.workBudget = 0;
    std::atomic<bool> stop{true};
    options.stop = &stop;
    EXPECT_TRUE(SearchLevels(options).empty());
}

}  // namespace
