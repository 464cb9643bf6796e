// The grade of a level (positions, traps, the cube, the random player) on tiny
// boards worked out by hand, and the rules the shipped sets are held to.

#include "tools/levels/Grade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Rows given, the rest of the board walls; the cube shut away in the far corner
// unless the rows place it.
std::string WalledRecord(const std::vector<std::string>& rows)
{
    std::string record;
    for (std::size_t r = 0; r < 12; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(16, 'W');
        record += row;
    }
    if (record.find('C') == std::string::npos)
        record[191] = 'C';
    return record;
}

TEST(Grade, FiguresOfSmallLevels)
{
    struct {
        const char* what;
        std::vector<std::string> rows;
        int par;
        std::uint64_t positions, traps;
        int firstMoves, safeFirstMoves;
        bool cubeNeeded, cubeStopNeeded;
        int lesson;
        double randomSolve;
    } cases[] = {
        // Down solves it; left or right and the ball only ever stops at the
        // corridor's two ends again.
        {"a trap on each side", {"VVBVVV", "WWV", "WWF"}, 1, 4, 2, 3, 1, false, false, 1, 1.0 / 3.0},
        // The ball stops against the cube, then turns down over the flame.
        {"the cube as a stop", {"BVVCVV", "WWV", "WWF"}, 2, 0, 0, 0, 0, false, true, 3, -1},
        // The cube climbs to the top row first.
        {"the cube moves first", {"BVVVVV", "WWVV", "WWFV", "WWWC"}, 3, 0, 0, 0, 0, true, true, 4, -1},
        {"two flames in a row", {"BVFFVV"}, 1, 2, 0, 1, 1, false, false, 2, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cGrade g = GradeLevel(WalledRecord(c.rows));
        ASSERT_TRUE(g.solved);
        ASSERT_TRUE(g.complete);
        EXPECT_EQ(g.par, c.par);
        EXPECT_EQ(static_cast<int>(g.solution.size()), c.par);
        EXPECT_EQ(g.cubeNeeded, c.cubeNeeded);
        EXPECT_EQ(g.cubeStopNeeded, c.cubeStopNeeded);
        EXPECT_EQ(LessonOf(g), c.lesson);
        if (c.positions > 0) {
            EXPECT_EQ(g.positions, c.positions);
            EXPECT_EQ(g.traps, c.traps);
            EXPECT_DOUBLE_EQ(g.trapShare, static_cast<double>(c.traps) / static_cast<double>(c.positions));
            EXPECT_EQ(g.firstMoves, c.firstMoves);
            EXPECT_EQ(g.safeFirstMoves, c.safeFirstMoves);
        }
        if (c.randomSolve >= 0) {
            EXPECT_NEAR(g.randomSolve, c.randomSolve, 1e-12);
            EXPECT_NEAR(g.difficulty, -std::log2(c.randomSolve), 1e-9);
        }
        EXPECT_GE(g.difficulty, 0.0);
    }
}

TEST(Grade, TheCubeAsAStopLeavesTrapsWhenItMovesAway)
{
    // Moving the cube to the corridor's end first loses the stop for good.
    const cGrade g = GradeLevel(WalledRecord({"BVVCVV", "WWV", "WWF"}));
    EXPECT_GT(g.traps, 0u);
    EXPECT_LT(g.safeFirstMoves, g.firstMoves);
    EXPECT_GT(g.difficulty, 0.0);
}

TEST(Grade, UnsolvableAndOversizedLevels)
{
    EXPECT_FALSE(GradeLevel(WalledRecord({"BVV", "WWW", "WFW"})).solved);
    EXPECT_FALSE(GradeLevel(std::string(192, 'V')).solved) << "no ball";

    // An open board with flames in every corner: more positions than allowed.
    std::string open(192, 'V');
    open[0] = open[15] = open[176] = open[191] = open[40] = open[90] = 'F';
    open[100] = 'B';
    open[101] = 'C';
    cGradeOptions small;
    small.stateLimit = 50;
    const cGrade g = GradeLevel(open, small);
    EXPECT_TRUE(g.solved);
    EXPECT_FALSE(g.complete);
    EXPECT_EQ(g.positions, 50u);
}

std::vector<cSolverMove> Moves(const std::string& names)
{
    std::vector<cSolverMove> moves;
    for (std::size_t i = 0; i + 1 < names.size(); i += 3) {
        cSolverMove m;
        m.ball = names[i] == 'B';
        const char d = names[i + 1];
        m.dx = static_cast<std::int8_t>(d == 'L' ? -1 : d == 'R' ? 1 : 0);
        m.dy = static_cast<std::int8_t>(d == 'U' ? -1 : d == 'D' ? 1 : 0);
        moves.push_back(m);
    }
    return moves;
}

TEST(Grade, SolutionShapesIgnoreTurnsAndMirrors)
{
    const std::string turn = SolutionShape(Moves("BR BD"));
    EXPECT_EQ(SolutionShape(Moves("BL BU")), turn);
    EXPECT_EQ(SolutionShape(Moves("BU BR")), turn);
    EXPECT_EQ(SolutionShape(Moves("BD BL")), turn);
    EXPECT_NE(SolutionShape(Moves("BR BL")), turn);
    EXPECT_NE(SolutionShape(Moves("CR BD")), turn);
    EXPECT_NE(SolutionShape(Moves("BR BD BL")), turn);
    EXPECT_EQ(SolutionShape(Moves("CU BR BD")), SolutionShape(Moves("CD BL BU")));
}

// Five sets of twenty levels that keep every rule; each case breaks one.
std::vector<cGradedSet> GoodSets()
{
    std::vector<cGradedSet> sets(5);
    const char* letters = "LRUD";
    for (std::size_t s = 0; s < sets.size(); ++s) {
        sets[s].name = "Set" + std::to_string(s);
        for (int i = 0; i < 20; ++i) {
            cGrade g;
            g.solved = g.complete = true;
            g.par = 4 + i / 2;
            // A different shape each: a run of ball moves, then cube moves.
            std::string names = "BL BU";
            for (int k = 0; k <= static_cast<int>(s) * 20 + i; ++k)
                names += std::string(" C") + letters[k % 4];
            g.solution = Moves(names);
            g.positions = 100;
            g.traps = s == 0 ? 0 : 10;
            g.difficulty = 1.0 + i;
            g.flames = 3;
            g.cubeNeeded = s == 4 || (s == 0 && i >= 15);
            g.cubeStopNeeded = g.cubeNeeded || (s == 0 && i >= 10);
            if (s == 0 && i < 5)
                g.flames = 1;
            sets[s].grades.push_back(g);
            sets[s].records.push_back(std::string(192, 'V'));
        }
    }
    return sets;
}

TEST(Grade, SetRulesHoldOrSayWhichOneBreaks)
{
    EXPECT_EQ(CheckSetRules(GoodSets()), std::vector<std::string>{});

    struct {
        const char* broken;
        void (*change)(std::vector<cGradedSet>&);
    } cases[] = {
        {"Set2 7: easier than the level before it", [](auto& sets) { sets[2].grades[7].difficulty = 0.5; }},
        {"Set1: fewer than half of its levels have traps",
         [](auto& sets) {
             for (int i = 0; i < 11; ++i)
                 sets[1].grades[i].traps = 0;
         }},
        {"no set where every level needs both pieces", [](auto& sets) { sets[4].grades[3].cubeNeeded = false; }},
        {"Set3 5: par 25 but not the hardest of its set", [](auto& sets) { sets[3].grades[5].par = 25; }},
        {"Set3 9: the same solution shape as Set1 2",
         [](auto& sets) {
             sets[3].grades[9].solution = sets[1].grades[2].solution;
             for (cSolverMove& m : sets[3].grades[9].solution)
                 m.dx = static_cast<std::int8_t>(-m.dx);
         }},
        {"Set0 12: teaches an earlier idea after a later one",
         [](auto& sets) { sets[0].grades[12].cubeStopNeeded = false; }},
        {"Set0: lesson 1 is not taught",
         [](auto& sets) {
             for (auto& g : sets[0].grades)
                 g.flames = 2;
         }},
        {"Set2 0: walled in by a ring of walls on the board's edge",
         [](auto& sets) {
             std::string& r = sets[2].records[0];
             for (int i = 0; i < 192; ++i)
                 if (i < 16 || i >= 176 || i % 16 == 0 || i % 16 == 15)
                     r[i] = 'W';
         }},
        {"Set1 4: too many positions to grade", [](auto& sets) { sets[1].grades[4].complete = false; }},
        {"Set1 4: no solution", [](auto& sets) { sets[1].grades[4].solved = false; }},
        {"fewer than 5 sets", [](auto& sets) { sets.erase(sets.begin() + 1); }},
        {"fewer than 100 levels",
         [](auto& sets) {
             sets[2].grades.pop_back();
             sets[2].records.pop_back();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        std::vector<cGradedSet> sets = GoodSets();
        c.change(sets);
        const std::vector<std::string> problems = CheckSetRules(sets);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.broken), problems.end())
            << (problems.empty() ? "none" : problems[0]);
    }

    // A long level is allowed as the hardest of its set.
    std::vector<cGradedSet> sets = GoodSets();
    sets[3].grades[19].par = 30;
    EXPECT_EQ(CheckSetRules(sets), std::vector<std::string>{});
}

}  // namespace
