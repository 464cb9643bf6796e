#include "play/Grade.h"

#include "platform/NameOrder.h"
#include "play/Board.h"
#include "play/LevelCheck.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

constexpr int kNone = -1;
const std::int8_t kDx[4] = {-1, 1, 0, 0};
const std::int8_t kDy[4] = {0, 0, -1, 1};

// A position, packed: which flames burn (bit i for the level's flame i) and the
// cells of the two pieces.
struct cPosition {
    std::uint64_t flames = 0;
    int ball = kNone;
    int cube = kNone;
};

// Positions to their numbers: an open-addressed table of the packed keys (a
// piece's cell plus one, so a missing piece is 0), grown at half full.
class cPositionIndex {
public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    // The number of p, or kMissing.
    std::uint32_t Find(const cPosition& p) const
    {
        if (slots.empty())
            return kMissing;
        const cKey key = KeyOf(p);
        std::size_t at = Hash(key) & (slots.size() - 1);
        while (slots[at].number != kEmpty) {
            if (slots[at].key.flames == key.flames && slots[at].key.pieces == key.pieces)
                return slots[at].number;
            at = (at + 1) & (slots.size() - 1);
        }
        return kMissing;
    }

    // Enters a position that is not in the table yet.
    void Add(const cPosition& p, std::uint32_t number)
    {
        if ((used + 1) * 2 > slots.size())
            Grow();
        const cKey key = KeyOf(p);
        std::size_t at = Hash(key) & (slots.size() - 1);
        while (slots[at].number != kEmpty)
            at = (at + 1) & (slots.size() - 1);
        slots[at] = cSlot{key, number};
        ++used;
    }

private:
    static constexpr std::uint32_t kEmpty = kMissing;
    struct cKey {
        std::uint64_t flames = 0;
        std::uint32_t pieces = 0;
    };
    struct cSlot {
        cKey key;
        std::uint32_t number = kEmpty;
    };
    static cKey KeyOf(const cPosition& p)
    {
        return cKey{p.flames, static_cast<std::uint32_t>((p.ball + 1) << 8 | (p.cube + 1))};
    }
    static std::size_t Hash(const cKey& key)
    {
        std::uint64_t h = key.flames * 0x9E3779B97F4A7C15ull ^ key.pieces;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    void Grow()
    {
        std::vector<cSlot> old(std::max<std::size_t>(1024, slots.size() * 2));
        old.swap(slots);
        for (const cSlot& slot : old) {
            if (slot.number == kEmpty)
                continue;
            std::size_t at = Hash(slot.key) & (slots.size() - 1);
            while (slots[at].number != kEmpty)
                at = (at + 1) & (slots.size() - 1);
            slots[at] = slot;
        }
    }
    std::vector<cSlot> slots;
    std::size_t used = 0;
};

// The level without its pieces and flames, and where its flames are: what a
// slide needs besides the position.
struct cLevelFrame {
    std::string empty;  // walls (stray piece cells turned into walls) and floor
    std::vector<int> flameCells;
    std::vector<int> flameAt;  // per cell: the index of its flame, or -1
    cPosition start;
};

bool BuildFrame(const std::string& record, cLevelFrame& frame)
{
    frame.empty.assign(kBoardCells, kCellEmpty);
    frame.flameAt.assign(kBoardCells, -1);
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        if (code == kCellBall)
            frame.start.ball = i;
        if (code == kCellCube)
            frame.start.cube = i;
    }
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
            frame.start.flames |= std::uint64_t{1} << frame.flameCells.size();
            frame.flameAt[i] = static_cast<int>(frame.flameCells.size());
            frame.flameCells.push_back(i);
        }
    }
    return true;
}

// One whole slide of a piece (0 the ball, 1 the cube) from a position, by the
// game's rule (SlideRule.h): it stops before a wall, the edge, the other piece
// and, for the cube, a flame that burns; the ball puts out every flame it
// crosses. False when the piece does not move (or is not on the board).
bool Slide(const cLevelFrame& frame, const cPosition& from, int piece, int dir, cPosition& to)
{
    const int at = piece == 0 ? from.ball : from.cube;
    const int other = piece == 0 ? from.cube : from.ball;
    if (at == kNone)
        return false;
    to = from;
    int column = at % kBoardColumns, row = at / kBoardColumns;
    int cell = at;
    for (;;) {
        const int c = column + kDx[dir], r = row + kDy[dir];
        if (!IsOnBoard(c, r))
            break;
        const int next = r * kBoardColumns + c;
        if (frame.empty[next] == kCellWall || next == other)
            break;
        const int flame = frame.flameAt[next];
        if (flame >= 0 && (to.flames >> flame & 1u)) {
            if (piece == 1)
                break;
            to.flames &= ~(std::uint64_t{1} << flame);
        }
        column = c;
        row = r;
        cell = next;
    }
    if (cell == at)
        return false;
    (piece == 0 ? to.ball : to.cube) = cell;
    return true;
}

// A move out of a position: where it leads, and which piece went which way
// (piece * 4 + direction, piece 0 the ball).
struct cEdge {
    std::uint32_t to = 0;
    std::uint8_t move = 0;
};

cSolverMove MoveOf(std::uint8_t code)
{
    return cSolverMove{code < 4, kDx[code % 4], kDy[code % 4]};
}

// The moves out of one position.
struct cEdgeRange {
    const cEdge* first;
    const cEdge* last;
    const cEdge* begin() const { return first; }
    const cEdge* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
    bool empty() const { return first == last; }
    const cEdge& operator[](std::size_t k) const { return first[k]; }
};

// The reachable positions and the moves between them, numbered in the order
// they were reached (by depth).
struct cPositionGraph {
    std::vector<cPosition> positions;
    std::vector<cEdge> edges;              // the moves out of each position, one after another
    std::vector<std::uint32_t> firstEdge;  // where a position's moves begin in edges (one more at the end)
    std::vector<int> depth;                // fewest moves from the start
    std::vector<std::uint32_t> parent;     // where the first path found to a position comes from
    std::vector<std::uint8_t> parentMove;  // ... and by which move
    std::vector<char> alive;               // the level can still be solved from there
    cEdgeRange Out(std::size_t i) const
    {
        return cEdgeRange{edges.data() + firstEdge[i], edges.data() + firstEdge[i + 1]};
    }
    bool Solved(std::size_t i) const { return positions[i].flames == 0; }
};

bool Stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Walks every position reachable from the start, breadth first; false when
// there are more than `limit` (or the walk was stopped).
bool BuildGraph(const cLevelFrame& frame, std::uint64_t limit, cPositionGraph& graph,
                const std::atomic<bool>* stop = nullptr)
{
    cPositionIndex index;
    graph.positions.push_back(frame.start);
    graph.depth.push_back(0);
    graph.parent.push_back(0);
    graph.parentMove.push_back(0);
    index.Add(frame.start, 0);
    bool complete = true;
    for (std::size_t head = 0; head < graph.positions.size(); ++head) {
        if (head % 4096 == 0 && Stopped(stop)) {
            graph.firstEdge.resize(graph.positions.size() + 1, static_cast<std::uint32_t>(graph.edges.size()));
            return false;
        }
        graph.firstEdge.push_back(static_cast<std::uint32_t>(graph.edges.size()));
        const cPosition here = graph.positions[head];
        if (here.flames == 0)
            continue;
        for (int piece = 0; piece < 2; ++piece) {
            for (int dir = 0; dir < 4; ++dir) {
                cPosition there;
                if (!Slide(frame, here, piece, dir, there))
                    continue;
                std::uint32_t number = index.Find(there);
                if (number == cPositionIndex::kMissing) {
                    if (graph.positions.size() >= limit) {
                        complete = false;
                        continue;
                    }
                    number = static_cast<std::uint32_t>(graph.positions.size());
                    index.Add(there, number);
                    graph.positions.push_back(there);
                    graph.depth.push_back(graph.depth[head] + 1);
                    graph.parent.push_back(static_cast<std::uint32_t>(head));
                    graph.parentMove.push_back(static_cast<std::uint8_t>(piece * 4 + dir));
                }
                graph.edges.push_back(cEdge{number, static_cast<std::uint8_t>(piece * 4 + dir)});
            }
        }
    }
    graph.firstEdge.push_back(static_cast<std::uint32_t>(graph.edges.size()));
    return complete;
}

// For each position, the positions with a move into it (from `keep` moves only).
template <class Keep>
void BackEdges(const cPositionGraph& graph, std::vector<std::uint32_t>& first, std::vector<std::uint32_t>& from,
               const Keep& keep)
{
    const std::size_t count = graph.positions.size();
    first.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        for (const cEdge& edge : graph.Out(i))
            if (keep(i, edge))
                ++first[edge.to + 1];
    for (std::size_t i = 0; i < count; ++i)
        first[i + 1] += first[i];
    from.assign(first[count], 0);
    std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < count; ++i)
        for (const cEdge& edge : graph.Out(i))
            if (keep(i, edge))
                from[filled[edge.to]++] = static_cast<std::uint32_t>(i);
}

// The draws of the effort's attempts: the same on every machine.
class cEffortRandom {
public:
    explicit cEffortRandom(std::uint32_t seed)
        : engine(seed)
    {}
    // One of 0 to total - 1 (total at most 2^32), the 32 bits of a draw scaled.
    std::uint32_t Below(std::uint32_t total)
    {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(engine() & 0xFFFFFFFFu) * total) >> 32);
    }

private:
    std::mt19937 engine;
};

// The simulated player's mean number of moves (the effort figure). The moves
// out of a position are weighed, and one is drawn by weight: a move that puts
// flames out weighs flameWeight times more; any other move nearWeight times
// more for each move it brings the next flame nearer, as far as `horizon` moves
// ahead; a move that takes the moved piece to a cell it has not stood on in this
// attempt newGroundWeight times more; a move to one of the last `memory`
// positions seenDivisor times less (every other move is weighed seenDivisor
// times more instead, so the weights stay whole). Standing on a trap (the game warns of the
// impasse) the player undoes the move instead; after `patience` moves without a
// flame put out it starts the level again. Both count as a move.
//
// An attempt ends solved or started again, and the next one is like the first,
// so the expected number of moves to a solution is the moves of all attempts
// over the attempts that solved it. Attempts are played until `solves` of them
// have solved the level or `moveBudget` moves are spent; `bound` tells that none
// did (the figure is then only a lower bound).
void SimulateEffort(const cPositionGraph& graph, const cEffortModel& model, cGrade& grade,
                    const std::atomic<bool>* stop)
{
    grade.effortBound = false;
    grade.effortMoves = 0;
    grade.effortSolves = 0;
    grade.effort = 0.0;
    const std::size_t count = graph.positions.size();
    if (count == 0 || graph.Solved(0))
        return;

    // How many moves from each position the next flame can be put out: 1 when
    // a move does it, 2 when a move leads to such a position, and so on, as far
    // as the player looks ahead; farther is horizon + 1. A walk back from the
    // positions with such a move, along the moves that put nothing out.
    const int horizon = std::max(1, model.horizon);
    std::vector<int> toFlame(count, horizon + 1);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < count; ++i) {
        for (const cEdge& edge : graph.Out(i))
            if (graph.positions[edge.to].flames != graph.positions[i].flames)
                toFlame[i] = 1;
        if (toFlame[i] == 1)
            queue.push_back(i);
    }
    std::vector<std::uint32_t> firstBack, back;
    BackEdges(graph, firstBack, back, [&](std::size_t i, const cEdge& edge) {
        return graph.positions[edge.to].flames == graph.positions[i].flames;
    });
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        if (toFlame[at] >= horizon)
            continue;
        for (std::uint32_t k = firstBack[at]; k < firstBack[at + 1]; ++k) {
            const std::uint32_t from = back[k];
            if (toFlame[from] > toFlame[at] + 1) {
                toFlame[from] = toFlame[at] + 1;
                queue.push_back(from);
            }
        }
    }
    // The weight of a move that puts nothing out, by how near it brings a flame.
    // Every weight is kept below 2^20, so that eight of them add up to far less
    // than a draw can tell apart.
    constexpr std::uint32_t kMostWeight = 1u << 20;
    const auto factor = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 1, 1 << 10)); };
    std::vector<std::uint32_t> nearWeight(static_cast<std::size_t>(horizon) + 2, 1);
    for (int d = horizon; d >= 1; --d)
        nearWeight[static_cast<std::size_t>(d)] =
            std::min(kMostWeight, nearWeight[static_cast<std::size_t>(d) + 1] * factor(model.nearWeight));

    cEffortRandom random(model.seed);
    // When each position was last stood on, counted in moves over all attempts
    // (and `memory` more between two), so nothing needs clearing.
    std::vector<std::uint64_t> lastSeen(count, 0);
    std::uint64_t clock = 0;
    const std::uint64_t memory = static_cast<std::uint64_t>(std::max(0, model.memory));
    std::vector<std::uint32_t> undo;
    std::uint32_t weights[8];  // a position has at most 8 moves: 2 pieces, 4 ways
    const cPosition& start = graph.positions[0];
    std::uint64_t moves = 0, solved = 0;
    const std::uint64_t budget = std::max<std::uint64_t>(1, model.moveBudget);
    const std::uint64_t wanted = static_cast<std::uint64_t>(std::max(1, model.solves));
    while (solved < wanted && moves < budget && !Stopped(stop)) {
        std::uint32_t here = 0;
        std::bitset<kBoardCells> ballCells, cubeCells;
        if (start.ball != kNone)
            ballCells.set(static_cast<std::size_t>(start.ball));
        if (start.cube != kNone)
            cubeCells.set(static_cast<std::size_t>(start.cube));
        undo.clear();
        // A fresh attempt remembers nothing of the last one.
        clock += memory;
        lastSeen[here] = ++clock;
        int idle = 0;  // moves since a flame was last put out, or since the start
        while (moves < budget) {
            if (graph.Solved(here)) {
                ++solved;
                break;
            }
            ++moves;
            if (model.patience > 0 && idle >= model.patience)
                break;  // lost: the level starts again (one key)
            ++idle;
            if (!graph.alive[here] && !undo.empty()) {
                here = undo.back();
                undo.pop_back();
                lastSeen[here] = ++clock;
                continue;
            }
            const cEdgeRange out = graph.Out(here);
            if (out.empty())
                break;
            std::uint32_t sum = 0;
            for (std::size_t k = 0; k < out.size(); ++k) {
                const cPosition& there = graph.positions[out[k].to];
                const bool ball = out[k].move < 4;
                std::uint32_t weight = there.flames != graph.positions[here].flames
                                           ? factor(model.flameWeight)
                                           : nearWeight[static_cast<std::size_t>(toFlame[out[k].to])];
                const int cell = ball ? there.ball : there.cube;
                if (cell != kNone && !(ball ? ballCells : cubeCells).test(static_cast<std::size_t>(cell)))
                    weight = std::min(kMostWeight, weight * factor(model.newGroundWeight));
                const std::uint64_t seen = lastSeen[out[k].to];
                if (seen == 0 || clock - seen >= memory)
                    weight = std::min(kMostWeight, weight * factor(model.seenDivisor));
                weights[k] = weight;
                sum += weight;
            }
            // The first move whose share of the sum reaches past the draw.
            std::uint32_t draw = random.Below(sum);
            std::size_t chosen = 0;
            while (chosen + 1 < out.size() && draw >= weights[chosen]) {
                draw -= weights[chosen];
                ++chosen;
            }
            undo.push_back(here);
            if (graph.positions[out[chosen].to].flames != graph.positions[here].flames)
                idle = 0;
            here = out[chosen].to;
            const cPosition& now = graph.positions[here];
            if (now.ball != kNone)
                ballCells.set(static_cast<std::size_t>(now.ball));
            if (now.cube != kNone)
                cubeCells.set(static_cast<std::size_t>(now.cube));
            lastSeen[here] = ++clock;
        }
    }
    grade.effortMoves = moves;
    grade.effortSolves = solved;
    grade.effortBound = solved == 0;
    grade.effort = static_cast<double>(moves) / static_cast<double>(std::max<std::uint64_t>(solved, 1));
}

// The shapes of every optimal solution: the paths of par moves from the start
// to a solved position, each move one depth further and par - depth moves from
// the end. False when there are more than `limit` of them.
bool OptimalShapes(const cPositionGraph& graph, int par, std::uint64_t limit, std::vector<std::string>& shapes,
                   std::uint64_t& solutions)
{
    const std::size_t count = graph.positions.size();
    // Fewest moves to a solved position, walking back from the solved ones.
    std::vector<std::uint32_t> firstBack, back;
    BackEdges(graph, firstBack, back, [](std::size_t, const cEdge&) { return true; });
    std::vector<int> toEnd(count, -1);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (graph.Solved(i)) {
            toEnd[i] = 0;
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t k = firstBack[at]; k < firstBack[at + 1]; ++k) {
            if (toEnd[back[k]] < 0) {
                toEnd[back[k]] = toEnd[at] + 1;
                queue.push_back(back[k]);
            }
        }
    }
    auto onPath = [&](std::size_t from, const cEdge& edge) {
        return graph.depth[from] + 1 == graph.depth[edge.to] && toEnd[edge.to] >= 0 &&
               graph.depth[edge.to] + toEnd[edge.to] == par;
    };
    // Counted first, from the start on in order of depth (the positions are
    // numbered so), so a level of millions of optimal solutions is not listed.
    std::vector<std::uint64_t> paths(count, 0);
    paths[0] = 1;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (paths[i] == 0)
            continue;
        if (graph.Solved(i) && graph.depth[i] == par)
            total = std::min(total + paths[i], limit + 1);
        for (const cEdge& edge : graph.Out(i))
            if (onPath(i, edge))
                paths[edge.to] = std::min(paths[edge.to] + paths[i], limit + 1);
    }
    solutions = total;
    if (total > limit)
        return false;

    // Depth first along the optimal moves.
    std::set<std::string> found;
    std::vector<cSolverMove> moves;
    struct cStep {
        std::uint32_t at;
        std::size_t next;  // the move to try next
    };
    std::vector<cStep> stack{{0, 0}};
    while (!stack.empty()) {
        cStep& top = stack.back();
        const cEdgeRange out = graph.Out(top.at);
        if (graph.Solved(top.at)) {
            found.insert(SolutionShape(moves));
        } else {
            while (top.next < out.size() && !onPath(top.at, out[top.next]))
                ++top.next;
            if (top.next < out.size()) {
                const cEdge edge = out[top.next++];
                moves.push_back(MoveOf(edge.move));
                stack.push_back(cStep{edge.to, 0});
                continue;
            }
        }
        stack.pop_back();
        if (!moves.empty())
            moves.pop_back();
    }
    shapes.assign(found.begin(), found.end());
    return true;
}

bool IsSolvable(const std::string& record, bool cubeMayMove, const std::atomic<bool>* stop)
{
    cSolveOptions options;
    options.cubeMayMove = cubeMayMove;
    options.stop = stop;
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

    // Every reachable position, with the moves out of it (one entry per move
    // that changes it, so a position two moves lead to counts twice, as it
    // does for the random player).
    cPositionGraph graph;
    grade.complete = BuildGraph(frame, std::max<std::uint64_t>(1, options.stateLimit), graph, options.stop);
    if (Stopped(options.stop))
        return cGrade();
    grade.positions = graph.positions.size();
    std::string noCube = record;
    if (frame.start.cube != kNone)
        noCube[frame.start.cube] = kCellEmpty;
    if (!grade.complete) {
        // The par comes from the solver with its own limit: a level too big to
        // walk whole still gets one.
        cSolveOptions solve;
        solve.stop = options.stop;
        const cSolveResult best = SolveLevel(record, solve);
        if (best.status != eSolveStatus::solved)
            return grade;
        grade.solved = true;
        grade.par = static_cast<int>(best.moves.size());
        grade.solution = best.moves;
        grade.shapes = {SolutionShape(best.moves)};
        grade.cubeNeeded = !IsSolvable(record, false, options.stop);
        grade.cubeStopNeeded = grade.cubeNeeded || !IsSolvable(noCube, false, options.stop);
        return grade;
    }

    // The first solved position reached is an optimal one (the walk goes by
    // depth); its path back to the start is a shortest solution.
    const std::size_t count = graph.positions.size();
    std::size_t end = 0;
    while (end < count && !graph.Solved(end))
        ++end;
    if (end == count)
        return grade;
    grade.solved = true;
    grade.par = graph.depth[end];
    for (std::size_t at = end; at != 0; at = graph.parent[at])
        grade.solution.push_back(MoveOf(graph.parentMove[at]));
    std::reverse(grade.solution.begin(), grade.solution.end());

    // The cube is needed when the ball alone reaches no solved position.
    std::vector<char> byBall(count, 0);
    std::vector<std::uint32_t> queue{0};
    byBall[0] = 1;
    grade.cubeNeeded = true;
    for (std::size_t head = 0; head < queue.size() && grade.cubeNeeded; ++head) {
        grade.cubeNeeded = !graph.Solved(queue[head]);
        for (const cEdge& edge : graph.Out(queue[head]))
            if (edge.move < 4 && !byBall[edge.to]) {
                byBall[edge.to] = 1;
                queue.push_back(edge.to);
            }
    }
    grade.cubeStopNeeded = grade.cubeNeeded || !IsSolvable(noCube, false, options.stop);

    // Positions that can still be solved: walk back from the solved ones.
    std::vector<std::uint32_t> firstBack, back;
    BackEdges(graph, firstBack, back, [](std::size_t, const cEdge&) { return true; });
    graph.alive.assign(count, 0);
    queue.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (graph.Solved(i)) {
            graph.alive[i] = 1;
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t k = firstBack[at]; k < firstBack[at + 1]; ++k) {
            if (!graph.alive[back[k]]) {
                graph.alive[back[k]] = 1;
                queue.push_back(back[k]);
            }
        }
    }
    grade.traps = static_cast<std::uint64_t>(std::count(graph.alive.begin(), graph.alive.end(), 0));
    grade.trapShare = static_cast<double>(grade.traps) / static_cast<double>(count);
    grade.firstMoves = static_cast<int>(graph.Out(0).size());
    for (const cEdge& edge : graph.Out(0))
        grade.safeFirstMoves += graph.alive[edge.to];

    // The random player, move by move: the chance of standing on each position.
    // A solved position keeps its share (the level is over); a position with no
    // move out keeps it too (the player is stuck).
    if (options.randomPlayer) {
        std::vector<double> chance(count, 0.0), later(count, 0.0);
        chance[0] = 1.0;
        const int window = std::max(1, options.randomWindow) * grade.par;
        for (int step = 0; step < window; ++step) {
            std::fill(later.begin(), later.end(), 0.0);
            for (std::size_t i = 0; i < count; ++i) {
                if (chance[i] == 0.0)
                    continue;
                const cEdgeRange out = graph.Out(i);
                if (graph.Solved(i) || out.empty()) {
                    later[i] += chance[i];
                    continue;
                }
                const double share = chance[i] / static_cast<double>(out.size());
                for (const cEdge& edge : out)
                    later[edge.to] += share;
            }
            chance.swap(later);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (graph.Solved(i))
                grade.randomSolve += chance[i];
        }
        grade.randomSolve = std::min(1.0, grade.randomSolve);
        grade.difficulty = grade.randomSolve > 0.0 ? -std::log2(grade.randomSolve) : 999.0;
        if (grade.difficulty < 1e-9)
            grade.difficulty = 0.0;
    }

    SimulateEffort(graph, options.effort, grade, options.stop);
    if (Stopped(options.stop))
        return cGrade();
    if (!options.solutionShapes) {
        grade.shapes = {SolutionShape(grade.solution)};
    } else if (!OptimalShapes(graph, grade.par, options.solutionLimit, grade.shapes, grade.optimalSolutions)) {
        grade.tooManySolutions = true;
        grade.shapes.clear();
    }
    return grade;
}

int CompareEffort(const cGrade& grade, std::uint64_t tenths)
{
    // moves x 10 against solves x tenths, through the whole part and the rest
    // of moves x 10 / solves, which cannot overflow; a bound is moves over 1.
    const std::uint64_t solves = std::max<std::uint64_t>(grade.effortSolves, 1);
    const std::uint64_t whole = grade.effortMoves * 10 / solves, rest = grade.effortMoves * 10 % solves;
    if (whole != tenths)
        return whole < tenths ? -1 : 1;
    return rest > 0 ? 1 : 0;
}

std::string GradeTableHeading()
{
    char line[160];
    std::snprintf(line, sizeof line, "%-24s %4s %9s %7s %5s %6s %10s %10s %9s\n", "level", "par", "positions", "traps",
                  "cube", "safe", "random", "difficulty", "effort");
    return line;
}

std::string GradeTableLine(const std::string& where, const cGrade& g)
{
    char line[200];
    if (!g.solved) {
        std::snprintf(line, sizeof line, "%-24s unsolvable (or past the state limit)\n", where.c_str());
    } else if (!g.complete) {
        std::snprintf(line, sizeof line, "%-24s %4d %8llu+ past the state limit (raise --max-states)\n", where.c_str(),
                      g.par, static_cast<unsigned long long>(g.positions));
    } else {
        const std::string safe = std::to_string(g.safeFirstMoves) + "/" + std::to_string(g.firstMoves);
        std::snprintf(line, sizeof line, "%-24s %4d %9llu %6.1f%% %5s %6s %9.3g%% %10.2f %s%8.1f\n", where.c_str(),
                      g.par, static_cast<unsigned long long>(g.positions), 100.0 * g.trapShare,
                      g.cubeNeeded ? "yes" : "no", safe.c_str(), 100.0 * g.randomSolve, g.difficulty,
                      g.effortBound ? ">" : " ", g.effort);
    }
    return line;
}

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
        if (turn == 0 || shape < best)
            best = shape;
    }
    return best;
}

int LessonOf(const cGrade& grade)
{
    if (grade.cubeNeeded)
        return 4;
    if (grade.cubeStopNeeded)
        return 3;
    return grade.flames > 1 ? 2 : 1;
}

namespace {

char CellOf(const std::string& record, int i)
{
    return i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
}

// The record mirrored left to right (1), top to bottom (2), or both (3: half
// turned).
std::string Transformed(const std::string& record, int how)
{
    std::string out(kBoardCells, kCellEmpty);
    for (int i = 0; i < kBoardCells; ++i) {
        int column = i % kBoardColumns, row = i / kBoardColumns;
        if (how & 1)
            column = kBoardColumns - 1 - column;
        if (how & 2)
            row = kBoardRows - 1 - row;
        out[row * kBoardColumns + column] = CellOf(record, i);
    }
    return out;
}

// The value at share q (0 to 1) of sorted values, between the two nearest.
double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(values.size() - 1, below + 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::vector<double> Efforts(const cGradedSet& set)
{
    std::vector<double> efforts;
    for (const cGrade& g : set.grades)
        efforts.push_back(g.effort);
    return efforts;
}

std::string Figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::vector<cGradedSet> InListingOrder(const std::vector<cGradedSet>& sets)
{
    std::vector<cGradedSet> sorted = sets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const cGradedSet& a, const cGradedSet& b) { return LessByName(a.name, b.name); });
    return sorted;
}

}  // namespace

bool HasMirrorSymmetry(const std::string& record)
{
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns / 2; ++column) {
            const bool left = CellOf(record, row * kBoardColumns + column) == kCellWall;
            const bool right = CellOf(record, row * kBoardColumns + kBoardColumns - 1 - column) == kCellWall;
            if (left != right)
                return false;
        }
    return true;
}

std::vector<std::string> CheckSetRules(const std::vector<cGradedSet>& given)
{
    const std::vector<cGradedSet> sets = InListingOrder(given);
    std::vector<std::string> problems;
    std::size_t levels = 0, asymmetric = 0;
    bool allCubeSet = false;
    std::map<std::string, std::string> shapes;  // shape -> "SET LEVEL"
    std::map<std::string, std::string> boards;  // record -> "SET LEVEL"
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const cGradedSet& set = sets[s];
        levels += set.grades.size();
        if (set.grades.empty()) {
            problems.push_back(set.name + ": no level in it");
            continue;
        }
        double hardest = 0.0;
        bool graded = true;
        for (const cGrade& g : set.grades) {
            graded = graded && g.solved && g.complete && !g.effortBound;
            hardest = std::max(hardest, g.effort);
        }
        int withTraps = 0, needCube = 0, lesson = 0;
        bool lessons[5] = {};
        for (std::size_t i = 0; i < set.grades.size(); ++i) {
            const cGrade& g = set.grades[i];
            const std::string where = set.name + " " + std::to_string(i);
            const std::string record = i < set.records.size() ? set.records[i] : std::string();
            if (i < set.records.size()) {
                asymmetric += !HasMirrorSymmetry(record);
                for (int how = 0; how < 4; ++how) {
                    const auto known = boards.find(how == 0 ? record : Transformed(record, how));
                    if (known != boards.end()) {
                        problems.push_back(where + (how == 0 ? ": the same board as " : ": mirrors or turns ") +
                                           known->second);
                        break;
                    }
                }
                boards.emplace(record, where);
                if (WalledIn(record))
                    problems.push_back(where + ": walled in by a ring of walls on the board's edge");
            }
            if (!g.solved) {
                problems.push_back(where + ": no solution");
                continue;
            }
            if (!g.complete) {
                problems.push_back(where + ": too many positions to grade");
                continue;
            }
            if (g.effortBound)
                problems.push_back(where + ": no simulated attempt solved it");
            withTraps += g.traps > 0;
            needCube += g.cubeNeeded;
            if (i > 0 && g.effort + 1e-9 < set.grades[i - 1].effort)
                problems.push_back(where + ": easier than the level before it");
            if (g.par > 24 && graded && g.effort + 1e-9 < hardest)
                problems.push_back(where + ": par " + std::to_string(g.par) + " but not the hardest of its set");
            if (g.tooManySolutions)
                problems.push_back(where + ": too many optimal solutions to compare their shapes");
            for (const std::string& shape : g.shapes) {
                const auto known = shapes.emplace(shape, where);
                if (!known.second && known.first->second != where) {
                    problems.push_back(where + ": the same solution shape as " + known.first->second);
                    break;
                }
            }
            if (s == 0) {
                const int taught = LessonOf(g);
                if (taught < lesson)
                    problems.push_back(where + ": teaches an earlier idea after a later one");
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
            problems.push_back(set.name + ": fewer than half of its levels have traps");
        }
        if (needCube == static_cast<int>(set.grades.size()))
            allCubeSet = true;

        // Each set a step up from the one before it: its median above the other's
        // third quartile, and none of its levels below the other's median.
        if (s > 0 && !sets[s - 1].grades.empty()) {
            const cGradedSet& before = sets[s - 1];
            const double median = Quantile(Efforts(set), 0.5);
            const double beforeMedian = Quantile(Efforts(before), 0.5);
            const double beforeQ3 = Quantile(Efforts(before), 0.75);
            if (median <= beforeQ3) {
                problems.push_back(set.name + ": its median effort " + Figure(median) + " is not above " + before.name +
                                   "'s third quartile " + Figure(beforeQ3));
            }
            for (std::size_t i = 0; i < set.grades.size(); ++i) {
                if (set.grades[i].effort < beforeMedian) {
                    problems.push_back(set.name + " " + std::to_string(i) + ": easier than " + before.name +
                                       "'s median effort " + Figure(beforeMedian));
                }
            }
        }
    }
    if (sets.size() < 7)
        problems.push_back("fewer than 7 sets");
    if (levels < 140)
        problems.push_back("fewer than 140 levels");
    if (!allCubeSet)
        problems.push_back("no set where every level needs both pieces");
    if (asymmetric * 2 < levels) {
        problems.push_back("fewer than half of the layouts without left-right symmetry (" + std::to_string(asymmetric) +
                           " of " + std::to_string(levels) + ")");
    }
    return problems;
}

std::vector<std::string> SetSummaries(const std::vector<cGradedSet>& given)
{
    std::vector<std::string> lines;
    for (const cGradedSet& set : InListingOrder(given)) {
        if (set.grades.empty())
            continue;
        std::vector<double> difficulty;
        int asymmetric = 0;
        for (const cGrade& g : set.grades)
            difficulty.push_back(g.difficulty);
        for (const std::string& record : set.records)
            asymmetric += !HasMirrorSymmetry(record);
        const std::vector<double> efforts = Efforts(set);
        char line[320];
        std::snprintf(
            line, sizeof line,
            "%s: %zu levels; effort %.1f to %.1f, quartiles %.1f %.1f %.1f; difficulty median %.2f; %d of %zu "
            "layouts without left-right symmetry",
            set.name.c_str(), set.grades.size(), *std::min_element(efforts.begin(), efforts.end()),
            *std::max_element(efforts.begin(), efforts.end()), Quantile(efforts, 0.25), Quantile(efforts, 0.5),
            Quantile(efforts, 0.75), Quantile(difficulty, 0.5), asymmetric, set.records.size());
        lines.push_back(line);
    }
    return lines;
}
