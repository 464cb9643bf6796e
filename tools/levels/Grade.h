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
// The slides are the solver's own (ApplyMoves), so the grade and the game agree.

#include "play/Solver.h"

#include <cstdint>
#include <string>
#include <vector>

struct cGradeOptions {
    std::uint64_t stateLimit = 200000;  // positions walked before giving up
    int randomWindow = 3;               // the random player gets this many times the par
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
    int flames = 0;
};

// Grades a level record (192 cell codes).
cGrade GradeLevel(const std::string& record, const cGradeOptions& options = cGradeOptions());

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

// What the shipped sets must hold, in the order the game lists them (the first
// set is the one that teaches): one message per rule broken, empty when all hold.
std::vector<std::string> CheckSetRules(const std::vector<cGradedSet>& sets);
