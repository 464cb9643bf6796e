/*
 * Searches for puzzle boards by random hill climbing, with the solver as judge. Each attempt
 * builds a themed wall layout, adds flames, ball and cube, and then tries small mutations, keeping
 * those whose shortest solution is no shorter than before. Boards are strings with one character
 * per cell, and a trial is a copy, so a rejected change needs no undoing. The draws come from one
 * generator seeded by the options; adding or reordering a draw changes the levels a seed gives.
 */
#include "tools/levels/Generator.h"

#include "play/Board.h"
#include "play/BoardCells.h"
#include "play/Solver.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

using cRandom = cLevelRandom;

enum class eSymmetry { mirror, both, turn };

struct cTheme {
    std::string name;
    eSymmetry symmetry;
};

// The first entry is also the fallback when GenerateLevels is given a name that is not listed.
const cTheme kThemes[] = {
    {"hall", eSymmetry::mirror},
    {"rooms", eSymmetry::mirror},
    {"maze", eSymmetry::turn},
    {"fortress", eSymmetry::both},
};

// The cells that a change at `cell` touches so that the symmetry holds.
std::vector<int> Orbit(eSymmetry symmetry, int cell)
{
    return SymmetricCells(cell, symmetry == eSymmetry::mirror || symmetry == eSymmetry::both,
                          symmetry == eSymmetry::turn || symmetry == eSymmetry::both);
}

bool IsFrame(int cell)
{
    const int c = cell % kBoardColumns, r = cell / kBoardColumns;
    return c == 0 || r == 0 || c == kBoardColumns - 1 || r == kBoardRows - 1;
}

// Overwrites whatever the cells hold, the frame included, so callers choose cells inside it.
void SetOrbit(std::string& cells, eSymmetry symmetry, int cell, char code)
{
    for (int i : Orbit(symmetry, cell))
        cells[i] = code;
}

// The fixed walls a theme starts from: a frame and the theme's own shapes.
std::string BaseLayout(const cTheme& theme, cRandom& random)
{
    std::string cells(kBoardCells, kCellEmpty);
    for (int i = 0; i < kBoardCells; ++i) {
        if (IsFrame(i))
            cells[i] = kCellWall;
    }
    if (theme.name == "hall") {
        // A few pillars.
        const int pillars = 2 + random.Below(3);
        // Pillars may land on each other, so the number drawn is an upper limit. Columns 2 to 7
        // lie in one half; the mirror supplies the other.
        for (int p = 0; p < pillars; ++p) {
            SetOrbit(cells, theme.symmetry, CellIndex(2 + random.Below(6), 2 + random.Below(8)), kCellWall);
        }
    } else if (theme.name == "rooms") {
        // A wall down the middle and one across, with doorways.
        const int across = 4 + random.Below(4);
        // Written without SetOrbit because the shapes are their own mirror images: the cross wall
        // runs the full width, and columns 7 and 8 are each other's twins.
        for (int c = 1; c < kBoardColumns - 1; ++c)
            cells[CellIndex(c, across)] = kCellWall;
        for (int r = 1; r < kBoardRows - 1; ++r) {
            cells[CellIndex(7, r)] = kCellWall;
            cells[CellIndex(8, r)] = kCellWall;
        }
        const int doors = 2 + random.Below(2);
        // Doorways are cut after the walls, or the walls would close them again. Two may fall on
        // the same cell, leaving fewer openings than drawn.
        for (int d = 0; d < doors; ++d) {
            SetOrbit(cells, theme.symmetry, CellIndex(1 + random.Below(6), across), kCellEmpty);
            const int r = 1 + random.Below(10);
            cells[CellIndex(7, r)] = kCellEmpty;
            cells[CellIndex(8, r)] = kCellEmpty;
        }
    } else if (theme.name == "maze") {
        // Arms reaching in from the frame, then wall runs, each with its
        // half-turn twin.
        const int arms = random.Below(3);
        for (int a = 0; a < arms; ++a) {
            if (random.Chance(50)) {
                const int r = 2 + random.Below(8), length = 3 + random.Below(5);
                // Starting at column 1 joins the arm to the frame.
                for (int c = 1; c <= length; ++c)
                    SetOrbit(cells, theme.symmetry, CellIndex(c, r), kCellWall);
            } else {
                const int c = 2 + random.Below(12), length = 2 + random.Below(4);
                for (int r = 1; r <= length; ++r)
                    SetOrbit(cells, theme.symmetry, CellIndex(c, r), kCellWall);
            }
        }
        const int runs = 3 + random.Below(4);
        for (int w = 0; w < runs; ++w) {
            const bool horizontal = random.Chance(50);
            const int length = 2 + random.Below(4);
            int c = 1 + random.Below(14), r = 1 + random.Below(10);
            for (int k = 0; k < length; ++k) {
                // A run may start near the edge and leave the interior; the cells beyond are
                // skipped, which shortens the run.
                if (c >= 1 && c < kBoardColumns - 1 && r >= 1 && r < kBoardRows - 1) {
                    SetOrbit(cells, theme.symmetry, CellIndex(c, r), kCellWall);
                }
                (horizontal ? c : r) += 1;
            }
        }
    } else if (theme.name == "fortress") {
        // A keep in the middle with gates, and towers in the corners.
        const int inset = 3 + random.Below(2);
        // The top and left sides are enough here: the orbit under both symmetries fills in the
        // bottom and right ones.
        for (int c = inset; c < kBoardColumns - inset; ++c) {
            SetOrbit(cells, theme.symmetry, CellIndex(c, inset - 1), kCellWall);
        }
        for (int r = inset - 1; r < kBoardRows - inset + 1; ++r) {
            SetOrbit(cells, theme.symmetry, CellIndex(inset, r), kCellWall);
        }
        // The gates come after the keep's walls, which would otherwise overwrite them. Their twins
        // open the opposite sides as well.
        SetOrbit(cells, theme.symmetry, CellIndex(inset + 1 + random.Below(3), inset - 1), kCellEmpty);
        SetOrbit(cells, theme.symmetry, CellIndex(inset, inset + random.Below(2)), kCellEmpty);
        SetOrbit(cells, theme.symmetry, CellIndex(1 + random.Below(2), 1 + random.Below(2)), kCellWall);
    }
    return cells;
}

// Wall cells that differ between two layouts: a bound on it keeps the theme's
// shapes recognisable instead of letting the search wear them into noise.
int WallChanges(const std::string& a, const std::string& b)
{
    int changes = 0;
    // Flames, ball and cube do not count, and a wall toggled together with its mirror twin counts
    // as two.
    for (int i = 0; i < kBoardCells; ++i)
        changes += (a[i] == kCellWall) != (b[i] == kCellWall);
    return changes;
}

int CountCode(const std::string& cells, char code)
{
    return static_cast<int>(std::count(cells.begin(), cells.end(), code));
}

// Adds a flame orbit on free cells; false when none fits.
bool AddFlames(std::string& cells, eSymmetry symmetry, cRandom& random, int maxFlames)
{
    // A bounded number of draws, so a crowded board ends in false and not in an endless loop.
    for (int tries = 0; tries < 20; ++tries) {
        const int cell = RandomFreeCell(cells, random);
        if (cell < 0)
            return false;
        std::vector<int> orbit = Orbit(symmetry, cell);
        // Some flames stand alone, so the sets are not all mirror images.
        if (random.Chance(25))
            orbit = {cell};
        // The group is placed whole or not at all. With 5 flames lit and a maximum of 6, a
        // mirrored pair is refused while a single flame still fits.
        bool fits = CountCode(cells, kCellFlame) + static_cast<int>(orbit.size()) <= maxFlames;
        for (int i : orbit)
            fits = fits && cells[i] == kCellEmpty;
        if (!fits)
            continue;
        for (int i : orbit)
            cells[i] = kCellFlame;
        return true;
    }
    return false;
}

void MovePiece(std::string& cells, char code, cRandom& random)
{
    // The target is picked while the piece still stands on the board, so it is a different cell,
    // and a full board leaves the piece where it was. The loop then clears any old copy, which
    // lets the same function place a piece for the first time.
    const int cell = RandomFreeCell(cells, random);
    if (cell < 0)
        return;
    for (char& c : cells) {
        if (c == code)
            c = kCellEmpty;
    }
    cells[cell] = code;
}

// One random change that keeps the walls symmetric.
void Mutate(std::string& cells, eSymmetry symmetry, cRandom& random, const cGenerateOptions& options)
{
    // Out of ten draws, four change walls, three flames, one the ball and two the cube.
    const int kind = random.Below(10);
    if (kind < 4) {
        const int cell = 1 + random.Below(kBoardCells - 2);
        // A frame cell ends the mutation with the board unchanged, so the border stays closed.
        if (IsFrame(cell))
            return;
        if (!ToggleWalls(cells, Orbit(symmetry, cell), cell))
            return;
    } else if (kind < 7) {
        const int flames = CountCode(cells, kCellFlame);
        // Removing and then adding below amounts to moving flames; without the removal the step
        // tries to add some. Dropping the twins too can take the count under minFlames, which
        // Score then turns down.
        if (flames > options.minFlames && random.Chance(50)) {
            std::vector<int> lit;
            for (int i = 0; i < kBoardCells; ++i) {
                if (cells[i] == kCellFlame)
                    lit.push_back(i);
            }
            const int cell = lit[random.Below(static_cast<int>(lit.size()))];
            cells[cell] = kCellEmpty;
            if (random.Chance(60)) {
                for (int i : Orbit(symmetry, cell)) {
                    if (cells[i] == kCellFlame)
                        cells[i] = kCellEmpty;
                }
            }
        }
        AddFlames(cells, symmetry, random, options.maxFlames);
    } else if (kind < 8) {
        MovePiece(cells, kCellBall, random);
    } else {
        MovePiece(cells, kCellCube, random);
    }
}

// The optimal move count, or -1 when the level does not qualify.
int Score(const std::string& cells, const cGenerateOptions& options, std::uint64_t& states)
{
    // The cheap counts come first, because solving is the costly part and most useful on boards
    // that can qualify.
    if (CountCode(cells, kCellBall) != 1 || CountCode(cells, kCellCube) != 1)
        return -1;
    const int flames = CountCode(cells, kCellFlame);
    if (flames < options.minFlames || flames > options.maxFlames)
        return -1;
    cSolveOptions solve;
    solve.stateLimit = options.stateLimit;
    const cSolveResult result = SolveLevel(cells, solve);
    states = result.statesSeen;
    // Running into the state limit counts as a failure too, so a board passes only with a solution
    // in hand.
    if (result.status != eSolveStatus::solved)
        return -1;
    const int moves = static_cast<int>(result.moves.size());
    if (moves > options.maxMoves)
        return -1;
    // Solves again with the cube held still. The board qualifies only if that is proven
    // unsolvable; a search that stops at the limit proves nothing and is refused.
    if (options.requireCube) {
        solve.cubeMayMove = false;
        if (SolveLevel(cells, solve).status != eSolveStatus::unsolvable)
            return -1;
    }
    return moves;
}

}  // namespace

std::vector<std::string> GeneratorThemes()
{
    std::vector<std::string> names;
    for (const cTheme& theme : kThemes)
        names.push_back(theme.name);
    return names;
}

std::vector<cGeneratedLevel> GenerateLevels(const cGenerateOptions& options)
{
    std::vector<cGeneratedLevel> found;
    const cTheme* theme = &kThemes[0];
    for (const cTheme& t : kThemes) {
        if (t.name == options.theme)
            theme = &t;
    }
    cRandom random(options.seed);
    std::set<std::string> seen;
    // An attempt yields at most one level, so the result can hold fewer than count.
    for (int attempt = 0; attempt < options.attempts && static_cast<int>(found.size()) < options.count; ++attempt) {
        std::string cells = BaseLayout(*theme, random);
        // Later wall changes are measured against this first layout, so many small steps cannot
        // add up to more than wallChanges.
        const std::string base = cells;
        // At least one flame is placed even when minFlames is 0.
        const int startFlames = std::max(options.minFlames, 1);
        while (CountCode(cells, kCellFlame) < startFlames) {
            if (!AddFlames(cells, theme->symmetry, random, options.maxFlames))
                break;
        }
        MovePiece(cells, kCellBall, random);
        MovePiece(cells, kCellCube, random);
        std::uint64_t states = 0;
        // This may be -1. The climb runs all the same, and the first trial that qualifies replaces
        // the start.
        int score = Score(cells, options, states);
        for (int step = 0; step < options.steps; ++step) {
            std::string trial = cells;
            Mutate(trial, theme->symmetry, random, options);
            if (WallChanges(trial, base) > options.wallChanges)
                continue;
            std::uint64_t trialStates = 0;
            const int trialScore = Score(trial, options, trialStates);
            // Climb toward the upper bound; equal scores may drift.
            if (trialScore >= 0 && trialScore >= score) {
                cells = trial;
                score = trialScore;
                states = trialStates;
                // Score never returns more than maxMoves, so no further step could improve on
                // this.
                if (score == options.maxMoves)
                    break;
            }
        }
        // The insert comes last in the condition, so only boards within the move range enter the
        // set; a repeat of an earlier board is dropped.
        if (score >= options.minMoves && score <= options.maxMoves && seen.insert(cells).second) {
            found.push_back(cGeneratedLevel{cells, score, states});
        }
    }
    // The stable sort keeps levels with equal move counts in the order they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const cGeneratedLevel& a, const cGeneratedLevel& b) { return a.moves < b.moves; });
    return found;
}
