#pragma once
// A search for levels that are hard to find rather than long: open boards (the
// edge is the only frame) with a few symmetric wall shapes, flames and the two
// pieces, improved by random changes toward a higher difficulty figure of the
// grade, within a bound on the par and on the positions a player can reach. The
// walls stay tidy: no wall touches another one only at a corner, and few stand
// alone. Seeded: the same options give the same levels.
//
// It may also start from a motif (Motifs.h) instead: a layout with a look of
// its own, changed only in the motif's way, so that a set of levels shares an
// idea; and it may aim at an effort (Grade.h) within bounds instead of the
// highest difficulty, so that a set's levels fall in its band.
//
// The shipped sets were chosen from its output, by their grade and by eye on the
// contact sheets.

#include "play/Grade.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How far a search has come: the fresh start under way (from 0) of the most it
// may make, and how far that start's changes have gone (from 0 to 1).
struct cSearchProgress {
    int attempt = 0;
    int attempts = 0;
    double climb = 0.0;
    int found = 0;  // levels kept so far
};

struct cSearchOptions {
    std::uint32_t seed = 1;
    int count = 5;  // levels wanted
    int minPar = 4;
    int maxPar = 10;
    int minFlames = 3;
    int maxFlames = 6;
    int minWalls = 6;
    int maxWalls = 32;
    int maxLoneWalls = 4;              // wall cells with no wall beside them
    std::string symmetry = "mirror";   // mirror (left-right), turn (half turn), both, none
    bool requireCube = false;          // only levels that need both pieces
    bool requireTraps = true;          // only levels with traps
    int lesson = 0;                    // 1-4: only levels that teach that idea (LessonOf)
    int steps = 120;                   // changes tried per level
    int attempts = 0;                  // fresh starts before giving up; 0: 40 per level wanted
    std::uint64_t stateLimit = 15000;  // positions a level may have
    std::string motif;                 // "": random blocks of the symmetry above; else a motif's layout
    double minEffort = 0.0;            // with maxEffort above 0: an effort between the two is aimed at,
    double maxEffort = 0.0;            // a target drawn for each level, instead of the highest difficulty
    int effortSolves = 40;             // solved attempts the effort is averaged over while searching
    int fixTries = 200;                // changes tried on a fresh start to bring it within the bounds
    // Aiming at an effort: stop climbing as soon as the level's effort (by the
    // grade's own model) lies in the band, and keep the level an attempt ends on
    // even when it does not (inBand tells), so that a caller with a few
    // attempts always has the nearest.
    bool firstInBand = false;
    bool keepNearest = false;
    bool gradeDifficulty = true;  // the found levels' grades give the difficulty (false: 0, found sooner)
    // When above 0, an attempt stops changing its level once its grades have
    // walked and simulated this many positions and moves (cFoundLevel::work):
    // a bound on its time that is the same on every machine.
    std::uint64_t workBudget = 0;
    // When given, the search ends soon after it turns true, with what it has
    // found so far: a search on another thread can be cut short.
    const std::atomic<bool>* stop = nullptr;
    // When given, called as the search goes on (on the searching thread).
    std::function<void(const cSearchProgress&)> progress;
};

struct cFoundLevel {
    std::string cells;
    cGrade grade;
    bool inBand = true;      // within the effort band (or none was asked)
    std::uint64_t work = 0;  // positions walked and moves simulated by the attempt that made it
};

// The symmetry names the search knows.
std::vector<std::string> SearchSymmetries();

// Levels found, in the order found; fewer than asked when the attempts run out.
// Their grades are taken with the grade's own effort model (not the search's
// shorter one), without the solutions' shapes. Every choice the search makes
// is made in whole numbers, so the same options give the same levels on every
// machine.
std::vector<cFoundLevel> SearchLevels(const cSearchOptions& options);

// How far a graded level's effort lies outside the band from minEffort to
// maxEffort: 0 within it, else the log2 of the ratio to the nearer end, in
// 1/65536, computed in whole numbers.
std::int64_t EffortDistance(const cGrade& grade, double minEffort, double maxEffort);

// Takes a search option of the command line that this part adds (--motif NAME,
// --effort MIN-MAX). True when `name` is one of them: the value was read into
// options, or error says what is wrong with it.
bool TakeSearchOption(const std::string& name, const std::string& value, cSearchOptions& options, std::string& error);
