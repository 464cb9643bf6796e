#pragma once
// A level as one short line of text, to share it where a file is awkward (a
// chat, a forum post, the clipboard):
//
//   torvane1:<100 characters of A-Z a-z 0-9 - _>
//
// The characters are the URL-safe base64 of 75 bytes: the 192 cells at three
// bits each (V 0, W 1, F 2, B 3, C 4; row 0 first, the high bits of each byte
// first), then three bytes of a check over them (the low 24 bits of their
// 32-bit FNV-1a hash, high byte first), so a code cut short or mistyped is
// refused rather than read as another level. The level text form reads such a
// line as a whole level (LevelText.h); the workshop exports and imports it.

#include <string>

constexpr const char* kLevelCodePrefix = "torvane1:";
constexpr std::size_t kLevelCodeLength = 9 + 100;  // the prefix and its characters

// The code of a record of 192 cell codes; codes other than W F B C V are
// written as V, and missing cells as V too.
std::string LevelCode(const std::string& record);

// Whether the text (blanks around it ignored) starts like a code: the prefix.
bool LooksLikeLevelCode(const std::string& text);

// Reads a code back (blanks around it ignored) into 192 cell codes. False with
// a message (in English, for the level tool) when it is no code, has the wrong
// length or a character outside the alphabet, holds a cell of no code, or
// fails its check; record is then left as it was.
bool ReadLevelCode(const std::string& text, std::string& record, std::string& error);
