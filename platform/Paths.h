#pragma once
// File names as the game writes them, mapped onto a case-sensitive UTF-8 file
// system.
//
// The game writes its paths with the habits of a case-insensitive system:
// upper-cased texture paths ("./F/T/FONT.JPG"), "./levels/" for the folder
// "Levels", and Latin-1 bytes such as 0xE9 in "Félicitations.jpg". A path is
// resolved component by component: the exact name first, otherwise the one entry
// of that folder whose name matches without case. Latin-1 bytes are converted to
// UTF-8 before they reach the file system.

#include <cstdio>
#include <string>
#include <vector>

// Converts Latin-1 bytes to UTF-8. Text that already is valid UTF-8 with
// characters beyond ASCII is returned unchanged.
std::string Latin1ToUtf8(const std::string& text);

// Converts UTF-8 to Latin-1 where every character fits; otherwise returns the
// text unchanged.
std::string Utf8ToLatin1(const std::string& text);

// The real path for a path written by the game. Components that match nothing
// are kept (converted to UTF-8), so the result names where the file would be.
std::string ResolvePath(const std::string& path);

// True when the path names an existing file or folder.
bool PathExists(const std::string& path);

// True when the path names an existing regular file.
bool IsRegularFile(const std::string& path);

// fopen on the resolved path.
std::FILE* OpenFile(const std::string& path, const char* mode);

// The entries of a folder that match a wildcard pattern ('*' and '?', compared
// without case), for example "./Levels/*.niv". Only regular files are listed.
// Names come without their folder, converted back to Latin-1 where they fit,
// sorted by name without case.
std::vector<std::string> ListFiles(const std::string& pattern);

// Deletes a file. Returns false when it could not be deleted.
bool RemoveFile(const std::string& path);

// Reads a whole file into memory. Returns false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
