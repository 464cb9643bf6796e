// The one-line code of a level: every cell comes back, and a code that was cut,
// mistyped or made up is refused rather than read as another level.

#include "play/LevelCode.h"

#include "play/LevelText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Level(const std::string& firstRow)
{
    std::string cells = firstRow + std::string(192 - firstRow.size(), 'V');
    cells[191] = 'W';
    return cells;
}

TEST(LevelCode, EveryCellComesBack)
{
    // Every code in every place: the five codes turned through all 192 cells.
    const char codes[] = "VWFBC";
    for (int shift = 0; shift < 5; ++shift) {
        std::string cells(192, 'V');
        for (int i = 0; i < 192; ++i)
            cells[i] = codes[(i + shift) % 5];
        const std::string code = LevelCode(cells);
        EXPECT_EQ(code.size(), kLevelCodeLength);
        EXPECT_EQ(code.compare(0, 9, "torvane1:"), 0);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 9),
                  std::string::npos)
            << code;
        std::string back, error;
        ASSERT_TRUE(ReadLevelCode("  " + code + "\r\n", back, error)) << error;
        EXPECT_EQ(back, cells) << "shift " << shift;
    }
}

TEST(LevelCode, OtherBytesAndMissingCellsAreFloor)
{
    std::string back, error;
    ASSERT_TRUE(ReadLevelCode(LevelCode("BX\x01"
                                        "C"),
                              back, error))
        << error;
    EXPECT_EQ(back, "BVVC" + std::string(188, 'V'));
}

TEST(LevelCode, DamagedCodesAreRefusedAndChangeNothing)
{
    const std::string good = LevelCode(Level("BVFVCWWV"));
    std::string flipped = good;
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
    // Two neighbours that differ, swapped.
    std::string swapped = good;
    std::size_t at = 9;
    while (swapped[at] == swapped[at + 1])
        ++at;
    std::swap(swapped[at], swapped[at + 1]);
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"no prefix", good.substr(9), "not a level code (it starts with torvane1:)"},
        {"another version", "torvane2:" + good.substr(9), "not a level code (it starts with torvane1:)"},
        {"cut short", good.substr(0, 80), "a level code has 100 characters after torvane1:, this one 71"},
        {"too long", good + "A", "a level code has 100 characters after torvane1:, this one 101"},
        {"a character outside", good.substr(0, 30) + "=" + good.substr(31), "'=' is not a character of level codes"},
        {"one character changed", flipped, "the level code is damaged (its check fails)"},
        {"two characters swapped", swapped, "the level code is damaged (its check fails)"},
        {"empty", "", "not a level code (it starts with torvane1:)"},
    };
    for (const auto& c : cases) {
        std::string record = "kept", error;
        EXPECT_FALSE(ReadLevelCode(c.text, record, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(record, "kept") << c.what;
    }
}

// A code whose check holds but whose cells include a value beyond the five
// codes: all ones in the cell bytes, with the check worked out over them.
TEST(LevelCode, ACellOfNoCodeIsRefused)
{
    std::string bytes(72, '\xff');
    std::uint32_t hash = 2166136261u;
    for (char b : bytes) {
        hash ^= static_cast<unsigned char>(b);
        hash *= 16777619u;
    }
    bytes += static_cast<char>((hash >> 16) & 0xff);
    bytes += static_cast<char>((hash >> 8) & 0xff);
    bytes += static_cast<char>(hash & 0xff);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code = "torvane1:";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                    static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k)
            code += alphabet[(group >> (6 * k)) & 63];
    }
    std::string record, error;
    EXPECT_FALSE(ReadLevelCode(code, record, error));
    EXPECT_EQ(error, "the level code holds a cell of no code");
}

// The text form takes a code line as a whole level, with the notes before it,
// between levels of rows; a code inside a level's rows, or a damaged one, is an
// error that names its line.
TEST(LevelCode, TheTextFormReadsCodesAsLevels)
{
    const std::string a = Level("BVVFVVVVVVVVVVVC"), b = Level("CVVFVVVVVVVVVVVB");
    std::string rows;
    for (int r = 0; r < 12; ++r)
        rows += b.substr(r * 16, 16) + "\n";
    cTextSet set;
    std::string error;
    ASSERT_TRUE(
        ParseLevelText("# shared\n# moves: 1\n" + LevelCode(a) + "\n" + rows + "\n" + LevelCode(b) + "\n", set, error))
        << error;
    ASSERT_EQ(set.levels.size(), 3u);
    EXPECT_EQ(set.levels[0].cells, a);
    EXPECT_EQ(set.levels[0].moves, 1);
    EXPECT_EQ(set.levels[0].title, "shared");
    EXPECT_EQ(set.levels[0].line, 3);
    EXPECT_EQ(set.levels[1].cells, b);
    EXPECT_EQ(set.levels[1].moves, -1);
    EXPECT_EQ(set.levels[2].cells, b);

    EXPECT_FALSE(ParseLevelText(rows.substr(0, 34) + LevelCode(a) + "\n", set, error));
    EXPECT_EQ(error, "line 3: a level code inside a level's rows");
    EXPECT_FALSE(ParseLevelText("\n" + LevelCode(a).substr(0, 50) + "\n", set, error));
    EXPECT_EQ(error, "line 2: a level code has 100 characters after torvane1:, this one 41");
}

}  // namespace
