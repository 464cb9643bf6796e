#pragma once
// Profile (INI) files: sections in square brackets, then "key=value" lines.
//
// These are the only calls the game uses for its settings, its progress and its
// particle definitions. The rules every caller relies on:
//  - section and key names compare without case; blanks around names and values
//    are trimmed; lines starting with ';' or '#' are comments;
//  - when a section or a key appears twice, the first occurrence wins;
//  - a missing or unreadable file reads as an empty one, and so does anything
//    but a regular file of at most a megabyte (see ReadRegularFile in Paths.h);
//  - text reads are cut to the buffer size and always zero-terminated;
//  - a write keeps every other section, key and comment of the file as it was,
//    and replaces the file atomically (temporary file, fsync, rename), so that a
//    crash or a full disk leaves either the old file or the new one.
//
// Paths go through ResolvePath (Paths.h): case-insensitive, Latin-1 aware.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A profile file read once into memory, for a reader that looks up many keys of
// one file (an effect's definition has some forty). Every lookup follows the
// rules above, and the file readers below are these lookups on a text read just
// for them, so the two forms cannot give different answers.
class cProfileText {
public:
    // An empty profile: every lookup gives its default.
    cProfileText() = default;
    // The profile held in text, as if it were a file's contents.
    explicit cProfileText(std::string text);

    // The file at path, read once; a missing or unreadable file, or anything the
    // reader refuses, gives the empty profile.
    static cProfileText FromFile(const char* path);

    // As ProfileGetString, ProfileGetInt and ProfileGetSectionNames on this text.
    std::size_t GetString(const char* section, const char* key, const char* defaultText, char* buffer,
                          std::size_t bufferSize) const;
    int GetInt(const char* section, const char* key, int defaultValue) const;
    std::size_t GetSectionNames(char* buffer, std::size_t bufferSize) const;

    // Whether [section] key is there (present but empty counts); value is then
    // its text, trimmed, not cut, valid as long as this profile.
    bool Find(const char* section, const char* key, std::string_view& value) const;

    // Every "key=value" line of the first section of that name, in file order,
    // repeated keys included (for a reader that checks a section as a whole).
    std::vector<std::pair<std::string, std::string>> SectionEntries(const char* section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections;  // in file order, repeated names included
};

// For tests and benchmarks: how many profile files have been read from disk
// since the program started, by the readers, the writers and FromFile.
std::size_t ProfileFileReads();

// Copies the value of [section] key, or defaultText when the file, the section or
// the key is missing, into buffer, cut to bufferSize - 1 characters. Returns the
// number of characters copied, without the terminating zero.
std::size_t ProfileGetString(const char* section, const char* key, const char* defaultText, char* buffer,
                             std::size_t bufferSize, const char* path);

// The value of [section] key read as a decimal integer with an optional sign
// ("-5" is -5, "12abc" is 12, "abc" is 0), or defaultValue when the file, the
// section or the key is missing or the value is empty.
int ProfileGetInt(const char* section, const char* key, int defaultValue, const char* path);

// The names of all sections in file order, each followed by a zero, the list ended
// by a further zero. A name that does not fit is cut; the list is always
// terminated inside the buffer. Returns the number of characters written, not
// counting the final zero. A missing file gives the empty list.
std::size_t ProfileGetSectionNames(char* buffer, std::size_t bufferSize, const char* path);

// Sets [section] key to value, creating the file, the section and the key when
// missing. Returns false when the file could not be written; the old file is then
// left untouched; so is a file that exists but cannot be read (see
// ProfileWriteEntries). Several keys of one save go through ProfileWriteEntries.
bool ProfileWriteString(const char* section, const char* key, const char* value, const char* path);

// One key to set by ProfileWriteEntries.
struct cProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Sets every entry, as ProfileWriteString would one after the other, in one
// atomic replace of the file: a crash leaves all of them written or none. A
// file that exists but cannot be read (refused by the reader, no permission) is
// left as it is and the write fails, since replacing it would lose the rest.
bool ProfileWriteEntries(const std::vector<cProfileEntry>& entries, const char* path);

// Replaces the "key=value" lines of the first section of that name by entries,
// in their order, in one atomic replace of the file; the section is made at the
// end of the file when missing (not for no entries). Every other line stays.
// False when the file could not be written, as for ProfileWriteEntries.
bool ProfileWriteSection(const char* section, const std::vector<std::pair<std::string, std::string>>& entries,
                         const char* path);

// For tests: a function called after the new content is written and synced but
// before it replaces the old file. Pass nullptr to remove it.
void SetProfileBeforeRenameHook(void (*hook)());
