#pragma once
// How hard a level is, beyond the length of its shortest solution.
//
// The grade walks every position a player can reach from the start (a position
// is where the ball and the cube stand and which flames still burn; a solved
// position ends the level, so nothing is walked from it), then asks, for each
// one, whether the level can still be solved from there. A position from which
// it cannot is a trap: the player has to start the level again.
//
// The difficulty figure is about a player who does not think: one who picks one
// of the moves that change the position at random, each as likely as the other.
// It is computed exactly, not sampled: P is the chance that such a player has
// solved the level within three times its par, and the figure is -log2(P), the
// number of fair coin tosses that would have to fall right for the same luck. A
// short level whose few good moves hide among many bad ones, or whose wrong turns
// end in traps, scores high; a long walk down a corridor scores low.
//
// The effort figure is about a player who does think, a little: the expected
// number of moves a simulated player makes before the level is solved. That
// player prefers a move that puts flames out, then one that takes the piece to a
// cell it has not stood on yet; avoids the last few positions it has seen; when
// the game warns of an impasse (no solution from there), undoes the move, which
// counts as a move too; and otherwise picks at random. It is sampled: the mean
// of many runs from a fixed seed, so the same level always gets the same figure.
// A level a person finds hard because its tempting moves lead astray scores
// high, however short it is; a long solution the flames point the way along
// scores low.
//
// The slides follow the game's own rule (SlideRule.h), so the grade, the solver
// and the game agree.

#include "play/Solver.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The simulated player of the effort figure. Its weights are whole numbers and
// its draws are made in whole numbers, so that the figure is the same to the
// last bit on every machine and with every compiler (the level of the day is
// chosen by it).
struct cEffortModel {
    std::uint32_t seed = 1;              // the attempts' random draws start from it
    int memory = 6;                      // the positions it remembers: the last ones it stood on
    int flameWeight = 16;                // how much likelier a move that puts flames out is
    int horizon = 4;                     // how many moves ahead it sees a flame it can put out
    int nearWeight = 2;                  // each move nearer such a flame makes a move this much likelier
    int newGroundWeight = 3;             // ... a move that takes the piece to a cell new to it
    int seenDivisor = 10;                // ... a move back to a remembered position this much less likely
    int patience = 40;                   // moves without a flame put out before it starts again
    int solves = 200;                    // attempts are played until this many have solved the level
    std::uint64_t moveBudget = 2000000;  // ... or this many moves are spent
};

struct cGradeOptions {
    std::uint64_t stateLimit = 200000;  // positions walked before giving up
    int randomWindow = 3;               // the random player gets this many times the par
    cEffortModel effort;
    std::uint64_t solutionLimit = 20000;  // optimal solutions listed at most
    // A search that needs neither may leave them out, the dearest parts of a
    // grade: the random player (randomSolve and difficulty stay 0) and the
    // optimal solutions (shapes holds the first one's, as for a grade that was
    // not complete, and optimalSolutions stays 0).
    bool randomPlayer = true;
    bool solutionShapes = true;
    // When given, the grade ends soon after it turns true, its figures
    // unfinished: a grade on another thread can be cut short.
    const std::atomic<bool>* stop = nullptr;
};

struct cGrade {
    bool solved = false;    // the level has a solution
    bool complete = false;  // every reachable position was walked (else the figures below are unknown)
    int par = 0;            // the shortest solution's length
    std::vector<cSolverMove> solution;
    std::uint64_t positions = 0;  // reachable positions, the start and the solved ones included
    std::uint64_t traps = 0;      // reachable positions from which the level cannot be solved
    double trapShare = 0.0;       // traps / positions
    bool cubeNeeded = false;      // no solution leaves the cube where it stands
    bool cubeStopNeeded = false;  // no solution without the cube on the board at all
    int firstMoves = 0;           // moves that change the start position
    int safeFirstMoves = 0;       // of them, the ones that do not fall into a trap
    double randomSolve = 0.0;     // P above
    double difficulty = 0.0;      // -log2(P)
    double effort = 0.0;          // the simulated player's mean number of moves
    bool effortBound = false;     // no attempt solved it: effort is only a lower bound
    // The effort as the whole numbers it is made of: effortMoves over
    // effortSolves (over 1 when effortBound). Compared as such where the result
    // must not depend on the machine's rounding (CompareEffort).
    std::uint64_t effortMoves = 0;
    std::uint64_t effortSolves = 0;
    int flames = 0;
    // Every optimal solution's shape (SolutionShape), each once, sorted; only
    // the first solution's when the walk was not complete.
    std::vector<std::string> shapes;
    std::uint64_t optimalSolutions = 0;  // how many optimal solutions (when complete)
    bool tooManySolutions = false;       // more than solutionLimit: shapes holds none
};

// Grades a level record (192 cell codes).
cGrade GradeLevel(const std::string& record, const cGradeOptions& options = cGradeOptions());

// How a graded level's effort compares with tenths / 10 moves: -1 below, 0
// equal, 1 above; computed in whole numbers.
int CompareEffort(const cGrade& grade, std::uint64_t tenths);

// The grade table of torvane-levels grade: its heading, and the line of one
// level ("where" names it: set and number), each ended by a line break.
std::string GradeTableHeading();
std::string GradeTableLine(const std::string& where, const cGrade& grade);

// The shape of a solution: its move names with the directions turned and
// mirrored to the smallest of the eight ways, so the same idea on a turned or
// mirrored board has the same shape.
std::string SolutionShape(const std::vector<cSolverMove>& moves);

// The idea a level of the first set teaches, from its grade:
// 1 slide (one flame), 2 flames (several), 3 the cube as a stop (it must stand
// on the board, though it need not move), 4 switching pieces (the cube must move).
int LessonOf(const cGrade& grade);

// A graded set, in the order the game plays it.
struct cGradedSet {
    std::string name;
    std::vector<std::string> records;
    std::vector<cGrade> grades;
};

// Whether a level's walls are the same mirrored left to right.
bool HasMirrorSymmetry(const std::string& record);

// What the shipped sets must hold, taken in the order the game lists them
// (LessByName; the first set is the one that teaches): one message per rule
// broken, empty when all hold. The rules: at least 140 levels in at least 7
// sets; each set ordered by effort, and a step up from the set before it (its
// median effort above that set's third quartile, none of its levels below that
// set's median); the first set teaching one idea at a time (LessonOf); from the
// second set on, at least half of the levels with traps; one set whose every
// level needs both pieces; no par over 24 but on the hardest level of its set;
// no two levels with a solution of the same shape (over every optimal
// solution); no board that is another mirrored or turned; at least half of the
// layouts without left-right symmetry; none walled in by a ring on the edge.
std::vector<std::string> CheckSetRules(const std::vector<cGradedSet>& sets);

// One line per set, in the order the game lists them: its number of levels,
// its effort (lowest, quartiles, highest), its median difficulty and how many
// of its layouts have no left-right symmetry.
std::vector<std::string> SetSummaries(const std::vector<cGradedSet>& sets);
