#include "play/Solver.h"

#include "play/Board.h"
#include "play/SlideRule.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kNoCell = 255;
const std::int8_t kDx[4] = {-1, 1, 0, 0};
const std::int8_t kDy[4] = {0, 0, -1, 1};

// The fixed part of a level: the cells a slide may run over, and the flames.
struct cLayout {
    // ray[cell][dir]: the cells a piece at `cell` could cross toward `dir` on the
    // floor alone (no flame, no other piece), nearest first; rayLength of them.
    std::array<std::array<std::array<std::uint8_t, kBoardColumns>, 4>, kBoardCells> ray;
    std::array<std::array<std::uint8_t, 4>, kBoardCells> rayLength;
    std::array<std::uint64_t, kBoardCells> flameBit;  // the flame's bit in a state, 0 where none
    int flameCount = 0;
    int ball = kNoCell;
    int cube = kNoCell;
};

// The board as the rules see it, with the two pieces at ballCell and cubeCell
// (-1: missing). Any other 'B' or 'C' cell is an obstacle.
bool BuildLayout(const std::string& record, int ballCell, int cubeCell, cLayout& layout)
{
    char floor[kBoardCells];
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        layout.flameBit[i] = 0;
        floor[i] = code;
        if (code == kCellFlame) {
            if (layout.flameCount == kMaxSolverFlames)
                return false;
            layout.flameBit[i] = std::uint64_t{1} << layout.flameCount++;
            floor[i] = kCellEmpty;
        }
    }
    if (ballCell >= 0 && ballCell < kBoardCells) {
        layout.ball = ballCell;
        floor[ballCell] = kCellEmpty;
    }
    if (cubeCell >= 0 && cubeCell < kBoardCells && cubeCell != layout.ball) {
        layout.cube = cubeCell;
        floor[cubeCell] = kCellEmpty;
    }
    const auto floorAt = [&floor](int column, int row) { return floor[row * kBoardColumns + column]; };
    for (int i = 0; i < kBoardCells; ++i) {
        const int column = i % kBoardColumns, row = i / kBoardColumns;
        for (int d = 0; d < 4; ++d) {
            const int length = FreeCellsAhead(column, row, kDx[d], kDy[d], true, floorAt);
            layout.rayLength[i][d] = static_cast<std::uint8_t>(length);
            for (int k = 0; k < length; ++k) {
                layout.ray[i][d][k] =
                    static_cast<std::uint8_t>((row + kDy[d] * (k + 1)) * kBoardColumns + column + kDx[d] * (k + 1));
            }
        }
    }
    return true;
}

// A state in one 64-bit word: up to 48 flames, the ball's and the cube's cells.
// No state is 0 (the two pieces never share cell 0), so 0 marks a free slot.
struct cNarrowKey {
    std::uint64_t word = 0;
    static constexpr int kMaxFlames = 48;
    static cNarrowKey Make(std::uint64_t flames, int ball, int cube)
    {
        return cNarrowKey{flames | static_cast<std::uint64_t>(ball) << 48 | static_cast<std::uint64_t>(cube) << 56};
    }
    std::uint64_t Flames() const { return word & 0xFFFFFFFFFFFFull; }
    int Ball() const { return static_cast<int>(word >> 48 & 0xFF); }
    int Cube() const { return static_cast<int>(word >> 56); }
    bool Empty() const { return word == 0; }
    bool operator==(const cNarrowKey& other) const { return word == other.word; }
    std::uint64_t Hash() const { return word; }
};

// Up to 64 flames: the pieces in a word of their own.
struct cWideKey {
    std::uint64_t flames = 0;
    std::uint32_t pieces = 0;
    static constexpr int kMaxFlames = 64;
    static cWideKey Make(std::uint64_t flames, int ball, int cube)
    {
        return cWideKey{flames, static_cast<std::uint32_t>(ball << 8 | cube)};
    }
    std::uint64_t Flames() const { return flames; }
    int Ball() const { return static_cast<int>(pieces >> 8); }
    int Cube() const { return static_cast<int>(pieces & 0xFF); }
    bool Empty() const { return pieces == 0; }
    bool operator==(const cWideKey& other) const { return flames == other.flames && pieces == other.pieces; }
    std::uint64_t Hash() const { return flames ^ (static_cast<std::uint64_t>(pieces) * 0x9E3779B97F4A7C15ull); }
};
static_assert(cWideKey::kMaxFlames == kMaxSolverFlames, "the wide key holds every flame the solver takes");

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Open addressing over the keys themselves, at most three quarters full. The
// memory is kept from one search to the next (up to kKeptSize slots): a
// search starts small again, but in memory already paged in.
template <class Key>
class cKeySet {
public:
    static constexpr std::size_t kFirstSize = 1u << 12;
    static constexpr std::size_t kKeptSize = 1u << 20;  // 8 or 16 MB of keys

    cKeySet() { Reset(); }

    // Empties the set for another search.
    void Reset()
    {
        if (table.size() > kKeptSize) {
            std::vector<Key>().swap(table);
            std::vector<Key>().swap(spare);
        }
        size = kFirstSize;
        if (table.size() < size)
            table.resize(size);
        std::fill(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size), Key{});
        mask = size - 1;
        used = 0;
    }

    // Asks the processor to fetch the key's first slot ahead of Insert.
    void Prefetch(const Key& key) const { __builtin_prefetch(&table[Mix(key.Hash()) & mask]); }

    // False when the key was already there; else inserts it.
    bool Insert(const Key& key)
    {
        if ((used + 1) * 4 > size * 3)
            Grow();
        for (std::size_t i = Mix(key.Hash()) & mask;; i = (i + 1) & mask) {
            if (table[i].Empty()) {
                table[i] = key;
                ++used;
                return true;
            }
            if (table[i] == key)
                return false;
        }
    }

private:
    void Grow()
    {
        const std::size_t grown = size * 2;
        if (spare.size() < grown)
            spare.resize(grown);
        std::fill(spare.begin(), spare.begin() + static_cast<std::ptrdiff_t>(grown), Key{});
        const std::size_t grownMask = grown - 1;
        for (std::size_t k = 0; k < size; ++k) {
            const Key& key = table[k];
            if (key.Empty())
                continue;
            std::size_t i = Mix(key.Hash()) & grownMask;
            while (!spare[i].Empty())
                i = (i + 1) & grownMask;
            spare[i] = key;
        }
        table.swap(spare);
        size = grown;
        mask = grownMask;
    }
    std::vector<Key> table;  // the first `size` slots are the set
    std::vector<Key> spare;  // the next table while growing
    std::size_t size = 0;
    std::size_t mask = 0;
    std::size_t used = 0;
};

// One whole slide of a piece; false when the state stays the same.
template <bool kBall>
inline __attribute__((always_inline)) bool SlidePiece(const cLayout& layout, std::uint64_t& flames, int& at, int other,
                                                      int dir)
{
    const std::uint8_t* ray = layout.ray[at][dir].data();
    const int length = layout.rayLength[at][dir];
    int end = at;
    for (int k = 0; k < length; ++k) {
        const int cell = ray[k];
        const bool burning = (flames & layout.flameBit[cell]) != 0;
        const char code = cell == other ? kCellCube : burning ? kCellFlame : kCellEmpty;
        if (!PieceMayEnter(code, kBall))
            break;
        if (kBall)
            flames &= ~layout.flameBit[cell];
        end = cell;
    }
    if (end == at)
        return false;
    at = end;
    return true;
}

// The breadth-first search from the layout's start, each state keyed by Key.
template <class Key>
cSolveResult Search(const cLayout& layout, const cSolveOptions& options)
{
    cSolveResult result;
    // Each state found, in the order found, with the state it came from and the
    // move (piece * 4 + direction) that led to it.
    struct cNode {
        Key key;
        std::uint32_t parent;
        std::uint8_t via;
    };
    // Kept from one search to the next on the same thread: a worker that
    // searches after every move then no longer asks the system for fresh pages
    // each time. Past a million states the memory goes back.
    static thread_local std::vector<cNode> nodes;
    static thread_local cKeySet<Key> seen;
    if (nodes.capacity() > cKeySet<Key>::kKeptSize)
        std::vector<cNode>().swap(nodes);
    nodes.clear();
    nodes.reserve(1u << 15);
    seen.Reset();
    const std::uint64_t all = layout.flameCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << layout.flameCount) - 1;
    nodes.push_back(cNode{Key::Make(all, layout.ball, layout.cube), 0, 0});
    seen.Insert(nodes[0].key);

    auto finish = [&](std::uint32_t index) {
        result.status = eSolveStatus::solved;
        for (std::uint32_t i = index; i != 0; i = nodes[i].parent) {
            const int piece = nodes[i].via / 4, dir = nodes[i].via % 4;
            result.moves.push_back(cSolverMove{piece == 0, kDx[dir], kDy[dir]});
        }
        std::reverse(result.moves.begin(), result.moves.end());
        result.statesSeen = nodes.size();
        return result;
    };
    if (all == 0)
        return finish(0);

    const bool cubeMoves = options.cubeMayMove && layout.cube != kNoCell;
    const bool ballMoves = layout.ball != kNoCell;
    // The successors of a state, their slots in the set fetched at once.
    struct cSuccessors {
        Key key[8];
        std::uint8_t via[8];
        int count = 0;
    };
    const auto expand = [&](const Key& current, cSuccessors& out) {
        const std::uint64_t flames = current.Flames();
        const int ball = current.Ball(), cube = current.Cube();
        out.count = 0;
        for (int piece = 0; piece < 2; ++piece) {
            if (piece == 0 ? !ballMoves : !cubeMoves)
                continue;
            for (int dir = 0; dir < 4; ++dir) {
                std::uint64_t nextFlames = flames;
                int nextBall = ball, nextCube = cube;
                const bool moved = piece == 0 ? SlidePiece<true>(layout, nextFlames, nextBall, cube, dir)
                                              : SlidePiece<false>(layout, nextFlames, nextCube, ball, dir);
                if (!moved)
                    continue;
                out.key[out.count] = Key::Make(nextFlames, nextBall, nextCube);
                out.via[out.count] = static_cast<std::uint8_t>(piece * 4 + dir);
                seen.Prefetch(out.key[out.count]);
                ++out.count;
            }
        }
    };
    // The set is far larger than the caches: the successors of the next
    // kAhead states are worked out (and their slots fetched) before this
    // state's are looked up, so the memory has time to answer.
    constexpr std::size_t kAhead = 4;
    cSuccessors ring[kAhead + 1];
    std::size_t expanded = 0;  // nodes [0, expanded) have their successors worked out
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        if ((head & 4095) == 4095 && options.stop != nullptr && options.stop->load(std::memory_order_relaxed)) {
            result.status = eSolveStatus::gaveUp;
            result.statesSeen = nodes.size();
            return result;
        }
        for (; expanded < nodes.size() && expanded <= head + kAhead; ++expanded) {
            expand(nodes[expanded].key, ring[expanded % (kAhead + 1)]);
        }
        const cSuccessors& current = ring[head % (kAhead + 1)];
        // A slide straight back to the state this one came from is common and
        // known without a look-up.
        const Key parent = nodes[nodes[head].parent].key;
        for (int i = 0; i < current.count; ++i) {
            if (current.key[i] == parent || !seen.Insert(current.key[i]))
                continue;
            const std::uint32_t index = static_cast<std::uint32_t>(nodes.size());
            nodes.push_back(cNode{current.key[i], static_cast<std::uint32_t>(head), current.via[i]});
            if (current.key[i].Flames() == 0)
                return finish(index);
            if (nodes.size() >= options.stateLimit) {
                result.status = eSolveStatus::gaveUp;
                result.statesSeen = nodes.size();
                return result;
            }
        }
    }
    result.status = eSolveStatus::unsolvable;
    result.statesSeen = nodes.size();
    return result;
}

// The last 'B' and 'C' cells of a record, -1 where none: the pieces as the game
// loads them.
void FindPieces(const std::string& record, int& ball, int& cube)
{
    ball = cube = -1;
    for (int i = 0; i < kBoardCells && i < static_cast<int>(record.size()); ++i) {
        if (record[i] == kCellBall)
            ball = i;
        if (record[i] == kCellCube)
            cube = i;
    }
}

}  // namespace

std::string MoveName(const cSolverMove& move)
{
    std::string name(1, move.ball ? 'B' : 'C');
    name += move.dx < 0 ? 'L' : move.dx > 0 ? 'R' : move.dy < 0 ? 'U' : 'D';
    return name;
}

cSolveResult SolvePosition(const std::string& cells, int ballCell, int cubeCell, const cSolveOptions& options)
{
    cSolveResult result;
    // About 40 kB: on the heap, so that a worker thread's stack stays small.
    std::unique_ptr<cLayout> layout(new cLayout);
    if (!BuildLayout(cells, ballCell, cubeCell, *layout)) {
        result.status = eSolveStatus::tooManyFlames;
        return result;
    }
    if (layout->flameCount <= cNarrowKey::kMaxFlames)
        return Search<cNarrowKey>(*layout, options);
    return Search<cWideKey>(*layout, options);
}

cSolveResult SolveLevel(const std::string& record, const cSolveOptions& options)
{
    int ball, cube;
    FindPieces(record, ball, cube);
    return SolvePosition(record, ball, cube, options);
}

std::string ApplyMoves(const std::string& record, const std::vector<cSolverMove>& moves, bool* allChanged)
{
    std::string cells = record;
    cells.resize(kBoardCells, kCellEmpty);
    bool changed = true;
    // Stray piece cells are obstacles; the real pieces are the last ones.
    int ball, cube;
    FindPieces(cells, ball, cube);
    const auto cellAt = [&cells](int column, int row) { return cells[row * kBoardColumns + column]; };
    for (const cSolverMove& move : moves) {
        int& at = move.ball ? ball : cube;
        if (at < 0) {
            changed = false;
            continue;
        }
        const int start = at;
        const int column = at % kBoardColumns, row = at / kBoardColumns;
        const int free = FreeCellsAhead(column, row, move.dx, move.dy, move.ball, cellAt);
        for (int k = 1; k <= free; ++k) {
            char& code = cells[(row + move.dy * k) * kBoardColumns + column + move.dx * k];
            if (code == kCellFlame)
                code = kCellEmpty;
        }
        at = (row + move.dy * free) * kBoardColumns + column + move.dx * free;
        if (free == 0)
            changed = false;
        cells[start] = kCellEmpty;
        cells[at] = move.ball ? kCellBall : kCellCube;
    }
    if (allChanged)
        *allChanged = changed;
    return cells;
}
