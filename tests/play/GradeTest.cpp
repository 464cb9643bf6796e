// The grade of a level (positions, traps, the cube, the random player) on tiny
// boards worked out by hand, and the rules the shipped sets are held to.

#include "play/Grade.h"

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

// The simulated player of the effort figure on boards small enough to reason
// about: one move, a tempting trap, and a budget too small.
TEST(Grade, EffortOfSmallLevels)
{
    // The only move there is puts the flame out.
    const cGrade one = GradeLevel(WalledRecord({"BVF"}));
    ASSERT_TRUE(one.complete);
    EXPECT_DOUBLE_EQ(one.effort, 1.0);

    // Down solves it; left or right is a trap the game warns of, undone at the
    // cost of one more move. Down puts a flame out and is far likelier.
    const std::string traps = WalledRecord({"VVBVVV", "WWV", "WWF"});
    const cGrade g = GradeLevel(traps);
    EXPECT_GT(g.effort, 1.0);
    EXPECT_LT(g.effort, 2.0);
    EXPECT_FALSE(g.effortBound);
    EXPECT_EQ(GradeLevel(traps).effort, g.effort) << "the same seed, the same figure";

    // A flame behind a wall the ball has to go round costs more moves.
    const std::string around = WalledRecord({"BVVVVV", "WWWWWV", "FVVVVV"});
    const cGrade far = GradeLevel(around);
    ASSERT_EQ(far.par, 3);
    EXPECT_GT(far.effort, g.effort);

    // With too small a budget no attempt solves it: the figure is a bound.
    cGradeOptions poor;
    poor.effort.moveBudget = 3;
    EXPECT_TRUE(GradeLevel(around, poor).effortBound);
}

// The effort as the whole numbers it is made of, compared without rounding;
// and a grade that leaves out the random player and the shapes keeps the rest.
TEST(Grade, EffortInWholeNumbersAndTheDearPartsLeftOut)
{
    const std::string around = WalledRecord({"BVVVVV", "WWWWWV", "FVVVVV"});
    const cGrade full = GradeLevel(around);
    ASSERT_GT(full.effortSolves, 0u);
    EXPECT_EQ(full.effort, static_cast<double>(full.effortMoves) / static_cast<double>(full.effortSolves));
    EXPECT_EQ(full.effortSolves, 200u) << "the grade's own model plays 200 solved attempts";

    cGrade g;
    g.effortMoves = 1234;
    g.effortSolves = 10;  // 123.4 moves
    const struct {
        std::uint64_t tenths;
        int compared;
    } cases[] = {{1233, 1}, {1234, 0}, {1235, -1}, {0, 1}, {~std::uint64_t{0}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CompareEffort(g, c.tenths), c.compared) << c.tenths;
    g.effortMoves = 1;
    g.effortSolves = 3;  // a third of a move: more than 3 tenths, less than 4
    EXPECT_EQ(CompareEffort(g, 3), 1);
    EXPECT_EQ(CompareEffort(g, 4), -1);
    g.effortSolves = 0;  // no attempt solved it: 1 move at least
    EXPECT_EQ(CompareEffort(g, 10), 0);

    cGradeOptions lean;
    lean.randomPlayer = false;
    lean.solutionShapes = false;
    const cGrade part = GradeLevel(around, lean);
    EXPECT_EQ(part.par, full.par);
    EXPECT_EQ(part.positions, full.positions);
    EXPECT_EQ(part.traps, full.traps);
    EXPECT_EQ(part.effortMoves, full.effortMoves);
    EXPECT_EQ(part.difficulty, 0.0);
    EXPECT_EQ(part.randomSolve, 0.0);
    EXPECT_EQ(part.optimalSolutions, 0u);
    EXPECT_EQ(part.shapes, std::vector<std::string>{SolutionShape(part.solution)});
}

// Every optimal solution counts, not only the first found: here two, of two
// shapes.
TEST(Grade, ShapesOfEveryOptimalSolution)
{
    const cGrade g = GradeLevel(WalledRecord({"VVVWW", "VVBFW", "FVVVV"}));
    ASSERT_TRUE(g.complete);
    EXPECT_EQ(g.par, 3);
    EXPECT_EQ(g.optimalSolutions, 2u);
    EXPECT_EQ(g.shapes, (std::vector<std::string>{"BD BL BU", "BD BU BL"}));
    EXPECT_NE(std::find(g.shapes.begin(), g.shapes.end(), SolutionShape(g.solution)), g.shapes.end());

    // An open board has more optimal solutions than are listed.
    std::string open(192, 'V');
    open[0] = open[15] = open[176] = open[191] = 'F';
    open[100] = 'B';
    open[101] = 'C';
    cGradeOptions few;
    few.solutionLimit = 3;
    const cGrade many = GradeLevel(open, few);
    ASSERT_TRUE(many.complete);
    EXPECT_TRUE(many.tooManySolutions);
    EXPECT_GT(many.optimalSolutions, 3u);
    EXPECT_TRUE(many.shapes.empty());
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

// Seven sets of twenty levels that keep every rule; each case breaks one. Their
// names list in this order only without accents ("Éa" before "Eb", both before
// "Expert"), so the rules must take them in the game's order, not by bytes.
const char* const kSetNames[] = {"Apprentissage", "Éa", "Eb", "Ec", "Ed", "Ee", "Expert"};

// A board of its own for level `number`: an L of walls in the top left corner
// (no left-right symmetry, and no other board mirrored or turned has it there)
// and the number in walls along row 6.
std::string NumberedRecord(int number)
{
    std::string record(192, 'V');
    record[0] = record[1] = record[16] = 'W';
    for (int bit = 0; bit < 8; ++bit)
        if (number >> bit & 1)
            record[6 * 16 + 2 + bit] = 'W';
    return record;
}

std::string Mirrored(const std::string& record)
{
    std::string out = record;
    for (int i = 0; i < 192; ++i)
        out[i / 16 * 16 + 15 - i % 16] = record[i];
    return out;
}

std::vector<cGradedSet> GoodSets()
{
    std::vector<cGradedSet> sets(7);
    const char* letters = "LRUD";
    for (std::size_t s = 0; s < sets.size(); ++s) {
        sets[s].name = kSetNames[s];
        for (int i = 0; i < 20; ++i) {
            cGrade g;
            g.solved = g.complete = true;
            g.par = 4 + i / 2;
            // A different shape each: a run of ball moves, then cube moves.
            std::string names = "BL BU";
            for (int k = 0; k <= static_cast<int>(s) * 20 + i; ++k)
                names += std::string(" C") + letters[k % 4];
            g.solution = Moves(names);
            g.shapes = {SolutionShape(g.solution)};
            g.optimalSolutions = 1;
            g.positions = 100;
            g.traps = s == 0 ? 0 : 10;
            g.difficulty = 1.0 + i;
            // Each set four times the one before, and twice as hard at its end
            // as at its start.
            g.effort = 10.0 * std::pow(4.0, static_cast<double>(s)) * (1.0 + i / 19.0);
            g.flames = 3;
            g.cubeNeeded = s == 6 || (s == 0 && i >= 15);
            g.cubeStopNeeded = g.cubeNeeded || (s == 0 && i >= 10);
            if (s == 0 && i < 5)
                g.flames = 1;
            sets[s].grades.push_back(g);
            sets[s].records.push_back(NumberedRecord(static_cast<int>(s) * 20 + i));
        }
    }
    return sets;
}

bool HasProblemStarting(const std::vector<std::string>& problems, const std::string& start)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.compare(0, start.size(), start) == 0; });
}

TEST(Grade, SetRulesHoldOrSayWhichOneBreaks)
{
    EXPECT_EQ(CheckSetRules(GoodSets()), std::vector<std::string>{});
    std::vector<cGradedSet> shuffled = GoodSets();
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(CheckSetRules(shuffled), std::vector<std::string>{}) << "taken in the game's order, as given or not";

    struct {
        const char* broken;  // the start of the message
        void (*change)(std::vector<cGradedSet>&);
    } cases[] = {
        {"Ec 7: easier than the level before it", [](auto& sets) { sets[3].grades[7].effort = 700.0; }},
        {"Eb: fewer than half of its levels have traps",
         [](auto& sets) {
             for (int i = 0; i < 11; ++i)
                 sets[2].grades[i].traps = 0;
         }},
        {"no set where every level needs both pieces", [](auto& sets) { sets[6].grades[3].cubeNeeded = false; }},
        {"Ed 5: par 25 but not the hardest of its set", [](auto& sets) { sets[4].grades[5].par = 25; }},
        {"Ed 9: the same solution shape as Éa 2",
         [](auto& sets) {
             // A second optimal solution of Ed 9 is Éa 2's, mirrored.
             std::vector<cSolverMove> moves = sets[1].grades[2].solution;
             for (cSolverMove& m : moves)
                 m.dx = static_cast<std::int8_t>(-m.dx);
             sets[4].grades[9].shapes.push_back(SolutionShape(moves));
         }},
        {"Eb 4: too many optimal solutions to compare their shapes",
         [](auto& sets) { sets[2].grades[4].tooManySolutions = true; }},
        {"Apprentissage 12: teaches an earlier idea after a later one",
         [](auto& sets) { sets[0].grades[12].cubeStopNeeded = false; }},
        {"Apprentissage: lesson 1 is not taught",
         [](auto& sets) {
             for (auto& g : sets[0].grades)
                 g.flames = 2;
         }},
        {"Eb 0: walled in by a ring of walls on the board's edge",
         [](auto& sets) {
             std::string& r = sets[2].records[0];
             for (int i = 0; i < 192; ++i)
                 if (i < 16 || i >= 176 || i % 16 == 0 || i % 16 == 15)
                     r[i] = 'W';
         }},
        {"Eb 4: too many positions to grade", [](auto& sets) { sets[2].grades[4].complete = false; }},
        {"Eb 4: no solution", [](auto& sets) { sets[2].grades[4].solved = false; }},
        {"Eb 4: no simulated attempt solved it", [](auto& sets) { sets[2].grades[4].effortBound = true; }},
        // The bands: every level of Ec as hard as Eb's third quartile, so none
        // below Eb's median but its median not above that quartile.
        {"Ec: its median effort 280.0 is not above Eb's third quartile 280.0",
         [](auto& sets) {
             for (auto& g : sets[3].grades)
                 g.effort = 280.0;
         }},
        {"Ee 0: easier than Ed's median effort", [](auto& sets) { sets[5].grades[0].effort = 3000.0; }},
        {"Ee 3: mirrors or turns Ec 6", [](auto& sets) { sets[5].records[3] = Mirrored(sets[3].records[6]); }},
        {"Ee 3: the same board as Ec 6", [](auto& sets) { sets[5].records[3] = sets[3].records[6]; }},
        {"fewer than half of the layouts without left-right symmetry (69 of 140)",
         [](auto& sets) {
             // 71 boards symmetric (and still apart): the number both ways along row 6.
             for (int n = 0; n < 71; ++n) {
                 std::string record(192, 'V');
                 for (int bit = 0; bit < 7; ++bit)
                     if (n >> bit & 1)
                         record[6 * 16 + bit] = record[6 * 16 + 15 - bit] = 'W';
                 record[5 * 16] = record[5 * 16 + 15] = 'W';
                 sets[n / 20].records[n % 20] = record;
             }
         }},
        {"fewer than 7 sets", [](auto& sets) { sets.erase(sets.begin() + 6); }},
        {"fewer than 140 levels",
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
        EXPECT_TRUE(HasProblemStarting(problems, c.broken)) << (problems.empty() ? "none" : problems[0]);
    }

    // A long level is allowed as the hardest of its set.
    std::vector<cGradedSet> sets = GoodSets();
    sets[3].grades[19].par = 30;
    EXPECT_EQ(CheckSetRules(sets), std::vector<std::string>{});
}

TEST(Grade, SetSummariesGiveTheBandAndTheSymmetryShare)
{
    std::vector<cGradedSet> sets = GoodSets();
    sets[1].records[0] = std::string(192, 'V');  // symmetric
    const std::vector<std::string> lines = SetSummaries(sets);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].rfind("Éa: 20 levels; effort 40.0 to 80.0, quartiles 50.0 60.0 70.0;", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("; 19 of 20 layouts without left-right symmetry"), std::string::npos) << lines[1];
    EXPECT_TRUE(HasMirrorSymmetry(std::string(192, 'V')));
    EXPECT_FALSE(HasMirrorSymmetry(NumberedRecord(5)));
    EXPECT_TRUE(HasMirrorSymmetry(Mirrored(std::string(192, 'V'))));
}

}  // namespace
