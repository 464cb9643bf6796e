#pragma once
// The fewest moves each level was solved in, kept in the progress file as
// "Best<level>" (the level 0-based, as "Nb" counts) in the set's section, beside
// "Max" and "Nb".

#include "play/Progress.h"

#include <string>

// The most moves a record may hold.
constexpr int kMaxRecord = 1000000;

// The record of a level; -1 when none is kept (or the kept value is not a
// count of moves from 0 to kMaxRecord).
int ReadBest(const std::string& setName, int level, const char* path = kProgressFile);

// A level was solved in `moves` moves: keeps them when no record is kept or
// they beat it. True when the file was written. The other keys stay as they are.
bool RecordBest(const std::string& setName, int level, int moves, const char* path = kProgressFile);
