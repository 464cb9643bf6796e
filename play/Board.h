#pragma once
// The level being played: its 16 x 12 cells, the flames still burning, the smoke
// spots left where the ball put flames out, and which piece the player moves.
//
// A board is a plain value: copying it copies the level in play (an undo step is
// such a copy). The piece positions are kept beside it (cPiecePos, held by the
// play session); Load fills them and Slide moves them.
//
// Cell codes: 'W' wall, 'F' flame, 'B' the ball, 'C' the cube, 'V' empty floor.
// Any other byte behaves as empty floor for moving and drawing.

#include <cstdint>
#include <vector>

constexpr int kBoardColumns = 16;
constexpr int kBoardRows = 12;
constexpr int kBoardCells = kBoardColumns * kBoardRows;  // also the size of a level record
constexpr int kMaxSetFileName = 32;                      // set name plus ".niv"

constexpr char kCellWall = 'W';
constexpr char kCellFlame = 'F';
constexpr char kCellBall = 'B';
constexpr char kCellCube = 'C';
constexpr char kCellEmpty = 'V';

// A piece position: column x and row y. Whole numbers at rest, fractions while the
// piece slides; the piece covers the square from (x, y) to (x + 1, y + 1).
struct cPiecePos {
    float x = 0.0f;
    float y = 0.0f;
};

// Speed of a move in cells per millisecond, column and row component.
struct cMoveSpeed {
    float x = 0.0f;
    float y = 0.0f;
};

// A cell of the flame or smoke list.
struct cCell {
    std::uint8_t column = 0;
    std::uint8_t row = 0;
    bool operator==(const cCell& other) const { return column == other.column && row == other.row; }
};

// Bits of the result of Slide.
constexpr int kSlideAtRest = 1;  // the piece came to rest in this frame: the move is over
constexpr int kSlidePutOut = 2;  // at least one flame was put out in this frame

class cBoard {
public:
    // Loads level `level` (0-based record index) of the set file "./Levels/" +
    // fileName (the folder the level-set choice lists). Returns false, with both
    // lists empty, when the file cannot be read, the record lies beyond its end,
    // the level number is negative or the file name is longer than 32
    // characters; the cells, ballActive, hasBall, hasCube and both positions
    // then keep their former values. A record cut short by the end of the file
    // replaces only the start of the cells: the rest keep what the board held.
    bool Load(const char* fileName, int level, cPiecePos& ballPos, cPiecePos& cubePos);

    // Same as Load, from 192 bytes in memory (the play session, the level tool
    // and the tests).
    void LoadCells(const char* record, cPiecePos& ballPos, cPiecePos& cubePos);

    // The code at (column, row); 'V' outside the grid.
    char GetCell(int column, int row) const;

    bool IsSolved() const { return flames.empty(); }
    int FlameCount() const { return static_cast<int>(flames.size()); }

    // Takes the flame at (column, row) off the flame list. Does nothing when
    // there is no such flame.
    void RemoveFlame(int column, int row);

    // Writes 'V' into the cell of the position (coordinates truncated toward zero).
    // A position outside the grid writes nothing.
    void SetCellEmpty(const cPiecePos& pos);

    // One frame of a move: advances the moving piece (the ball when ballActive)
    // by speed x elapsedMs along (dx, dy), examining every cell it enters first.
    // Returns kSlideAtRest and/or kSlidePutOut.
    int Slide(cPiecePos& pos, std::int8_t dx, std::int8_t dy, const cMoveSpeed& speed, int elapsedMs);

    // Switches the piece the player moves. A piece missing from the level cannot
    // be selected: returns false and changes nothing unless both are present.
    bool SwitchActivePiece();

    // True when the active piece exists in the level and so may be moved.
    bool ActivePiecePresent() const { return ballActive ? hasBall : hasCube; }

    char cells[kBoardCells] = {};
    std::uint8_t ballActive = 1;
    // The flames still burning, by row then column, as the cells list them when
    // the level is loaded.
    std::vector<cCell> flames;
    // One spot per flame put out since the level was loaded: by row, the newest
    // spot first within its row (the order the smoke is drawn in).
    std::vector<cCell> smokes;
    // Whether the last loaded level has a 'B' (a 'C') cell. A level without one of
    // them leaves that piece unplaced: it can be neither selected nor moved.
    bool hasBall = false;
    bool hasCube = false;

private:
    void ScanCells(cPiecePos& ballPos, cPiecePos& cubePos);
    void AddSmoke(int column, int row);
};

// True when (column, row) lies on the grid.
inline bool IsOnBoard(int column, int row)
{
    return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}
