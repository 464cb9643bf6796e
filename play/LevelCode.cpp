/*
 * Packs a level record into bits, adds a check and spells the bytes as text, and reads such text
 * back. LevelCode turns cells into values, values into bytes and bytes into characters;
 * ReadLevelCode undoes these steps in reverse and tests the check before it looks at a cell. Both
 * sides share the tables and sizes below, so a change to one of these changes the format for codes
 * already handed out.
 */
#include "play/LevelCode.h"

#include "play/Board.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A code's index here is its three-bit value in the text, so reordering the list would make
// existing codes read as other levels.
constexpr const char kCodes[] = {kCellEmpty, kCellWall, kCellFlame, kCellBall, kCellCube};
constexpr int kCodeCount = 5;
constexpr std::size_t kCellBytes = kBoardCells * 3 / 8;  // 72
constexpr std::size_t kCheckBytes = 3;
constexpr std::size_t kBytes = kCellBytes + kCheckBytes;  // 75: a multiple of 3, no padding
constexpr std::size_t kPrefixLength = 9;
static_assert(kBytes % 3 == 0 && kBytes / 3 * 4 + kPrefixLength == kLevelCodeLength, "100 characters, no padding");

std::uint32_t Check(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash & 0xFFFFFFu;
}

int ValueOf(char code)
{
    for (int v = 0; v < kCodeCount; ++v)
        if (kCodes[v] == code)
            return v;
    return 0;
}

int DigitOf(char c)
{
    // strchr also finds the terminating zero, which would give a '\0' in the text the digit 64; it
    // is ruled out first.
    const char* found = c == '\0' ? nullptr : std::strchr(kAlphabet, c);
    return found ? static_cast<int>(found - kAlphabet) : -1;
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

}  // namespace

std::string LevelCode(const std::string& record)
{
    unsigned char bytes[kBytes] = {};
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const int value = ValueOf(cell < static_cast<int>(record.size()) ? record[cell] : kCellEmpty);
        for (int bit = 0; bit < 3; ++bit) {
            // Cells run across byte borders: cell 2 takes bits 6, 7 and 8, two in byte 0 and one
            // in byte 1.
            const int at = cell * 3 + bit;
            if (value & (4 >> bit))
                bytes[at / 8] |= static_cast<unsigned char>(0x80 >> (at % 8));
        }
    }
    const std::uint32_t check = Check(bytes, kCellBytes);
    bytes[kCellBytes] = static_cast<unsigned char>(check >> 16);
    bytes[kCellBytes + 1] = static_cast<unsigned char>(check >> 8);
    bytes[kCellBytes + 2] = static_cast<unsigned char>(check);
    std::string code = kLevelCodePrefix;
    for (std::size_t i = 0; i < kBytes; i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        // Three bytes give four digits of six bits, highest first. Two walls side by side are
        // 001001, digit 9, so a level of nothing but walls becomes 96 times 'J' before its check.
        for (int k = 3; k >= 0; --k)
            code += kAlphabet[(group >> (6 * k)) & 63];
    }
    return code;
}

bool LooksLikeLevelCode(const std::string& text)
{
    return Trimmed(text).compare(0, kPrefixLength, kLevelCodePrefix) == 0;
}

bool ReadLevelCode(const std::string& text, std::string& record, std::string& error)
{
    const std::string code = Trimmed(text);
    if (code.compare(0, kPrefixLength, kLevelCodePrefix) != 0) {
        error = "not a level code (it starts with torvane1:)";
        return false;
    }
    if (code.size() != kLevelCodeLength) {
        // The prefix has matched, so the code has at least 9 characters and the subtraction cannot
        // wrap below zero.
        error = "a level code has " + std::to_string(kLevelCodeLength - kPrefixLength) +
                " characters after torvane1:, this one " + std::to_string(code.size() - kPrefixLength);
        return false;
    }
    unsigned char bytes[kBytes] = {};
    for (std::size_t i = 0; i < kBytes / 3; ++i) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int digit = DigitOf(code[kPrefixLength + i * 4 + k]);
            if (digit < 0) {
                error = std::string("'") + code[kPrefixLength + i * 4 + k] + "' is not a character of level codes";
                return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(digit);
        }
        bytes[i * 3] = static_cast<unsigned char>(group >> 16);
        bytes[i * 3 + 1] = static_cast<unsigned char>(group >> 8);
        bytes[i * 3 + 2] = static_cast<unsigned char>(group);
    }
    const std::uint32_t check = (bytes[kCellBytes] << 16) | (bytes[kCellBytes + 1] << 8) | bytes[kCellBytes + 2];
    if (check != Check(bytes, kCellBytes)) {
        error = "the level code is damaged (its check fails)";
        return false;
    }
    // Cells are gathered in a local string, so that a bad value further on leaves the caller's
    // record untouched.
    std::string cells(kBoardCells, kCellEmpty);
    for (int cell = 0; cell < kBoardCells; ++cell) {
        int value = 0;
        for (int bit = 0; bit < 3; ++bit) {
            const int at = cell * 3 + bit;
            value = (value << 1) | ((bytes[at / 8] >> (7 - at % 8)) & 1);
        }
        // Three bits can hold 5 to 7, which have no entry in kCodes. A matching check does not
        // exclude them, since it covers the bytes whatever they mean.
        if (value >= kCodeCount) {
            error = "the level code holds a cell of no code";
            return false;
        }
        cells[cell] = kCodes[value];
    }
    record = cells;
    return true;
}
