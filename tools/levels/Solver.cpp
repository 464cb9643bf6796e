/*
 * Finds a shortest solution by a breadth-first search over positions, and separately plays a list
 * of moves on a record. The search first turns the record into a table of neighbours and flame
 * numbers, so that a position is just a flame mask and two cell numbers. Found positions are kept
 * in one growing list that serves as the queue, the store behind the hash set and, with the parent
 * and move lists beside it, the trail back to the start. These three lists must grow together.
 */
#include "Solver.h"

#include "Board.h"

#include <array>
#include <cstring>

namespace {

// Lies past the last cell, 191, yet fits the one byte a position keeps for each piece, so it never
// equals a real cell.
constexpr int kNoCell = 255;
// Directions are numbered left, right, up, down; rows count downward, so up is -1. SolveLevel
// stores these numbers in `via`.
const std::int8_t kDx[4] = {-1, 1, 0, 0};
const std::int8_t kDy[4] = {0, 0, -1, 1};

struct cState {
    std::uint64_t flames;  // bit i: flame i still burns
    std::uint8_t ball;
    std::uint8_t cube;
};

bool operator==(const cState& a, const cState& b) {
    return a.flames == b.flames && a.ball == b.ball && a.cube == b.cube;
}

// The table uses the low bits of the hash, so the shifts to the right are needed to bring the high
// bits down into them.
std::uint64_t Hash(const cState& s) {
    std::uint64_t h = s.flames * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(s.ball) << 8 | s.cube) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}

// The fixed part of a level: walls (and stray piece cells) and flame indexes.
struct cLayout {
    // next[cell][dir]: the neighbouring cell, or -1 past the edge or into a wall.
    std::array<std::array<int, 4>, kBoardCells> next;
    std::array<int, kBoardCells> flameIndex;  // -1 where no flame
    int flameCount = 0;
    int ball = kNoCell;
    int cube = kNoCell;
};

bool BuildLayout(const std::string& record, cLayout& layout) {
    bool solid[kBoardCells];
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        // Every piece cell starts out solid. Only the last ball and the last cube are freed below,
        // so extra copies stay as obstacles.
        solid[i] = code == kCellWall || code == kCellBall || code == kCellCube;
        layout.flameIndex[i] = -1;
        if (code == kCellFlame) {
            if (layout.flameCount == kMaxSolverFlames) return false;
            layout.flameIndex[i] = layout.flameCount++;
        }
        if (code == kCellBall) layout.ball = i;
        if (code == kCellCube) layout.cube = i;
    }
    // The pieces' own cells are free floor once they move.
    if (layout.ball != kNoCell) solid[layout.ball] = false;
    if (layout.cube != kNoCell) solid[layout.cube] = false;
    for (int i = 0; i < kBoardCells; ++i) {
        const int column = i % kBoardColumns, row = i / kBoardColumns;
        for (int d = 0; d < 4; ++d) {
            const int c = column + kDx[d], r = row + kDy[d];
            const int n = r * kBoardColumns + c;
            // The column has to be checked, not just the index: going right from cell 15 gives n =
            // 16, which is a real cell, but at the start of the next row. IsOnBoard also comes
            // first so that solid is not read out of range.
            layout.next[i][d] = (IsOnBoard(c, r) && !solid[n]) ? n : -1;
        }
    }
    return true;
}

// One whole slide of a piece from `state`; false when it does not move.
bool SlidePiece(const cLayout& layout, const cState& state, bool ball, int dir, cState& out) {
    out = state;
    int at = ball ? state.ball : state.cube;
    if (at == kNoCell) return false;
    const int other = ball ? state.cube : state.ball;
    for (;;) {
        const int n = layout.next[at][dir];
        if (n < 0 || n == other) break;
        const int flame = layout.flameIndex[n];
        if (flame >= 0 && (out.flames >> flame & 1u)) {
            if (!ball) break;
            out.flames &= ~(std::uint64_t{1} << flame);
        }
        at = n;
    }
    if (ball) {
        // A slide is straight, so ending on the starting cell means that no step was taken, and no
        // flame was put out either.
        if (at == state.ball) return false;
        out.ball = static_cast<std::uint8_t>(at);
    } else {
        if (at == state.cube) return false;
        out.cube = static_cast<std::uint8_t>(at);
    }
    return true;
}

// Open addressing over indexes into the state list.
class cStateSet {
public:
    explicit cStateSet(const std::vector<cState>& states) : list(states) { slots.assign(1u << 12, kEmpty); }

    // Index of the state when present, else kEmpty after inserting `index`.
    std::uint32_t FindOrInsert(const cState& s, std::uint32_t index) {
        // At most half the slots are used, so a probe always meets an empty one and ends. The
        // first 4096 slots hold 2048 states before they double.
        if ((used + 1) * 2 > slots.size()) Grow();
        // Works as a remainder only because the slot count is a power of two.
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = Hash(s) & mask;; i = (i + 1) & mask) {
            if (slots[i] == kEmpty) {
                slots[i] = index;
                ++used;
                return kEmpty;
            }
            if (list[slots[i]] == s) return slots[i];
        }
    }
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

private:
    void Grow() {
        std::vector<std::uint32_t> old;
        old.swap(slots);
        slots.assign(old.size() * 2, kEmpty);
        const std::size_t mask = slots.size() - 1;
        for (std::uint32_t index : old) {
            if (index == kEmpty) continue;
            std::size_t i = Hash(list[index]) & mask;
            while (slots[i] != kEmpty) i = (i + 1) & mask;
            slots[i] = index;
        }
    }
    const std::vector<cState>& list;
    std::vector<std::uint32_t> slots;
    std::size_t used = 0;
};

}  // namespace

// The piece, then the direction: the ball going right is "BR", the cube going up "CU".
std::string MoveName(const cSolverMove& move) {
    std::string name(1, move.ball ? 'B' : 'C');
    name += move.dx < 0 ? 'L' : move.dx > 0 ? 'R' : move.dy < 0 ? 'U' : 'D';
    return name;
}

cSolveResult SolveLevel(const std::string& record, const cSolveOptions& options) {
    cSolveResult result;
    cLayout layout;
    if (!BuildLayout(record, layout)) {
        result.status = eSolveStatus::tooManyFlames;
        return result;
    }
    std::vector<cState> states;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> via;  // piece * 4 + direction of the move into the state
    cStateSet seen(states);
    // One bit for each flame: three flames give binary 111. Sixty-four need their own case because
    // shifting a 64-bit value by 64 is undefined.
    const std::uint64_t all =
        layout.flameCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << layout.flameCount) - 1;
    states.push_back(cState{all, static_cast<std::uint8_t>(layout.ball), static_cast<std::uint8_t>(layout.cube)});
    parent.push_back(0);
    via.push_back(0);
    seen.FindOrInsert(states[0], 0);

    auto finish = [&](std::uint32_t index) {
        result.status = eSolveStatus::solved;
        // Follows the parents back to state 0, the start, which has no move of its own. Moves are
        // met last to first, so each goes in at the front.
        for (std::uint32_t i = index; i != 0; i = parent[i]) {
            const int piece = via[i] / 4, dir = via[i] % 4;
            result.moves.insert(result.moves.begin(), cSolverMove{piece == 0, kDx[dir], kDy[dir]});
        }
        result.statesSeen = states.size();
        return result;
    };
    // With no flames the level is already solved, by zero moves.
    if (all == 0) return finish(0);

    // When the cube may not move it still stands on the board as a stop.
    const int pieces = options.cubeMayMove ? 2 : 1;
    for (std::size_t head = 0; head < states.size(); ++head) {
        // A copy, because the push_back below may move the list's storage.
        const cState current = states[head];
        for (int piece = 0; piece < pieces; ++piece) {
            for (int dir = 0; dir < 4; ++dir) {
                cState next;
                if (!SlidePiece(layout, current, piece == 0, dir, next)) continue;
                const std::uint32_t index = static_cast<std::uint32_t>(states.size());
                if (seen.FindOrInsert(next, index) != cStateSet::kEmpty) continue;
                states.push_back(next);
                parent.push_back(static_cast<std::uint32_t>(head));
                via.push_back(static_cast<std::uint8_t>(piece * 4 + dir));
                // States are found in order of their distance from the start, so the first one
                // without flames ends a shortest solution. Testing before the limit lets a
                // solution count even when it is the state that reaches it.
                if (next.flames == 0) return finish(index);
                if (states.size() >= options.stateLimit) {
                    result.status = eSolveStatus::gaveUp;
                    result.statesSeen = states.size();
                    return result;
                }
            }
        }
    }
    // The queue ran dry, so every reachable position was tried. Giving up at the limit proves
    // nothing and has its own status.
    result.status = eSolveStatus::unsolvable;
    result.statesSeen = states.size();
    return result;
}

// Plays the moves on the cells themselves, by the same rules as SlidePiece. A move that changes
// nothing, or whose piece is missing, does not stop the play; it only makes *allChanged false.
std::string ApplyMoves(const std::string& record, const std::vector<cSolverMove>& moves, bool* allChanged) {
    std::string cells = record;
    cells.resize(kBoardCells, kCellEmpty);
    bool changed = true;
    // Stray piece cells are obstacles; the real pieces are the last ones.
    int ball = -1, cube = -1;
    for (int i = 0; i < kBoardCells; ++i) {
        if (cells[i] == kCellBall) ball = i;
        if (cells[i] == kCellCube) cube = i;
    }
    for (const cSolverMove& move : moves) {
        int& at = move.ball ? ball : cube;
        if (at < 0) {
            changed = false;
            continue;
        }
        const int start = at;
        int column = at % kBoardColumns, row = at / kBoardColumns;
        bool putOut = false;
        for (;;) {
            const int c = column + move.dx, r = row + move.dy;
            if (!IsOnBoard(c, r)) break;
            char& code = cells[r * kBoardColumns + c];
            if (code == kCellWall || code == kCellBall || code == kCellCube) break;
            if (code == kCellFlame) {
                if (!move.ball) break;
                code = kCellEmpty;
                putOut = true;
            }
            column = c;
            row = r;
        }
        at = row * kBoardColumns + column;
        if (at == start && !putOut) changed = false;
        // The old cell is cleared before the piece is written: in the other order, a piece that
        // did not move would be erased.
        cells[start] = kCellEmpty;
        cells[at] = move.ball ? kCellBall : kCellCube;
    }
    if (allChanged) *allChanged = changed;
    return cells;
}
