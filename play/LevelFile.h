#pragma once
// Level set files: "./Levels/<set name>.niv", a plain sequence of 192-byte level
// records (12 rows of 16 cell codes, row 0 first). No header, no trailer.

#include <string>
#include <vector>

constexpr const char* kLevelFolder = "./Levels/";
constexpr std::size_t kMaxSetName = 28;

// True when the set name fits the game: 1 to 28 characters that the progress file
// can hold as they are (no control characters, no ']', no blank at either end).
// The level-set choice offers no other set.
bool IsPlayableSetName(const std::string& setName);

// The largest level set file: 87381 levels. The level tool reads no larger
// one, and the level-set choice lists no larger one (a file of gigabytes of
// zeros would otherwise be a set of millions of empty levels).
constexpr std::size_t kMaxLevelFileBytes = std::size_t(16) << 20;

// The level set files the level-set choice offers: the "*.niv" files of
// "./Levels/" (ListFiles: sorted, the player's beside the shipped ones) whose
// set name the game can play (IsPlayableSetName) and that are regular files
// of at most kMaxLevelFileBytes. A larger one is named once on the standard
// error stream.
std::vector<std::string> ListSetFiles();

// The number of whole level records of "./Levels/" + fileName, from its size;
// 0 when it is no regular file. The file is not read.
int CountLevels(const std::string& fileName);

// Every whole record of a level set file, read from any path (the level tool).
// Returns false when the file cannot be read or is larger than
// kMaxLevelFileBytes; `trailing` receives the number of
// bytes after the last whole record.
bool ReadLevelRecords(const std::string& path, std::vector<std::string>& records, std::size_t& trailing);

// Writes records (each 192 bytes) to a file. Returns false on failure.
bool WriteLevelRecords(const std::string& path, const std::vector<std::string>& records);
