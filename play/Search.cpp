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

constexpr double kRejected = -1.0;

bool AimsAtEffort(const cSearchOptions& options)
{
    return options.maxEffort > 0.0;
}

// The difficulty figure (or, aiming at an effort, how near the target the
// effort is), less a forfeit for what is still missing; kRejected when the
// level breaks a bound.
double Score(const std::string& cells, const cSearchOptions& options, double target, cGrade& grade)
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
    if (result.status != eSolveStatus::solved || static_cast<int>(result.moves.size()) > options.maxPar) {
        return kRejected;
    }
    cGradeOptions grading;
    grading.stateLimit = options.stateLimit;
    grading.effort.solves = options.effortSolves;
    grading.stop = options.stop;
    grade = GradeLevel(cells, grading);
    if (!grade.solved || !grade.complete)
        return kRejected;
    if (options.requireCube && !grade.cubeNeeded)
        return kRejected;
    if (options.lesson > 0 && LessonOf(grade) != options.lesson)
        return kRejected;
    // Ten less the distance, in powers of e, from the effort aimed at.
    double score =
        AimsAtEffort(options) ? 10.0 - std::fabs(std::log(std::max(grade.effort, 1.0) / target)) : grade.difficulty;
    if (options.requireTraps && grade.traps == 0)
        score -= 3.0;
    if (grade.par < options.minPar)
        score -= 5.0;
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
    const auto stopped = [&]() { return options.stop != nullptr && options.stop->load(std::memory_order_relaxed); };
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
        double target = 0.0;
        if (AimsAtEffort(options)) {
            const double low = std::max(1.0, options.minEffort), high = std::max(low, options.maxEffort);
            target = low * std::pow(high / low, random.Below(1001) / 1000.0);
        }

        // Find a level within the bounds, then climb.
        cGrade grade;
        double score = Score(cells, options, target, grade);
        for (int k = 0; k < 200 && score < 0.0 && !stopped(); ++k) {
            std::string trial = cells;
            Mutate(trial, options, random);
            cGrade trialGrade;
            const double trialScore = Score(trial, options, target, trialGrade);
            if (trialScore >= 0.0) {
                cells = trial;
                score = trialScore;
                grade = trialGrade;
            } else if (k % 20 == 19) {
                Mutate(cells, options, random);
            }
        }
        if (score < 0.0 || stopped())
            continue;
        for (int step = 0; step < options.steps && !stopped(); ++step) {
            report(attempt, static_cast<double>(step) / static_cast<double>(options.steps));
            std::string trial = cells;
            Mutate(trial, options, random);
            if (random.Below(3) == 0)
                Mutate(trial, options, random);
            cGrade trialGrade;
            const double trialScore = Score(trial, options, target, trialGrade);
            if (trialScore >= score) {
                cells = trial;
                score = trialScore;
                grade = trialGrade;
            }
        }
        if (grade.par < options.minPar || (options.requireTraps && grade.traps == 0))
            continue;
        // Graded again with the grade's own effort model, and kept in the band.
        cGradeOptions grading;
        grading.stateLimit = options.stateLimit;
        grading.stop = options.stop;
        grade = GradeLevel(cells, grading);
        if (stopped())
            break;
        if (AimsAtEffort(options) && (grade.effort < options.minEffort || grade.effort > options.maxEffort))
            continue;
        if (seen.insert(cells).second)
            found.push_back(cFoundLevel{cells, grade});
    }
    return found;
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
