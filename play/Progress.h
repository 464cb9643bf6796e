#pragma once
// The player's progress, kept in the profile file "./F/I/Niveaux.ini":
//  - [set name] "Max": the highest level number reached in the set;
//  - [set name] "Nb": the level the player was on when the play screen last ended
//    (written also as each level begins, so a crash loses nothing solved);
//  - [:LastLevel] "Name": the set last started.
// Missing file, section or key read as 0 (or ""). Writes are atomic.

#include "platform/Profile.h"

#include <string>
#include <vector>

constexpr const char* kProgressFile = "./F/I/Niveaux.ini";
constexpr const char* kLastSetSection = ":LastLevel";
constexpr std::size_t kLastSetNameSize = 33;  // the name is at most 32 characters

// The keys that record level `level` of `setName`: "Max" raised to the level when
// it is higher, and "Nb" set to it. A negative level is recorded as 0. A further
// key of the record joins this list, so that it is written in the same replace.
std::vector<cProfileEntry> ProgressEntries(const std::string& setName, int level, const char* path = kProgressFile);

// When a level of `setName` begins and when the play screen ends on it: writes
// ProgressEntries in one atomic replace of the progress file.
void RecordProgress(const std::string& setName, int level, const char* path = kProgressFile);

// When a game starts from the level-set choice: remembers the set.
void RememberLastSet(const std::string& setName, const char* path = kProgressFile);

// The set last started, at most 32 characters; "" when none is recorded.
std::string ReadLastSet(const char* path = kProgressFile);

// Which entry of the sorted set listing opens the level-set choice: the one whose
// name equals `lastSet` exactly (case included), else the first one (0).
int FindLastSetIndex(const std::vector<std::string>& setNames, const std::string& lastSet);

// What the level choice offers for a set of `levelCount` whole levels.
struct cLevelChoice {
    int maxLevel = 0;          // the highest level the player may choose
    int level = 0;             // the level proposed
    bool startAtOnce = false;  // no progress to choose from: play level 0 at once
};

// "Max" and "Nb" of the set, each lowered to the last level. A set without a
// whole level gives -1 for both and never starts. Stored negative values (a
// hand-edited file) are raised to 0, so no level before the first is offered.
cLevelChoice ChooseLevel(const std::string& setName, int levelCount, const char* path = kProgressFile);
