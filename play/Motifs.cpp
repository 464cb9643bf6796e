#include "play/Motifs.h"

#include "play/Board.h"

#include <algorithm>

namespace {

using cRandom = cLevelRandom;

// A maze's passages: cells (2i, 2j) for i below 8 and j below 6.
constexpr int kMazeColumns = 8, kMazeRows = 6;

const int kDc[4] = {-1, 1, 0, 0};
const int kDr[4] = {0, 0, -1, 1};

char At(const std::string& cells, int column, int row)
{
    return IsOnBoard(column, row) ? cells[CellIndex(column, row)] : kCellWall;
}

bool IsWallAt(const std::string& cells, int column, int row)
{
    return IsOnBoard(column, row) && cells[CellIndex(column, row)] == kCellWall;
}

// Whether a block of w x h floor cells at (column, row) fits with a floor cell
// all round it (diagonals too), so that it touches no other wall.
bool BlockFits(const std::string& cells, int column, int row, int w, int h)
{
    if (column < 0 || row < 0 || column + w > kBoardColumns || row + h > kBoardRows)
        return false;
    for (int r = row - 1; r <= row + h; ++r) {
        for (int c = column - 1; c <= column + w; ++c) {
            if (!IsOnBoard(c, r))
                continue;
            const char code = cells[CellIndex(c, r)];
            const bool inside = c >= column && c < column + w && r >= row && r < row + h;
            if (code == kCellWall || (inside && code != kCellEmpty))
                return false;
        }
    }
    return true;
}

// The kinds of block a motif puts down.
enum class eBlock {
    small,   // one to two cells a side, two cells at least
    island,  // two to four cells a side, its corners now and then cut round
};

// The cells of a new block of that kind, at the origin.
std::vector<std::pair<int, int>> BlockShape(eBlock kind, cRandom& random)
{
    std::vector<std::pair<int, int>> shape;
    const int low = kind == eBlock::island ? 2 : 1, high = kind == eBlock::island ? 4 : 2;
    int w = low + random.Below(high - low + 1), h = low + random.Below(high - low + 1);
    if (w * h < 2)
        (random.Below(2) == 0 ? w : h) = 2;
    if (kind == eBlock::island && w * h < 6)
        (w < h ? w : h) = 3;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const bool corner = (c == 0 || c == w - 1) && (r == 0 || r == h - 1);
            // Rounded: big islands lose some corners, a small block now and then one.
            const int cut = kind == eBlock::island ? (w >= 3 && h >= 3 ? 2 : 4) : (w == 2 && h == 2 ? 4 : 0);
            if (corner && cut > 0 && random.Below(cut) == 0)
                continue;
            shape.emplace_back(c, r);
        }
    }
    return shape;
}

// Puts down a block of that kind where it touches no other wall, not even at
// a corner. False when no place was found.
bool PlaceBlock(std::string& cells, cRandom& random, eBlock kind)
{
    for (int tries = 0; tries < 60; ++tries) {
        const std::vector<std::pair<int, int>> shape = BlockShape(kind, random);
        int w = 0, h = 0;
        for (const auto& cell : shape) {
            w = std::max(w, cell.first + 1);
            h = std::max(h, cell.second + 1);
        }
        const int column = random.Below(kBoardColumns - w + 1);
        const int row = random.Below(kBoardRows - h + 1);
        if (!BlockFits(cells, column, row, w, h))
            continue;
        for (const auto& cell : shape)
            cells[CellIndex(column + cell.first, row + cell.second)] = kCellWall;
        return true;
    }
    return false;
}

// The wall cells joined to `cell` side by side.
std::vector<int> Component(const std::string& cells, int cell)
{
    std::vector<int> found{cell};
    std::vector<char> seen(kBoardCells, 0);
    seen[cell] = 1;
    for (std::size_t head = 0; head < found.size(); ++head) {
        const int c = found[head] % kBoardColumns, r = found[head] / kBoardColumns;
        for (int d = 0; d < 4; ++d) {
            const int nc = c + kDc[d], nr = r + kDr[d];
            if (IsWallAt(cells, nc, nr) && !seen[CellIndex(nc, nr)]) {
                seen[CellIndex(nc, nr)] = 1;
                found.push_back(CellIndex(nc, nr));
            }
        }
    }
    return found;
}

int RandomWall(const std::string& cells, cRandom& random)
{
    std::vector<int> walls;
    for (int i = 0; i < kBoardCells; ++i)
        if (cells[i] == kCellWall)
            walls.push_back(i);
    return walls.empty() ? -1 : walls[random.Below(static_cast<int>(walls.size()))];
}

bool TouchesFlame(const std::string& cells, const std::vector<int>& block)
{
    for (int i : block) {
        const int c = i % kBoardColumns, r = i / kBoardColumns;
        for (int d = 0; d < 4; ++d)
            if (At(cells, c + kDc[d], r + kDr[d]) == kCellFlame)
                return true;
    }
    return false;
}

// A block taken away and put down again elsewhere, or moved by one cell. With
// `spareLanes`, walls beside a flame (the sides of a lane) stay.
bool ChangeBlock(std::string& cells, cRandom& random, eBlock kind, bool spareLanes = false)
{
    const int wall = RandomWall(cells, random);
    if (wall < 0)
        return PlaceBlock(cells, random, kind);
    const std::vector<int> block = Component(cells, wall);
    if (spareLanes && TouchesFlame(cells, block))
        return PlaceBlock(cells, random, kind);
    std::string trial = cells;
    for (int i : block)
        trial[i] = kCellEmpty;
    if (random.Below(2) == 0) {
        const int d = random.Below(4);
        std::vector<int> moved;
        for (int i : block) {
            const int c = i % kBoardColumns + kDc[d], r = i / kBoardColumns + kDr[d];
            if (!IsOnBoard(c, r) || trial[CellIndex(c, r)] != kCellEmpty)
                return false;
            moved.push_back(CellIndex(c, r));
        }
        // Still apart from every other block.
        for (int i : moved) {
            const int c = i % kBoardColumns, r = i / kBoardColumns;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (IsWallAt(trial, c + dc, r + dr))
                        return false;
        }
        for (int i : moved)
            trial[i] = kCellWall;
    } else if (!PlaceBlock(trial, random, kind)) {
        return false;
    }
    cells = trial;
    return true;
}

// Opens a wall cell that stands in a straight wall between two floor cells (a
// door), or closes such a door.
bool ToggleDoor(std::string& cells, cRandom& random)
{
    for (int tries = 0; tries < 40; ++tries) {
        const int i = random.Below(kBoardCells);
        const int c = i % kBoardColumns, r = i / kBoardColumns;
        const char code = cells[i];
        if (code != kCellWall && code != kCellEmpty)
            continue;
        const bool across = IsWallAt(cells, c - 1, r) && IsWallAt(cells, c + 1, r) &&
                            At(cells, c, r - 1) != kCellWall && At(cells, c, r + 1) != kCellWall;
        const bool down = IsWallAt(cells, c, r - 1) && IsWallAt(cells, c, r + 1) && At(cells, c - 1, r) != kCellWall &&
                          At(cells, c + 1, r) != kCellWall;
        if (across || down) {
            cells[i] = code == kCellWall ? kCellEmpty : kCellWall;
            return true;
        }
    }
    return false;
}

// Opens or closes the wall between two passages of a maze (DigMaze).
bool ToggleMazeWall(std::string& cells, cRandom& random)
{
    for (int tries = 0; tries < 40; ++tries) {
        const int c = random.Below(kMazeColumns * 2 - 1), r = random.Below(kMazeRows * 2 - 1);
        const int i = CellIndex(c, r);
        if ((c + r) % 2 == 1 && (cells[i] == kCellWall || cells[i] == kCellEmpty)) {
            cells[i] = cells[i] == kCellWall ? kCellEmpty : kCellWall;
            return true;
        }
    }
    return false;
}

// Lengthens or shortens a straight wall by its end cell.
bool ChangeWallEnd(std::string& cells, cRandom& random)
{
    for (int tries = 0; tries < 40; ++tries) {
        const int i = RandomWall(cells, random);
        if (i < 0)
            return false;
        const int c = i % kBoardColumns, r = i / kBoardColumns;
        const int d = random.Below(4);
        // The wall goes on behind the cell and stops in front of it.
        if (!IsWallAt(cells, c - kDc[d], r - kDr[d]) || At(cells, c + kDc[d], r + kDr[d]) == kCellWall)
            continue;
        if (random.Below(2) == 0) {
            cells[i] = kCellEmpty;
            return true;
        }
        const int nc = c + kDc[d], nr = r + kDr[d];
        if (IsOnBoard(nc, nr) && cells[CellIndex(nc, nr)] == kCellEmpty) {
            cells[CellIndex(nc, nr)] = kCellWall;
            return true;
        }
    }
    return false;
}

// Rooms: the board cut by straight walls, each with a door, and the parts cut
// again while they are big enough.
void DivideRoom(std::string& cells, cRandom& random, int c0, int r0, int c1, int r1, int depth)
{
    const int w = c1 - c0 + 1, h = r1 - r0 + 1;
    const bool canCutColumns = w >= 7, canCutRows = h >= 7;
    if (depth > 3 || (!canCutColumns && !canCutRows) || (depth >= 2 && random.Below(3) == 0))
        return;
    const bool cutColumns = canCutColumns && (!canCutRows || w > h || (w == h && random.Below(2) == 0));
    for (int tries = 0; tries < 20; ++tries) {
        if (cutColumns) {
            const int at = c0 + 3 + random.Below(w - 6);
            // The wall may not stand in front of a door of the wall it meets.
            if ((IsOnBoard(at, r0 - 1) && !IsWallAt(cells, at, r0 - 1)) ||
                (IsOnBoard(at, r1 + 1) && !IsWallAt(cells, at, r1 + 1)))
                continue;
            for (int r = r0; r <= r1; ++r)
                cells[CellIndex(at, r)] = kCellWall;
            const int door = r0 + random.Below(h);
            cells[CellIndex(at, door)] = kCellEmpty;
            if (h >= 8 && random.Below(3) == 0)
                cells[CellIndex(at, std::min(r1, door + 1))] = kCellEmpty;
            DivideRoom(cells, random, c0, r0, at - 1, r1, depth + 1);
            DivideRoom(cells, random, at + 1, r0, c1, r1, depth + 1);
        } else {
            const int at = r0 + 3 + random.Below(h - 6);
            if ((IsOnBoard(c0 - 1, at) && !IsWallAt(cells, c0 - 1, at)) ||
                (IsOnBoard(c1 + 1, at) && !IsWallAt(cells, c1 + 1, at)))
                continue;
            for (int c = c0; c <= c1; ++c)
                cells[CellIndex(c, at)] = kCellWall;
            const int door = c0 + random.Below(w);
            cells[CellIndex(door, at)] = kCellEmpty;
            if (w >= 8 && random.Below(3) == 0)
                cells[CellIndex(std::min(c1, door + 1), at)] = kCellEmpty;
            DivideRoom(cells, random, c0, r0, c1, at - 1, depth + 1);
            DivideRoom(cells, random, c0, at + 1, c1, r1, depth + 1);
        }
        return;
    }
}

// Corridors: three or four long walls across the board (or down it), one or
// two cells apart, each broken once or twice, and a stub or two.
void LayCorridors(std::string& cells, cRandom& random)
{
    const bool across = random.Below(3) != 0;
    const int lines = across ? kBoardRows : kBoardColumns;  // rows, or columns, to lay walls on
    const int length = across ? kBoardColumns : kBoardRows;
    auto set = [&](int line, int along) {
        const int c = across ? along : line, r = across ? line : along;
        if (IsOnBoard(c, r))
            cells[CellIndex(c, r)] = kCellWall;
    };
    auto clear = [&](int line, int along) {
        const int c = across ? along : line, r = across ? line : along;
        if (IsOnBoard(c, r))
            cells[CellIndex(c, r)] = kCellEmpty;
    };
    int line = 1 + random.Below(2);
    while (line < lines - 1) {
        const int from = random.Below(4);
        const int to = length - 1 - random.Below(4);
        for (int k = from; k <= to; ++k)
            set(line, k);
        const int gaps = 1 + random.Below(2);
        for (int g = 0; g < gaps; ++g)
            clear(line, from + 1 + random.Below(std::max(1, to - from - 1)));
        line += 2 + random.Below(2);
    }
    // Stubs across a corridor, so that a slide can stop inside it.
    const int stubs = 1 + random.Below(3);
    for (int s = 0; s < stubs; ++s) {
        const int l = random.Below(lines), k = 2 + random.Below(length - 4);
        const int c = across ? k : l, r = across ? l : k;
        int walls = 0;
        for (int d = 0; d < 4; ++d)
            walls += IsWallAt(cells, c + kDc[d], r + kDr[d]);
        if (walls == 1 && cells[CellIndex(c, r)] == kCellEmpty)
            cells[CellIndex(c, r)] = kCellWall;
    }
}

// The whole board used: a cross of walls with a door in each arm cuts it into
// four quarters, and each quarter gets one of four fillings, all different: a
// small maze of pillars, short corridors, an island, loose strokes. The
// fillings keep a cell away from the cross, so that no door is shut.
void LayQuarters(std::string& cells, cRandom& random)
{
    const int across = 6 + random.Below(4);  // the column of the cross's upright
    const int down = 4 + random.Below(4);    // the row of its bar
    for (int r = 0; r < kBoardRows; ++r)
        cells[CellIndex(across, r)] = kCellWall;
    for (int c = 0; c < kBoardColumns; ++c)
        cells[CellIndex(c, down)] = kCellWall;
    cells[CellIndex(across, random.Below(down))] = kCellEmpty;
    cells[CellIndex(across, down + 1 + random.Below(kBoardRows - down - 1))] = kCellEmpty;
    cells[CellIndex(random.Below(across), down)] = kCellEmpty;
    cells[CellIndex(across + 1 + random.Below(kBoardColumns - across - 1), down)] = kCellEmpty;
    int fillings[4] = {0, 1, 2, 3};
    for (int k = 3; k > 0; --k)
        std::swap(fillings[k], fillings[random.Below(k + 1)]);
    for (int q = 0; q < 4; ++q) {
        // The quarter, less the cells beside the cross.
        const int c0 = q % 2 == 0 ? 0 : across + 2, c1 = q % 2 == 0 ? across - 2 : kBoardColumns - 1;
        const int r0 = q < 2 ? 0 : down + 2, r1 = q < 2 ? down - 2 : kBoardRows - 1;
        if (c1 - c0 < 2 || r1 - r0 < 1)
            continue;
        auto set = [&](int c, int r) {
            if (c >= c0 && c <= c1 && r >= r0 && r <= r1)
                cells[CellIndex(c, r)] = kCellWall;
        };
        switch (fillings[q]) {
        case 0:  // pillars, each with an arm
            for (int r = r0 + 1; r <= r1; r += 2)
                for (int c = c0 + 1; c <= c1; c += 2) {
                    set(c, r);
                    const int d = random.Below(4);
                    set(c + kDc[d], r + kDr[d]);
                }
            break;
        case 1:  // corridors: every other row a wall with a gap
            for (int r = r0 + 1; r <= r1; r += 2) {
                const int gap = c0 + random.Below(c1 - c0 + 1);
                for (int c = c0; c <= c1; ++c)
                    if (c != gap)
                        set(c, r);
            }
            break;
        case 2: {  // an island in the middle, its corners cut
            const int w = std::min(4, c1 - c0 - 1), h = std::min(3, r1 - r0 - 1);
            const int c = c0 + (c1 - c0 + 1 - w) / 2, r = r0 + (r1 - r0 + 1 - h) / 2;
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x) {
                    const bool corner = (x == c || x == c + w - 1) && (y == r || y == r + h - 1);
                    if (!corner || w < 3 || h < 3 || random.Below(2) == 0)
                        set(x, y);
                }
            break;
        }
        default:  // strokes
            for (int k = 0; k < 2; ++k) {
                const bool flat = random.Below(2) == 0;
                const int length = 2 + random.Below(2);
                const int c = c0 + random.Below(c1 - c0 + 1), r = r0 + random.Below(r1 - r0 + 1);
                for (int i = 0; i < length; ++i)
                    set(c + (flat ? i : 0), r + (flat ? 0 : i));
            }
            break;
        }
    }
}

// A maze of one-cell passages on the even cells (a wall between two of them,
// pillars on the odd-odd cells), dug depth first, then opened in places so that
// it has loops; pillars left standing alone go.
void DigMaze(std::string& cells, cRandom& random)
{
    const int columns = kMazeColumns, rows = kMazeRows;
    for (int r = 0; r < 2 * rows - 1; ++r)
        for (int c = 0; c < 2 * columns - 1; ++c)
            if (r % 2 == 1 || c % 2 == 1)
                cells[CellIndex(c, r)] = kCellWall;
    std::vector<char> dug(columns * rows, 0);
    std::vector<int> stack{random.Below(columns * rows)};
    dug[stack[0]] = 1;
    while (!stack.empty()) {
        const int at = stack.back();
        const int i = at % columns, j = at / columns;
        int choices[4], n = 0;
        for (int d = 0; d < 4; ++d) {
            const int ni = i + kDc[d], nj = j + kDr[d];
            if (ni >= 0 && nj >= 0 && ni < columns && nj < rows && !dug[nj * columns + ni])
                choices[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int d = choices[random.Below(n)];
        cells[CellIndex(2 * i + kDc[d], 2 * j + kDr[d])] = kCellEmpty;
        const int next = (j + kDr[d]) * columns + i + kDc[d];
        dug[next] = 1;
        stack.push_back(next);
    }
    // Loops: about a third of the walls left between passages open.
    for (int r = 0; r < 2 * rows - 1; ++r)
        for (int c = 0; c < 2 * columns - 1; ++c)
            if ((r % 2 == 1) != (c % 2 == 1) && cells[CellIndex(c, r)] == kCellWall && random.Below(3) == 0)
                cells[CellIndex(c, r)] = kCellEmpty;
    for (int r = 1; r < 2 * rows - 1; r += 2)
        for (int c = 1; c < 2 * columns - 1; c += 2) {
            int walls = 0;
            for (int d = 0; d < 4; ++d)
                walls += IsWallAt(cells, c + kDc[d], r + kDr[d]);
            if (walls == 0)
                cells[CellIndex(c, r)] = kCellEmpty;
        }
}

// A lane: a line of `length` flames between two walls as long, open at both
// ends, across or down, apart from every other wall. False when no place was
// found.
bool PlaceFlameLane(std::string& cells, cRandom& random, int length)
{
    for (int tries = 0; tries < 60; ++tries) {
        const bool across = random.Below(2) == 0;
        const int w = across ? length : 3, h = across ? 3 : length;
        const int column = random.Below(kBoardColumns - w + 1), row = random.Below(kBoardRows - h + 1);
        if (!BlockFits(cells, column, row, w, h))
            continue;
        for (int k = 0; k < length; ++k) {
            const int c = column + (across ? k : 1), r = row + (across ? 1 : k);
            cells[CellIndex(c, r)] = kCellFlame;
            cells[CellIndex(c - (across ? 0 : 1), r - (across ? 1 : 0))] = kCellWall;
            cells[CellIndex(c + (across ? 0 : 1), r + (across ? 1 : 0))] = kCellWall;
        }
        return true;
    }
    return false;
}

bool IsFlameAt(const std::string& cells, int column, int row)
{
    return IsOnBoard(column, row) && cells[CellIndex(column, row)] == kCellFlame;
}

// The run of flames through a flame cell, across (or down) the board.
std::vector<int> FlameRun(const std::string& cells, int cell, bool across)
{
    const int c = cell % kBoardColumns, r = cell / kBoardColumns;
    const int dc = across ? 1 : 0, dr = across ? 0 : 1;
    int first = 0;
    while (IsFlameAt(cells, c - (first + 1) * dc, r - (first + 1) * dr))
        ++first;
    std::vector<int> run;
    for (int k = -first; IsFlameAt(cells, c + k * dc, r + k * dr); ++k)
        run.push_back(CellIndex(c + k * dc, r + k * dr));
    return run;
}

}  // namespace

std::vector<std::string> SearchMotifs()
{
    return {"islands", "sweep", "rooms", "corridors", "maze", "field"};
}

std::string MotifLayout(const std::string& motif, cLevelRandom& random)
{
    std::string cells(kBoardCells, kCellEmpty);
    if (motif == "islands") {
        const int islands = 3 + random.Below(3);
        for (int b = 0; b < islands; ++b)
            PlaceBlock(cells, random, eBlock::island);
    } else if (motif == "sweep") {
        const int blocks = 3 + random.Below(3);
        for (int b = 0; b < blocks; ++b)
            PlaceBlock(cells, random, eBlock::small);
        const int lanes = 2 + random.Below(2);
        for (int l = 0; l < lanes; ++l)
            PlaceFlameLane(cells, random, 3 + random.Below(2));
    } else if (motif == "rooms") {
        DivideRoom(cells, random, 0, 0, kBoardColumns - 1, kBoardRows - 1, 0);
    } else if (motif == "corridors") {
        LayCorridors(cells, random);
    } else if (motif == "maze") {
        DigMaze(cells, random);
    } else if (motif == "field") {
        LayQuarters(cells, random);
    }
    return cells;
}

bool ChangeMotifWalls(const std::string& motif, std::string& cells, cLevelRandom& random)
{
    if (motif == "islands")
        return ChangeBlock(cells, random, eBlock::island);
    if (motif == "field")
        return random.Below(2) == 0 ? ToggleDoor(cells, random) : ChangeWallEnd(cells, random);
    if (motif == "sweep")
        return ChangeBlock(cells, random, eBlock::small, true);
    if (motif == "rooms")
        return ToggleDoor(cells, random);
    if (motif == "maze")
        return ToggleMazeWall(cells, random);
    if (motif == "corridors")
        return random.Below(2) == 0 ? ToggleDoor(cells, random) : ChangeWallEnd(cells, random);
    return false;
}

bool ChangeMotifFlames(const std::string& motif, std::string& cells, cLevelRandom& random)
{
    if (motif != "sweep")
        return false;
    std::vector<int> flames;
    for (int i = 0; i < kBoardCells; ++i)
        if (cells[i] == kCellFlame)
            flames.push_back(i);
    if (flames.empty())
        return PlaceFlameLane(cells, random, 3 + random.Below(2));
    // The lane of a flame taken away, flames and walls, and put down again.
    const int cell = flames[random.Below(static_cast<int>(flames.size()))];
    bool across = true;
    std::vector<int> run = FlameRun(cells, cell, true);
    if (run.size() < 3) {
        across = false;
        run = FlameRun(cells, cell, false);
    }
    std::string trial = cells;
    for (int i : run) {
        trial[i] = kCellEmpty;
        const int c = i % kBoardColumns, r = i / kBoardColumns;
        for (int side = -1; side <= 1; side += 2) {
            const int sc = c + (across ? 0 : side), sr = r + (across ? side : 0);
            if (IsWallAt(trial, sc, sr))
                trial[CellIndex(sc, sr)] = kCellEmpty;
        }
    }
    const int kind = random.Below(3);
    int length = static_cast<int>(run.size());
    if (kind == 1)
        length = std::min(4, length + 1);
    else if (kind == 2)
        length = std::max(3, length - 1);
    if (!PlaceFlameLane(trial, random, length))
        return false;
    cells = trial;
    return true;
}

bool FlamesKeepMotif(const std::string& motif, const std::string& cells)
{
    if (motif == "sweep") {
        for (int i = 0; i < kBoardCells; ++i)
            if (cells[i] == kCellFlame && FlameRun(cells, i, true).size() < 3 && FlameRun(cells, i, false).size() < 3)
                return false;
    }
    if (motif == "field") {
        bool quarter[4] = {};
        for (int i = 0; i < kBoardCells; ++i)
            if (cells[i] == kCellFlame)
                quarter[(i % kBoardColumns >= kBoardColumns / 2) + 2 * (i / kBoardColumns >= kBoardRows / 2)] = true;
        return quarter[0] && quarter[1] && quarter[2] && quarter[3];
    }
    return true;
}
