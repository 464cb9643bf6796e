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
#include <string_view>
#include <vector>

// The options file, under the game's own name: volumes, display mode, smoothing.
constexpr const char* kOptionsPath = "./F/I/Options.ini";
// The same file named as a player reads it, relative to the game folder.
constexpr const char* kOptionsName = kOptionsPath + 2;

// Converts Latin-1 bytes to UTF-8. Text that already is valid UTF-8 with
// characters beyond ASCII is returned unchanged.
std::string Latin1ToUtf8(const std::string& text);

// Whether two names are equal when ASCII letters are compared without case.
bool SameWithoutCase(std::string_view a, std::string_view b);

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

// fopen on the resolved path (ResolveWritePath when mode writes). For reading,
// only a regular file is opened, and only when it holds at most maxBytes.
std::FILE* OpenFile(const std::string& path, const char* mode, unsigned long long maxBytes = ~0ULL);

// The entries of a folder that match a wildcard pattern ('*' and '?', compared
// without case), for example "./Levels/*.niv". Only regular files are listed.
// Names come without their folder, converted back to Latin-1 where they fit,
// in the order of LessByName (NameOrder.h): without case and accents first.
// While the player's folders are in use, the listing of "./Levels" also holds
// the player's sets; a shipped set of the same name (without case) is left out,
// since opening that name opens the player's. A name that is not valid UTF-8 is
// left out too: every path the game opens is converted to UTF-8 on its way to
// the file system, so none could reach it.
std::vector<std::string> ListFiles(const std::string& pattern);

// Deletes a file (a player's file in the player's folder, never the shipped
// one). Returns false when it could not be deleted.
bool RemoveFile(const std::string& path);

// Readers look before they read: only a regular file is opened (a FIFO would
// block the game, a device such as /dev/zero would never end), and each kind of
// file has a size cap that fits it. A refused file reads as missing, and is named
// once on the standard error stream.
enum class eFileRead {
    read,     // the whole file is in contents
    missing,  // there is no such file
    refused,  // not a regular file, or larger than the cap
    failed,   // it exists but could not be read (no permission, an I/O error)
};

// Reads a whole regular file of at most maxBytes into memory; contents is empty
// unless the result is read.
eFileRead ReadRegularFile(const std::string& path, std::string& contents, std::size_t maxBytes);

// The cap of a reader that has none of its own (tests, tools).
constexpr std::size_t kDefaultReadCap = std::size_t(256) << 20;

// ReadRegularFile, true when the file was read.
bool ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes = kDefaultReadCap);

// The size in bytes of a regular file, without opening it; -1 for anything else.
long long RegularFileSize(const std::string& path);

// True when path names a regular file of at most maxBytes, one that a reader
// with that cap would read; nothing is opened. A larger file is refused as the
// readers refuse it: named once on the standard error stream.
bool IsFileWithinCap(const std::string& path, std::size_t maxBytes);

// Replaces a file's contents atomically: a temporary file beside the file's
// write path, flushed and synced, renamed over the old file, the folder synced.
// A crash or a full disk leaves the old file or the new one, never a part. Returns
// false when the file could not be written; the old file is then untouched,
// and error (when given) receives the reason, an errno value.
bool WriteWholeFile(const std::string& path, const std::string& contents, int* error = nullptr);

// A save killed between its temporary file and the rename leaves that file
// (".Options.ini.AbC123") behind. Removes the regular files of exactly that form
// for the file at path's write path, in its folder only. Returns how many.
int RemoveStaleTemporaryFiles(const std::string& path);

// A file-size limit (ulimit -f) kills a process that writes past it with
// SIGXFSZ. Ignored, the write fails with EFBIG instead, and a save cleans up and
// leaves the old file. Both programs call this first thing.
void LetOversizedWritesFail();

// For tests: a function called after the new contents are written and synced but
// before they replace the old file. Pass nullptr to remove it.
void SetBeforeReplaceHook(void (*hook)());

// The steps of an atomic replace, in order, for tests that stop a save at each.
enum class eReplaceStep {
    temporaryCreated,  // the empty temporary file exists
    halfWritten,       // half of the new contents are written
    beforeSync,        // all written, not yet synced to disk
    afterSync,         // synced, not yet closed
    beforeRename,      // closed, not yet renamed over the old file
    afterRename,       // renamed over the old file, the folder not yet synced
};

// For tests: a function called at each step of every atomic replace. Pass
// nullptr to remove it.
void SetReplaceStepHook(void (*hook)(eReplaceStep));

// For tests: a function called each time ReadRegularFile has taken a piece of
// a file, with the bytes taken so far (a test can make the file grow there).
// Pass nullptr to remove it.
void SetReadStepHook(void (*hook)(std::size_t bytesSoFar));
