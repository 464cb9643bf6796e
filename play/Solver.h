#pragma once
// The shortest solution of a level, on the game's sliding rules.
//
// A state is (ball cell, cube cell, flames still burning). Only slides that
// change the state count as moves; switching the active piece is free. The search
// is breadth-first, so the first solved state found is an optimal one. It gives
// up past a state limit instead of running out of memory.
//
// The slides here are the whole-move form of cBoard::Slide: a piece goes from
// rest to rest in one step, by the same rule (SlideRule.h). States are kept as
// compact keys in a flat hash set, so a level of a few hundred thousand states
// takes a few tens of milliseconds. Each thread keeps its own search memory
// from one call to the next (up to about 30 MB after the largest searches,
// less after smaller ones); any number of threads may solve at once.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxSolverFlames = 64;

// One slide of a solution: the piece and the direction.
struct cSolverMove {
    bool ball = true;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
};

// "BR", "CU", ...
std::string MoveName(const cSolverMove& move);

enum class eSolveStatus {
    solved,      // moves holds an optimal solution
    unsolvable,  // every reachable state was searched
    gaveUp,      // the state limit was reached first
    tooManyFlames,
};

struct cSolveResult {
    eSolveStatus status = eSolveStatus::unsolvable;
    std::vector<cSolverMove> moves;
    std::uint64_t statesSeen = 0;
};

struct cSolveOptions {
    std::uint64_t stateLimit = 4000000;
    bool cubeMayMove = true;  // false: only the ball moves (does the cube matter?)
    // When given, the search gives up (gaveUp) soon after it turns true: a
    // search on another thread can be cut short.
    const std::atomic<bool>* stop = nullptr;
};

// Solves a level record of 192 cell codes. The ball and the cube are the last
// 'B' and 'C' cells, as the game loads them; earlier ones are plain obstacles. A
// missing piece never moves.
cSolveResult SolveLevel(const std::string& record, const cSolveOptions& options = cSolveOptions());

// Solves from a position in play: 192 cell codes as the board holds them, and
// the cells (row * 16 + column) of the ball and the cube, -1 for a missing
// piece. 'B' and 'C' cells elsewhere are obstacles.
cSolveResult SolvePosition(const std::string& cells, int ballCell, int cubeCell,
                           const cSolveOptions& options = cSolveOptions());

// Plays moves on a record with whole slides; returns the record afterwards, and
// whether every move changed the state.
std::string ApplyMoves(const std::string& record, const std::vector<cSolverMove>& moves, bool* allChanged = nullptr);
