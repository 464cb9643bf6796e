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
//
// When the player's folders are in use (PlayerFolders.h), the files the game
// writes and the player's own level sets are found there instead; the game keeps
// its own names ("./F/I/Options.ini", "./Levels/*.niv").

#include <cstdio>
#include <string>
#include <vector>

// Converts Latin-1 bytes to UTF-8. Text that already is valid UTF-8 with
// characters beyond ASCII is returned unchanged.
std::string Latin1ToUtf8(const std::string& text);

// Converts UTF-8 to Latin-1 where every character fits; otherwise returns the
// text unchanged.
std::string Utf8ToLatin1(const std::string& text);

// The real path for a path written by the game, for reading. Components that
// match nothing are kept (converted to UTF-8), so the result names where the
// file would be.
std::string ResolvePath(const std::string& path);

// The real path a write to path goes to. It differs from ResolvePath only for
// the player's files while the player's folders are in use: those are always
// written there (their folder is created when missing), also before they exist.
std::string ResolveWritePath(const std::string& path);

// True when the path names an existing file or folder.
bool PathExists(const std::string& path);

// True when the path names an existing regular file.
bool IsRegularFile(const std::string& path);

// fopen on the resolved path (ResolveWritePath when mode writes).
std::FILE* OpenFile(const std::string& path, const char* mode);

// The entries of a folder that match a wildcard pattern ('*' and '?', compared
// without case), for example "./Levels/*.niv". Only regular files are listed.
// Names come without their folder, converted back to Latin-1 where they fit,
// sorted by name without case. While the player's folders are in use, the
// listing of "./Levels" also holds the player's sets; a shipped set of the same
// name (without case) is left out, since opening that name opens the player's.
std::vector<std::string> ListFiles(const std::string& pattern);

// Deletes a file (a player's file in the player's folder, never the shipped
// one). Returns false when it could not be deleted.
bool RemoveFile(const std::string& path);

// Reads a whole file into memory. Returns false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Replaces a file's contents atomically: a temporary file beside the file's
// write path, flushed and synced, renamed over the old file, the folder synced.
// A crash or a full disk leaves the old file or the new one, never a part. Returns
// false when the file could not be written; the old file is then untouched.
bool WriteWholeFile(const std::string& path, const std::string& contents);

// For tests: a function called after the new contents are written and synced but
// before they replace the old file. Pass nullptr to remove it.
void SetBeforeReplaceHook(void (*hook)());
