#include "tools/levels/Grade.h"

#include "play/Board.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {

constexpr int kNone = -1;
// Read together with kDy by index: entry 0 is the step (-1, 0), entry 3 is (0, 1).
const std::int8_t kDx[4] = {-1, 1, 0, 0};
const std::int8_t kDy[4] = {0, 0, -1, 1};

// A position, packed: which flames burn (bit i for the level's flame i) and the
// cells of the two pieces.
struct cPosition {
    std::uint64_t flames = 0;
    int ball = kNone;
    int cube = kNone;
    bool operator==(const cPosition& other) const
    {
        return flames == other.flames && ball == other.ball && cube == other.cube;
    }
};

// Adding 1 turns kNone into 0. The ball sits nine bits above the cube, so ball 20 and cube 5 pack
// to 21 * 512 + 6 = 10758 without overlap. A collision costs only time, since equality compares
// all three fields.
struct cPositionHash {
    std::size_t operator()(const cPosition& p) const
    {
        std::uint64_t h =
            p.flames * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(p.ball + 1) << 9 | (p.cube + 1));
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// The level without its pieces and flames, and where its flames are, so a
// position turns back into a record that ApplyMoves plays on.
struct cLevelFrame {
    std::string empty;  // walls (stray piece cells turned into walls) and floor
    std::vector<int> flameCells;
    cPosition start;
};

// The last ball and the last cube in the record are the ones that play. Cells beyond the end of a
// short record count as floor. On false the frame is only partly filled.
bool BuildFrame(const std::string& record, cLevelFrame& frame)
{
    frame.empty.assign(kBoardCells, kCellEmpty);
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        if (code == kCellBall)
            frame.start.ball = i;
        if (code == kCellCube)
            frame.start.cube = i;
    }
    // Needs its own pass: which ball or cube is the last is known only when the first pass has
    // ended.
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        if (code == kCellWall)
            frame.empty[i] = kCellWall;
        // Earlier piece cells are obstacles that never move: walls, for sliding.
        if ((code == kCellBall && i != frame.start.ball) || (code == kCellCube && i != frame.start.cube)) {
            frame.empty[i] = kCellWall;
        }
        if (code == kCellFlame) {
            if (static_cast<int>(frame.flameCells.size()) == kMaxSolverFlames)
                return false;
            // The size before the push is the new flame's index, so the third flame sets bit 2,
            // value 4.
            frame.start.flames |= std::uint64_t{1} << frame.flameCells.size();
            frame.flameCells.push_back(i);
        }
    }
    return true;
}

std::string RecordOf(const cLevelFrame& frame, const cPosition& p)
{
    std::string cells = frame.empty;
    // With flames 5, binary 101, flames 0 and 2 are lit and flame 1 is left as floor.
    for (std::size_t f = 0; f < frame.flameCells.size(); ++f) {
        if (p.flames >> f & 1u)
            cells[frame.flameCells[f]] = kCellFlame;
    }
    if (p.ball != kNone)
        cells[p.ball] = kCellBall;
    if (p.cube != kNone)
        cells[p.cube] = kCellCube;
    return cells;
}

// Reverses RecordOf. The first match is the right piece because stray balls and cubes became walls
// in the frame. A piece missing before the move stays missing.
cPosition PositionOf(const cLevelFrame& frame, const std::string& cells, const cPosition& before)
{
    cPosition p;
    p.ball = before.ball == kNone ? kNone : static_cast<int>(cells.find(kCellBall));
    p.cube = before.cube == kNone ? kNone : static_cast<int>(cells.find(kCellCube));
    for (std::size_t f = 0; f < frame.flameCells.size(); ++f) {
        if (cells[frame.flameCells[f]] == kCellFlame)
            p.flames |= std::uint64_t{1} << f;
    }
    return p;
}

// Any status other than solved counts as no.
bool IsSolvable(const std::string& record, bool cubeMayMove)
{
    cSolveOptions options;
    options.cubeMayMove = cubeMayMove;
    return SolveLevel(record, options).status == eSolveStatus::solved;
}

}  // namespace

cGrade GradeLevel(const std::string& record, const cGradeOptions& options)
{
    cGrade grade;
    cLevelFrame frame;
    if (!BuildFrame(record, frame) || frame.start.ball == kNone)
        return grade;
    grade.flames = static_cast<int>(frame.flameCells.size());

    // The par comes from the solver with its own limit: a level too big to walk
    // whole still gets one.
    const cSolveResult best = SolveLevel(record);
    if (best.status != eSolveStatus::solved)
        return grade;
    grade.solved = true;
    grade.par = static_cast<int>(best.moves.size());
    grade.solution = best.moves;
    grade.cubeNeeded = !IsSolvable(record, false);
    std::string noCube = record;
    if (frame.start.cube != kNone)
        noCube[frame.start.cube] = kCellEmpty;
    // A level that needs the cube moved also counts as needing it present, so the solve without a
    // cube runs only when the first test says no.
    grade.cubeStopNeeded = grade.cubeNeeded || !IsSolvable(noCube, false);

    // Every reachable position, with the moves out of it (one entry per move
    // that changes it, so a position two moves lead to counts twice, as it
    // does for the random player).
    std::vector<cPosition> positions{frame.start};
    // Entry i lists the moves out of positions[i], so the two grow together, and index maps a
    // position to its number. The start is number 0, which the first-move counts and the random
    // player rely on.
    std::vector<std::vector<std::uint32_t>> next(1);
    std::unordered_map<cPosition, std::uint32_t, cPositionHash> index{{frame.start, 0}};
    grade.complete = true;
    // The list is its own queue: entries before head are done, and new ones join at the end.
    for (std::size_t head = 0; head < positions.size(); ++head) {
        // A copy, because push_back below may move the storage and leave a reference dangling.
        const cPosition here = positions[head];
        // The level is over here, so a solved position gets no moves out.
        if (here.flames == 0)
            continue;
        const std::string cells = RecordOf(frame, here);
        for (int piece = 0; piece < 2; ++piece) {
            for (int dir = 0; dir < 4; ++dir) {
                bool changed = false;
                const std::string after = ApplyMoves(cells, {cSolverMove{piece == 0, kDx[dir], kDy[dir]}}, &changed);
                if (!changed)
                    continue;
                const cPosition there = PositionOf(frame, after, here);
                auto found = index.find(there);
                if (found == index.end()) {
                    // New positions are dropped at the limit while the stored ones are still
                    // walked. Links are then missing, so the later stages, which need the whole
                    // graph, are skipped.
                    if (positions.size() >= options.stateLimit) {
                        grade.complete = false;
                        continue;
                    }
                    found = index.emplace(there, static_cast<std::uint32_t>(positions.size())).first;
                    positions.push_back(there);
                    next.emplace_back();
                }
                next[head].push_back(found->second);
            }
        }
    }
    grade.positions = positions.size();
    if (!grade.complete)
        return grade;

    // Positions that can still be solved: walk back from the solved ones.
    std::vector<std::vector<std::uint32_t>> back(positions.size());
    for (std::uint32_t from = 0; from < positions.size(); ++from) {
        for (std::uint32_t to : next[from])
            back[to].push_back(from);
    }
    std::vector<char> alive(positions.size(), 0);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        if (positions[i].flames == 0) {
            alive[i] = 1;
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (std::uint32_t from : back[queue[head]]) {
            // Marked when queued, so a position enters the queue once and the walk ends even when
            // moves lead round in circles.
            if (!alive[from]) {
                alive[from] = 1;
                queue.push_back(from);
            }
        }
    }
    // What the backward walk didn't reach can be played into but no longer solved. With 30 such
    // positions out of 120 the share is 0.25.
    grade.traps = static_cast<std::uint64_t>(std::count(alive.begin(), alive.end(), 0));
    grade.trapShare = static_cast<double>(grade.traps) / static_cast<double>(positions.size());
    grade.firstMoves = static_cast<int>(next[0].size());
    // Each mark is 0 or 1, so the sum counts the first moves that keep the level solvable.
    for (std::uint32_t to : next[0])
        grade.safeFirstMoves += alive[to];

    // The random player, move by move: the chance of standing on each position.
    // A solved position keeps its share (the level is over); a position with no
    // move out keeps it too (the player is stuck).
    std::vector<double> chance(positions.size(), 0.0), later(positions.size(), 0.0);
    chance[0] = 1.0;
    // The window scales with the level: par 6 and a factor of 3 give 18 random moves. A factor
    // below 1 counts as 1.
    const int window = std::max(1, options.randomWindow) * grade.par;
    for (int step = 0; step < window; ++step) {
        // Reading one array and writing the other keeps a share from moving twice in one step.
        // After the swap this one holds an older step, so it is cleared first.
        std::fill(later.begin(), later.end(), 0.0);
        for (std::uint32_t i = 0; i < positions.size(); ++i) {
            if (chance[i] == 0.0)
                continue;
            if (positions[i].flames == 0 || next[i].empty()) {
                later[i] += chance[i];
                continue;
            }
            // With chance 0.5 and four moves each entry carries 0.125; a position that three of
            // them lead to receives 0.375.
            const double share = chance[i] / static_cast<double>(next[i].size());
            for (std::uint32_t to : next[i])
                later[to] += share;
        }
        chance.swap(later);
    }
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        if (positions[i].flames == 0)
            grade.randomSolve += chance[i];
    }
    // Rounding may push the sum a little above 1, which would make the logarithm's result
    // negative. A chance of 1/8 gives difficulty 3, and 999 marks a level the random player didn't
    // solve within the window.
    grade.randomSolve = std::min(1.0, grade.randomSolve);
    grade.difficulty = grade.randomSolve > 0.0 ? -std::log2(grade.randomSolve) : 999.0;
    // Also turns the negative zero of a certain win into a plain 0.
    if (grade.difficulty < 1e-9)
        grade.difficulty = 0.0;
    return grade;
}

// Tries the eight turns and reflections of the board and keeps the smallest text, so a level and
// its mirrored or turned copy get the same shape. Bit 4 swaps the axes, bits 1 and 2 flip them: at
// turn 6 the step (1, 0) becomes (0, 1), then (0, -1).
std::string SolutionShape(const std::vector<cSolverMove>& moves)
{
    std::string best;
    for (int turn = 0; turn < 8; ++turn) {
        std::string shape;
        for (const cSolverMove& move : moves) {
            int dx = move.dx, dy = move.dy;
            if (turn & 4)
                std::swap(dx, dy);
            if (turn & 1)
                dx = -dx;
            if (turn & 2)
                dy = -dy;
            if (!shape.empty())
                shape += ' ';
            shape += MoveName(cSolverMove{move.ball, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        }
        // Turn 0 must be taken as it is, since no text sorts before the empty start value.
        if (turn == 0 || shape < best)
            best = shape;
    }
    return best;
}

// Tests the latest idea first, as a level that needs the cube moved passes the second test too.
// CheckSetRules uses the result, 1 to 4, as an index.
int LessonOf(const cGrade& grade)
{
    if (grade.cubeNeeded)
        return 4;
    if (grade.cubeStopNeeded)
        return 3;
    return grade.flames > 1 ? 2 : 1;
}

namespace {

bool WalledIn(const std::string& record)
{
    for (int i = 0; i < kBoardCells; ++i) {
        const int column = i % kBoardColumns, row = i / kBoardColumns;
        const bool edge = column == 0 || row == 0 || column == kBoardColumns - 1 || row == kBoardRows - 1;
        // An edge cell the record is too short to hold counts as open.
        if (edge && (i >= static_cast<int>(record.size()) || record[i] != kCellWall))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> CheckSetRules(const std::vector<cGradedSet>& sets)
{
    std::vector<std::string> problems;
    std::size_t levels = 0;
    bool allCubeSet = false;
    std::map<std::string, std::string> shapes;  // shape -> "SET LEVEL"
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const cGradedSet& set = sets[s];
        levels += set.grades.size();
        if (set.grades.empty()) {
            problems.push_back(set.name + ": no level in it");
            continue;
        }
        double hardest = 0.0;
        bool graded = true;
        // The hardest level must be known before any is judged, because the par rule also compares
        // a level with those after it. One ungraded level switches that rule off for the set.
        for (std::size_t i = 0; i < set.grades.size(); ++i) {
            const cGrade& g = set.grades[i];
            if (!g.solved || !g.complete)
                graded = false;
            hardest = std::max(hardest, g.difficulty);
        }
        int withTraps = 0, needCube = 0, lesson = 0;
        bool lessons[5] = {};
        for (std::size_t i = 0; i < set.grades.size(); ++i) {
            const cGrade& g = set.grades[i];
            const std::string where = set.name + " " + std::to_string(i);
            if (!g.solved) {
                problems.push_back(where + ": no solution");
                continue;
            }
            if (!g.complete) {
                problems.push_back(where + ": too many positions to grade");
                continue;
            }
            withTraps += g.traps > 0;
            needCube += g.cubeNeeded;
            // The small margin keeps rounding differences between equally hard levels from being
            // reported.
            if (i > 0 && g.difficulty + 1e-9 < set.grades[i - 1].difficulty) {
                problems.push_back(where + ": easier than the level before it");
            }
            if (g.par > 24 && graded && g.difficulty + 1e-9 < hardest) {
                problems.push_back(where + ": par " + std::to_string(g.par) + " but not the hardest of its set");
            }
            if (i < set.records.size() && WalledIn(set.records[i])) {
                problems.push_back(where + ": walled in by a ring of walls on the board's edge");
            }
            // The map spans all sets and emplace keeps the first entry, so each repeat names the
            // level that had the shape first.
            const auto known = shapes.emplace(SolutionShape(g.solution), where);
            if (!known.second)
                problems.push_back(where + ": the same solution shape as " + known.first->second);
            if (s == 0) {
                const int taught = LessonOf(g);
                if (taught < lesson)
                    problems.push_back(where + ": teaches an earlier idea after a later one");
                // Holds the latest idea so far: with lessons 1, 3, 2 the third level is reported,
                // and a 3 after it passes.
                lesson = std::max(lesson, taught);
                lessons[taught] = true;
            }
        }
        if (s == 0) {
            for (int l = 1; l <= 4; ++l) {
                if (!lessons[l])
                    problems.push_back(set.name + ": lesson " + std::to_string(l) + " is not taught");
            }
        } else if (withTraps * 2 < static_cast<int>(set.grades.size())) {
            // Doubling avoids a rounded half: of 5 levels, 2 with traps give 4 and fail, 3 give 6
            // and pass.
            problems.push_back(set.name + ": fewer than half of its levels have traps");
        }
        // Ungraded levels aren't counted, so a set holding one can't qualify, and empty sets were
        // passed over above.
        if (needCube == static_cast<int>(set.grades.size()))
            allCubeSet = true;
    }
    if (sets.size() < 5)
        problems.push_back("fewer than 5 sets");
    if (levels < 100)
        problems.push_back("fewer than 100 levels");
    if (!allCubeSet)
        problems.push_back("no set where every level needs both pieces");
    return problems;
}
