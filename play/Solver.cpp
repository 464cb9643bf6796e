#include "play/Solver.h"

#include "play/Board.h"
#include "play/SlideRule.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace {

constexpr int kNoCell = 255;
const std::int8_t kDx[4] = {-1, 1, 0, 0};
const std::int8_t kDy[4] = {0, 0, -1, 1};

// The fixed part of a level: how far a slide may run on the floor alone, and
// the flames. Flames are numbered in cell order, so along a ray that runs
// toward higher cells the nearest flame has the lowest bit, and along one that
// runs toward lower cells the highest: a slide finds its end without walking.
struct cLayout {
    // rayLength[cell][dir]: how many cells a piece at `cell` could cross toward
    // `dir` on the floor alone (no flame, no other piece).
    std::array<std::array<std::uint8_t, 4>, kBoardCells> rayLength;
    // rayFlames[cell][dir][k]: the flames among the first k of those cells.
    std::array<std::array<std::array<std::uint64_t, kBoardColumns>, 4>, kBoardCells> rayFlames;
    std::array<std::uint8_t, kMaxSolverFlames> flameCell;  // the cell of each flame bit
    int flameCount = 0;
    int ball = kNoCell;
    int cube = kNoCell;
};

// The step from one cell to the next toward each direction.
const int kStep[4] = {-1, 1, -kBoardColumns, kBoardColumns};

// The board as the rules see it, with the two pieces at ballCell and cubeCell
// (-1: missing). Any other 'B' or 'C' cell is an obstacle.
bool BuildLayout(const std::string& record, int ballCell, int cubeCell, cLayout& layout)
{
    char floor[kBoardCells];
    std::uint64_t flameBit[kBoardCells];
    for (int i = 0; i < kBoardCells; ++i) {
        const char code = i < static_cast<int>(record.size()) ? record[i] : kCellEmpty;
        flameBit[i] = 0;
        floor[i] = code;
        if (code == kCellFlame) {
            if (layout.flameCount == kMaxSolverFlames)
                return false;
            layout.flameCell[layout.flameCount] = static_cast<std::uint8_t>(i);
            flameBit[i] = std::uint64_t{1} << layout.flameCount++;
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
            std::uint64_t flames = 0;
            layout.rayFlames[i][d][0] = 0;
            for (int k = 1; k < kBoardColumns; ++k) {
                if (k <= length)
                    flames |= flameBit[i + kStep[d] * k];
                layout.rayFlames[i][d][k] = flames;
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

// The slots of a key set, in memory of their own. The sets of long searches
// are far larger than the caches, and every look-up lands on a page of its
// own: in huge pages, where the system gives them, a look-up seldom waits for
// the page tables as well as for the memory.
template <class Key>
class cSlots {
public:
    cSlots() = default;
    ~cSlots() { Free(); }
    cSlots(const cSlots&) = delete;
    cSlots& operator=(const cSlots&) = delete;

    Key* Data() const { return slots; }
    std::size_t Capacity() const { return capacity; }

    // At least count slots, all empty.
    void Clear(std::size_t count)
    {
        if (count > capacity) {
            Free();
            const std::size_t bytes = (count * sizeof(Key) + kHugePage - 1) / kHugePage * kHugePage;
            slots = static_cast<Key*>(std::aligned_alloc(kHugePage, bytes));
            if (!slots)
                throw std::bad_alloc();
            madvise(slots, bytes, MADV_HUGEPAGE);
            capacity = bytes / sizeof(Key);
        }
        std::memset(static_cast<void*>(slots), 0, count * sizeof(Key));
    }
    void Free()
    {
        std::free(slots);
        slots = nullptr;
        capacity = 0;
    }
    void Swap(cSlots& other)
    {
        std::swap(slots, other.slots);
        std::swap(capacity, other.capacity);
    }

private:
    static constexpr std::size_t kHugePage = std::size_t{1} << 21;
    Key* slots = nullptr;
    std::size_t capacity = 0;
};

// Open addressing over the keys themselves, at most half full. The
// memory is kept from one search to the next (up to kKeptSize slots), and a
// search starts at the size the last one on its thread ended with: the play
// screen asks about one position of a level after another, whose searches are
// alike, and a set that grows moves every key it holds each time.
template <class Key>
class cKeySet {
public:
    static constexpr int kFirstBits = 12;
    static constexpr int kKeptBits = 20;
    static constexpr std::size_t kKeptSize = std::size_t{1} << kKeptBits;  // 8 or 16 MB of keys

    cKeySet() { Reset(); }

    // Empties the set for another search, at the size the last one ended with
    // (the smallest that held its keys).
    void Reset()
    {
        if (table.Capacity() > kKeptSize) {
            table.Free();
            spare.Free();
        }
        int start = kFirstBits;
        while (start < kKeptBits && used * 2 > (std::size_t{1} << start))
            ++start;
        bits = start;
        size = std::size_t{1} << bits;
        table.Clear(size);
        used = 0;
    }

    // The hash a key is placed by, for Prefetch and Insert.
    static std::uint64_t Hash(const Key& key) { return Mix(key.Hash()); }

    // Asks the processor to fetch the first slot of the key of `hash` ahead of Insert.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(table.Data() + (hash & (size - 1))); }

    // False when the key (whose Hash is hash) was already there; else inserts it.
    bool Insert(const Key& key, std::uint64_t hash)
    {
        if ((used + 1) * 2 > size)
            Grow();
        Key* slots = table.Data();
        const std::size_t mask = size - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots[i].Empty()) {
                slots[i] = key;
                ++used;
                return true;
            }
            if (slots[i] == key)
                return false;
        }
    }

private:
    void Grow()
    {
        const int grownBits = bits + 1;
        const std::size_t grown = std::size_t{1} << grownBits;
        spare.Clear(grown);
        const std::size_t grownMask = grown - 1;
        const Key* from = table.Data();
        Key* to = spare.Data();
        for (std::size_t k = 0; k < size; ++k) {
            const Key& key = from[k];
            if (key.Empty())
                continue;
            std::size_t i = Hash(key) & grownMask;
            while (!to[i].Empty())
                i = (i + 1) & grownMask;
            to[i] = key;
        }
        table.Swap(spare);
        bits = grownBits;
        size = grown;
    }
    cSlots<Key> table;  // the first `size` slots are the set
    cSlots<Key> spare;  // the next table while growing
    int bits = 0;       // size is 2 to the power bits
    std::size_t size = 0;
    std::size_t used = 0;
};

// How many cells lie between `at` and `other` when `other` stands ahead of `at`
// toward kDir on the same row or column; kBoardColumns (longer than any slide)
// when it does not.
template <int kDir>
inline int CellsBefore(int at, int other)
{
    const bool sameRow = at / kBoardColumns == other / kBoardColumns;
    const bool sameColumn = at % kBoardColumns == other % kBoardColumns;
    if (kDir == 0)
        return sameRow && other < at ? at - other - 1 : kBoardColumns;
    if (kDir == 1)
        return sameRow && other > at ? other - at - 1 : kBoardColumns;
    if (kDir == 2)
        return sameColumn && other < at ? (at - other) / kBoardColumns - 1 : kBoardColumns;
    return sameColumn && other > at ? (other - at) / kBoardColumns - 1 : kBoardColumns;
}

// One whole slide of a piece toward kDir; false when the state stays the same.
// The slide runs until the floor ends, the other piece stands in the way or,
// for the cube, a burning flame does (PieceMayEnter); the ball puts out the
// flames it crosses. A missing other piece stands on kNoCell, in no row of the
// board and in a column whose cells below it the board does not have.
template <bool kBall, int kDir>
inline __attribute__((always_inline)) bool SlidePiece(const cLayout& layout, std::uint64_t& flames, int& at, int other)
{
    int cells = std::min<int>(layout.rayLength[at][kDir], CellsBefore<kDir>(at, other));
    const std::uint64_t crossed = layout.rayFlames[at][kDir][cells] & flames;
    if (kBall) {
        flames &= ~crossed;
    } else if (crossed != 0) {
        // The nearest burning flame stops the cube on the cell before it.
        const int bit = (kDir & 1) ? __builtin_ctzll(crossed) : 63 - __builtin_clzll(crossed);
        const int distance = layout.flameCell[bit] - at;
        cells = (kDir & 1 ? distance : -distance) / (kDir < 2 ? 1 : kBoardColumns) - 1;
    }
    at += kStep[kDir] * cells;
    return cells != 0;
}

// The successors of a state in the order the search takes them (the ball left,
// right, up, down, then the cube), those that change nothing left out.
template <class Key>
struct cSuccessors {
    Key key[8];
    std::uint64_t hash[8];  // cKeySet's hash of each key
    std::uint8_t via[8];    // piece * 4 + direction
    int count = 0;
};

// Adds the slide of one piece toward kDir to out; written whether or not it
// changes the state, counted only when it does, so that no branch waits on it.
template <class Key, bool kBall, int kDir>
inline __attribute__((always_inline)) void AddSlide(const cLayout& layout, std::uint64_t flames, int ball, int cube,
                                                    cSuccessors<Key>& out)
{
    int at = kBall ? ball : cube;
    const bool moved = SlidePiece<kBall, kDir>(layout, flames, at, kBall ? cube : ball);
    out.key[out.count] = Key::Make(flames, kBall ? at : ball, kBall ? cube : at);
    out.via[out.count] = static_cast<std::uint8_t>((kBall ? 0 : 4) + kDir);
    out.count += moved ? 1 : 0;
}

template <class Key, bool kBall>
inline __attribute__((always_inline)) void AddSlides(const cLayout& layout, std::uint64_t flames, int ball, int cube,
                                                     cSuccessors<Key>& out)
{
    AddSlide<Key, kBall, 0>(layout, flames, ball, cube, out);
    AddSlide<Key, kBall, 1>(layout, flames, ball, cube, out);
    AddSlide<Key, kBall, 2>(layout, flames, ball, cube, out);
    AddSlide<Key, kBall, 3>(layout, flames, ball, cube, out);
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
    seen.Insert(nodes[0].key, cKeySet<Key>::Hash(nodes[0].key));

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
    // The successors of a state, their slots in the set fetched at once. A
    // missing piece never moves, so the other one never meets it.
    const auto expand = [&](const Key& current, cSuccessors<Key>& out) {
        const std::uint64_t flames = current.Flames();
        const int ball = current.Ball(), cube = current.Cube();
        out.count = 0;
        if (ballMoves)
            AddSlides<Key, true>(layout, flames, ball, cube, out);
        if (cubeMoves)
            AddSlides<Key, false>(layout, flames, ball, cube, out);
        for (int i = 0; i < out.count; ++i) {
            out.hash[i] = cKeySet<Key>::Hash(out.key[i]);
            seen.Prefetch(out.hash[i]);
        }
    };
    // The set is far larger than the caches: the successors of the next
    // kAhead states are worked out (and their slots fetched) before this
    // state's are looked up, so the memory has time to answer.
    constexpr std::size_t kAhead = 4;
    cSuccessors<Key> ring[kAhead + 1];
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
        const cSuccessors<Key>& current = ring[head % (kAhead + 1)];
        // A slide straight back to the state this one came from is common and
        // known without a look-up.
        const Key parent = nodes[nodes[head].parent].key;
        for (int i = 0; i < current.count; ++i) {
            if (current.key[i] == parent || !seen.Insert(current.key[i], current.hash[i]))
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
