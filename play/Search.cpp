#include "play/Search.h"

#include "play/Board.h"
#include "play/BoardCells.h"
#include "play/Motifs.h"
#include "play/Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

namespace {

using cRandom = cLevelRandom;

// The cells a change at `cell` touches so that the walls keep their symmetry.
std::vector<int> Orbit(const std::string& symmetry, int cell)
{
    return SymmetricCells(cell, symmetry == "mirror" || symmetry == "both", symmetry == "turn" || symmetry == "both");
}

int CountCode(const std::string& cells, char code)
{
    return static_cast<int>(std::count(cells.begin(), cells.end(), code));
}

bool IsWall(const std::string& cells, int column, int row)
{
    return IsOnBoard(column, row) && cells[CellIndex(column, row)] == kCellWall;
}

int LoneWalls(const std::string& cells)
{
    int lone = 0;
    for (int i = 0; i < kBoardCells; ++i) {
        const int c = i % kBoardColumns, r = i / kBoardColumns;
        if (cells[i] == kCellWall && !IsWall(cells, c - 1, r) && !IsWall(cells, c + 1, r) && !IsWall(cells, c, r - 1) &&
            !IsWall(cells, c, r + 1)) {
            ++lone;
        }
    }
    return lone;
}

// Two walls that meet only at a corner read as noise, not as a shape.
bool HasCornerOnlyWalls(const std::string& cells)
{
    for (int r = 0; r + 1 < kBoardRows; ++r) {
        for (int c = 0; c + 1 < kBoardColumns; ++c) {
            const bool a = IsWall(cells, c, r), b = IsWall(cells, c + 1, r);
            const bool d = IsWall(cells, c, r + 1), e = IsWall(cells, c + 1, r + 1);
            if ((a && e && !b && !d) || (b && d && !a && !e))
                return true;
        }
    }
    return false;
}

bool IsTidy(const std::string& cells, const cSearchOptions& options)
{
    return LoneWalls(cells) <= options.maxLoneWalls && !HasCornerOnlyWalls(cells);
}

void SetWall(std::string& cells, const std::string& symmetry, int column, int row)
{
    if (!IsOnBoard(column, row))
        return;
    for (int i : Orbit(symmetry, CellIndex(column, row))) {
        if (cells[i] == kCellEmpty)
            cells[i] = kCellWall;
    }
}

// A straight run of one to four walls, now and then bent into an L.
void PlaceSegment(std::string& cells, const std::string& symmetry, cRandom& random)
{
    const int length = 1 + random.Below(4);
    const bool across = random.Below(2) == 0;
    int c = random.Below(kBoardColumns), r = random.Below(kBoardRows);
    for (int k = 0; k < length; ++k) {
        SetWall(cells, symmetry, c, r);
        (across ? c : r) += 1;
    }
    if (random.Below(3) == 0) {
        const int bend = 1 + random.Below(3);
        for (int k = 0; k < bend; ++k) {
            (across ? r : c) += 1;
            SetWall(cells, symmetry, c, r);
        }
    }
}

void MovePiece(std::string& cells, char code, cRandom& random)
{
    const int cell = RandomFreeCell(cells, random);
    if (cell < 0)
        return;
    std::replace(cells.begin(), cells.end(), code, kCellEmpty);
    cells[cell] = code;
}

std::vector<int> Flames(const std::string& cells)
{
    std::vector<int> lit;
    for (int i = 0; i < kBoardCells; ++i) {
        if (cells[i] == kCellFlame)
            lit.push_back(i);
    }
    return lit;
}

void MoveOneFlame(std::string& cells, cRandom& random)
{
    const std::vector<int> lit = Flames(cells);
    const int to = RandomFreeCell(cells, random);
    if (!lit.empty() && to >= 0) {
        cells[lit[random.Below(static_cast<int>(lit.size()))]] = kCellEmpty;
        cells[to] = kCellFlame;
    }
}

// A change the motif's way: its walls, its flames (lines for "sweep"), a piece.
void MutateMotif(std::string& cells, const cSearchOptions& options, cRandom& random)
{
    const int kind = random.Below(12);
    if (kind < 4) {
        ChangeMotifWalls(options.motif, cells, random);
    } else if (kind < 8) {
        if (!ChangeMotifFlames(options.motif, cells, random) && options.motif != "sweep")
            MoveOneFlame(cells, random);
    } else if (kind < 9 && options.motif != "sweep") {
        const int to = RandomFreeCell(cells, random);
        if (to >= 0 && CountCode(cells, kCellFlame) < options.maxFlames)
            cells[to] = kCellFlame;
    } else if (kind < 10 && options.motif != "sweep") {
        const std::vector<int> lit = Flames(cells);
        if (static_cast<int>(lit.size()) > options.minFlames)
            cells[lit[random.Below(static_cast<int>(lit.size()))]] = kCellEmpty;
    } else {
        MovePiece(cells, kind % 2 == 0 ? kCellBall : kCellCube, random);
    }
}

void Mutate(std::string& cells, const cSearchOptions& options, cRandom& random)
{
    if (!options.motif.empty()) {
        MutateMotif(cells, options, random);
        return;
    }
    const int kind = random.Below(12);
    if (kind < 4) {
        const int cell = random.Below(kBoardCells);
        if (!ToggleWalls(cells, Orbit(options.symmetry, cell), cell))
            return;
    } else if (kind < 5) {
        PlaceSegment(cells, options.symmetry, random);
    } else if (kind < 8) {
        const std::vector<int> lit = Flames(cells);
        const int to = RandomFreeCell(cells, random);
        if (!lit.empty() && to >= 0) {
            cells[lit[random.Below(static_cast<int>(lit.size()))]] = kCellEmpty;
            cells[to] = kCellFlame;
        }
    } else if (kind < 9) {
        const int to = RandomFreeCell(cells, random);
        if (to >= 0 && CountCode(cells, kCellFlame) < options.maxFlames)
            cells[to] = kCellFlame;
    } else if (kind < 10) {
        const std::vector<int> lit = Flames(cells);
        if (static_cast<int>(lit.size()) > options.minFlames) {
            cells[lit[random.Below(static_cast<int>(lit.size()))]] = kCellEmpty;
        }
    } else {
        MovePiece(cells, kind < 11 ? kCellBall : kCellCube, random);
    }
}

// Scores are whole numbers in 1/65536, so that the climb takes the same steps
// on every machine: nothing rounds differently from one to another.
using tScore = std::int64_t;
constexpr tScore kUnit = 65536;
constexpr tScore kRejected = -kUnit;
constexpr tScore kLn2 = 45426;  // ln 2 in 1/65536: log2 distances to powers of e

// log2 of x (at least 1) in 1/65536, rounded down: the whole part from the
// highest bit set, the fraction bit by bit from squaring what is left.
tScore Log2(std::uint64_t x)
{
    x = std::max<std::uint64_t>(x, 1);
    int whole = 0;
    while (whole < 63 && (x >> (whole + 1)) != 0)
        ++whole;
    // x / 2^whole, in [1, 2), with 30 bits after the point.
    std::uint64_t m = whole >= 30 ? x >> (whole - 30) : x << (30 - whole);
    tScore log = static_cast<tScore>(whole) * kUnit;
    for (tScore bit = kUnit / 2; bit > 0; bit /= 2) {
        m = (m * m) >> 30;
        if (m >= (std::uint64_t{2} << 30)) {
            m >>= 1;
            log += bit;
        }
    }
    return log;
}

bool AimsAtEffort(const cSearchOptions& options)
{
    return options.maxEffort > 0.0;
}

// An effort bound in tenths of a move.
std::uint64_t Tenths(double moves)
{
    return moves > 0.0 ? static_cast<std::uint64_t>(std::llround(std::min(moves, 1e12) * 10.0)) : 0;
}

// log2 of a graded level's effort, at least 1 move.
tScore Log2Effort(const cGrade& grade)
{
    const tScore solves = grade.effortSolves > 0 ? Log2(grade.effortSolves) : 0;
    return std::max<tScore>(0, Log2(grade.effortMoves) - solves);
}

bool EffortInBand(const cGrade& grade, const cSearchOptions& options)
{
    return CompareEffort(grade, Tenths(options.minEffort)) >= 0 && CompareEffort(grade, Tenths(options.maxEffort)) <= 0;
}

// The difficulty figure (or, aiming at an effort, how near the target the
// effort is), less a forfeit for what is still missing; kRejected when the
// level breaks a bound. `target` is the effort aimed at, as its log2.
// The work a grade took, in positions walked and moves simulated (the walk
// costs about twice a simulated move per position: every slide out of it, then
// the walks back over it).
std::uint64_t WorkOf(const cGrade& grade)
{
    return 2 * grade.positions + grade.effortMoves;
}

tScore Score(const std::string& cells, const cSearchOptions& options, tScore target, cGrade& grade, std::uint64_t& work)
{
    const int walls = CountCode(cells, kCellWall), flames = CountCode(cells, kCellFlame);
    if (walls < options.minWalls || walls > options.maxWalls || flames < options.minFlames ||
        flames > options.maxFlames || CountCode(cells, kCellBall) != 1 || CountCode(cells, kCellCube) != 1 ||
        !IsTidy(cells, options) || !FlamesKeepMotif(options.motif, cells)) {
        return kRejected;
    }
    // The solver first: it stops at the first solution, so most bad levels
    // cost little.
    cSolveOptions solve;
    solve.stateLimit = options.stateLimit;
    solve.stop = options.stop;
    const cSolveResult result = SolveLevel(cells, solve);
    work += result.statesSeen;
    if (result.status != eSolveStatus::solved || static_cast<int>(result.moves.size()) > options.maxPar) {
        return kRejected;
    }
    // Only what the score needs: the shapes of the solutions never, the random
    // player only for the difficulty.
    cGradeOptions grading;
    grading.stateLimit = options.stateLimit;
    grading.effort.solves = options.effortSolves;
    grading.randomPlayer = !AimsAtEffort(options);
    grading.solutionShapes = false;
    grading.stop = options.stop;
    grade = GradeLevel(cells, grading);
    work += WorkOf(grade);
    if (!grade.solved || !grade.complete)
        return kRejected;
    if (options.requireCube && !grade.cubeNeeded)
        return kRejected;
    if (options.lesson > 0 && LessonOf(grade) != options.lesson)
        return kRejected;
    // Ten less the distance, in powers of e, from the effort aimed at.
    tScore score = 0;
    if (AimsAtEffort(options)) {
        const tScore distance = Log2Effort(grade) - target;
        score = 10 * kUnit - (distance < 0 ? -distance : distance) * kLn2 / kUnit;
    } else {
        score = static_cast<tScore>(std::llround(std::min(grade.difficulty, 1e6) * kUnit));
    }
    if (options.requireTraps && grade.traps == 0)
        score -= 3 * kUnit;
    if (grade.par < options.minPar)
        score -= 5 * kUnit;
    return score;
}

}  // namespace

std::vector<std::string> SearchSymmetries()
{
    return {"mirror", "turn", "both", "none"};
}

std::vector<cFoundLevel> SearchLevels(const cSearchOptions& options)
{
    std::vector<cFoundLevel> found;
    cRandom random(options.seed);
    std::set<std::string> seen;
    const int attempts = options.attempts > 0 ? options.attempts : 40 * std::max(options.count, 1);
    const auto stopped = [&options] { return options.stop && options.stop->load(std::memory_order_relaxed); };
    const auto report = [&](int attempt, double climb) {
        if (options.progress)
            options.progress(cSearchProgress{attempt, attempts, climb, static_cast<int>(found.size())});
    };
    for (int attempt = 0; attempt < attempts && static_cast<int>(found.size()) < options.count && !stopped();
         ++attempt) {
        report(attempt, 0.0);
        std::string cells(kBoardCells, kCellEmpty);
        if (!options.motif.empty()) {
            cells = MotifLayout(options.motif, random);
        } else {
            const int segments = 3 + random.Below(5);
            for (int placed = 0, tries = 0; placed < segments && tries < 200; ++tries) {
                std::string trial = cells;
                PlaceSegment(trial, options.symmetry, random);
                if (IsTidy(trial, options)) {
                    cells = trial;
                    ++placed;
                }
            }
        }
        if (options.motif != "sweep") {
            const int flames = options.minFlames + random.Below(options.maxFlames - options.minFlames + 1);
            for (int f = 0; f < flames; ++f) {
                const int cell = RandomFreeCell(cells, random);
                if (cell >= 0)
                    cells[cell] = kCellFlame;
            }
        }
        MovePiece(cells, kCellBall, random);
        MovePiece(cells, kCellCube, random);
        // The effort aimed at, evenly spread between the bounds on a log scale.
        tScore target = 0;
        if (AimsAtEffort(options)) {
            const tScore low = std::max<tScore>(0, Log2(Tenths(options.minEffort)) - Log2(10));
            const tScore high = std::max(low, Log2(Tenths(options.maxEffort)) - Log2(10));
            target = low + (high - low) * random.Below(1001) / 1000;
        }

        // Find a level within the bounds, then climb, as far as the work allowed.
        std::uint64_t work = 0;
        const auto spent = [&] { return options.workBudget > 0 && work >= options.workBudget; };
        cGrade grade;
        tScore score = Score(cells, options, target, grade, work);
        for (int k = 0; k < options.fixTries && score < 0 && !stopped() && !spent(); ++k) {
            std::string trial = cells;
            Mutate(trial, options, random);
            cGrade trialGrade;
            const tScore trialScore = Score(trial, options, target, trialGrade, work);
            if (trialScore >= 0) {
                cells = trial;
                score = trialScore;
                grade = trialGrade;
            } else if (k % 20 == 19) {
                Mutate(cells, options, random);
            }
        }
        if (score < 0 || stopped())
            continue;
        // The grade's own effort model (not the search's shorter one) decides.
        cGradeOptions grading;
        grading.stateLimit = options.stateLimit;
        grading.randomPlayer = options.gradeDifficulty;
        grading.solutionShapes = false;
        grading.stop = options.stop;
        bool graded = false;  // grade is the full one of cells
        std::string checked;  // the last level graded in full on the way
        for (int step = 0; step < options.steps && !stopped() && !spent(); ++step) {
            report(attempt, static_cast<double>(step) / static_cast<double>(options.steps));
            if (options.firstInBand && AimsAtEffort(options) && EffortInBand(grade, options) &&
                grade.par >= options.minPar && !(options.requireTraps && grade.traps == 0) && cells != checked) {
                checked = cells;
                const cGrade full = GradeLevel(cells, grading);
                work += WorkOf(full);
                if (EffortInBand(full, options)) {
                    grade = full;
                    graded = true;
                    break;
                }
            }
            std::string trial = cells;
            Mutate(trial, options, random);
            if (random.Below(3) == 0)
                Mutate(trial, options, random);
            cGrade trialGrade;
            const tScore trialScore = Score(trial, options, target, trialGrade, work);
            if (trialScore >= score) {
                cells = trial;
                score = trialScore;
                grade = trialGrade;
            }
        }
        if (stopped())
            continue;
        const bool bounded = grade.par >= options.minPar && !(options.requireTraps && grade.traps == 0);
        if (!bounded && !options.keepNearest)
            continue;
        if (!graded) {
            grade = GradeLevel(cells, grading);
            work += WorkOf(grade);
        }
        if (stopped())
            break;
        const bool inBand = bounded && (!AimsAtEffort(options) || EffortInBand(grade, options));
        if (!inBand && !options.keepNearest)
            continue;
        if (seen.insert(cells).second)
            found.push_back(cFoundLevel{cells, grade, inBand, work});
    }
    return found;
}

std::int64_t EffortDistance(const cGrade& grade, double minEffort, double maxEffort)
{
    const tScore effort = Log2Effort(grade);
    const tScore low = std::max<tScore>(0, Log2(Tenths(minEffort)) - Log2(10));
    const tScore high = std::max(low, Log2(Tenths(maxEffort)) - Log2(10));
    if (CompareEffort(grade, Tenths(minEffort)) < 0)
        return std::max<tScore>(1, low - effort);
    if (CompareEffort(grade, Tenths(maxEffort)) > 0)
        return std::max<tScore>(1, effort - high);
    return 0;
}

bool TakeSearchOption(const std::string& name, const std::string& value, cSearchOptions& options, std::string& error)
{
    if (name == "--motif") {
        const std::vector<std::string> known = SearchMotifs();
        if (std::find(known.begin(), known.end(), value) == known.end()) {
            error = "unknown motif " + value + " (islands, sweep, rooms, corridors, maze, field)";
        } else {
            options.motif = value;
        }
        return true;
    }
    if (name == "--effort") {
        double low = 0.0, high = 0.0;
        char rest = 0;
        if (std::sscanf(value.c_str(), "%lf-%lf%c", &low, &high, &rest) != 2 || !(low >= 1.0) || !(high >= low) ||
            high > 1e9) {
            error = "--effort needs MIN-MAX, from 1 on";
        } else {
            options.minEffort = low;
            options.maxEffort = high;
        }
        return true;
    }
    return false;
}
