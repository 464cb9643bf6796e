// The text form of level sets.

#include "play/LevelText.h"

#include <gtest/gtest.h>

namespace {

std::string Grid(char fill, const std::string& firstRow)
{
    std::string text = firstRow + "\n";
    for (int r = 1; r < 12; ++r)
        text += std::string(16, fill) + "\n";
    return text;
}

TEST(LevelText, ReadsLevelsCountsAndTheSetRule)
{
    const std::string text = "# A set\n# require: cube\n\n# Level 0: first\n# moves: 3\n" +
                             Grid('V', "BFCVVVVVVVVVVVVV") + "\n\n# moves: 12\n" + Grid('W', "BVFVVVVVVVVVVVVC") +
                             "\n" + Grid('V', "FBCVVVVVVVVVVVVV");
    cTextSet set;
    std::string error;
    ASSERT_TRUE(ParseLevelText(text, set, error)) << error;
    ASSERT_EQ(set.levels.size(), 3u);
    EXPECT_TRUE(set.requireCube);
    EXPECT_EQ(set.levels[0].moves, 3);
    EXPECT_EQ(set.levels[0].title, "Level 0: first");
    EXPECT_EQ(set.levels[1].moves, 12);
    // No count stands between the second level and this one, so it gets -1 rather than inheriting
    // the 12.
    EXPECT_EQ(set.levels[2].moves, -1);
    EXPECT_EQ(set.levels[1].cells.substr(0, 16), "BVFVVVVVVVVVVVVC");
    // Cells are stored without the newlines, so index 16 is the first cell of the second row, a
    // fill cell.
    EXPECT_EQ(set.levels[1].cells[16], 'W');
    EXPECT_EQ(set.levels[0].line, 6);
}

TEST(LevelText, ErrorsNameTheLine)
{
    const struct {
        const char* what;
        std::string text;
        // Too few rows is reported at the level's first row, too many at the extra row itself.
        // 4294967299 is 2^32 + 3, which cut to 32 bits would pass for 3.
        const char* message;
    } cases[] = {
        {"a short row", "BFCVV\n", "line 1: a row needs 16 cells, this one has 5"},
        {"an unknown code", Grid('V', "BFCVVVVVVVVVVVVX"), "line 1: 'X' is not a cell code (W F B C V)"},
        {"too few rows", "BFCVVVVVVVVVVVVV\nVVVVVVVVVVVVVVVV\n\n", "line 1: a level has 2 rows instead of 12"},
        {"too many rows", Grid('V', "BFCVVVVVVVVVVVVV") + "VVVVVVVVVVVVVVVV\n",
         "line 13: a level has more than 12 rows"},
        {"a bad count", "# moves: many\n", "line 1: \"moves:\" needs a whole number"},
        {"a count beyond the int range", "# moves: 4294967299\n", "line 1: \"moves:\" needs a whole number"},
    };
    for (const auto& c : cases) {
        cTextSet set;
        std::string error;
        EXPECT_FALSE(ParseLevelText(c.text, set, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(LevelText, RowsTextWritesUnknownCodesAsEmptyFloor)
{
    std::string cells(192, 'V');
    cells[0] = 'B';
    cells[1] = '\0';
    cells[17] = 'q';
    const std::string text = LevelRowsText(cells);
    EXPECT_EQ(text.substr(0, 17), "BVVVVVVVVVVVVVVV\n");
    // Twelve rows of 16 cells plus a newline each, 204 characters, with no blank line after them.
    EXPECT_EQ(text.size(), 12u * 17u);
    cTextSet set;
    std::string error;
    ASSERT_TRUE(ParseLevelText(text, set, error)) << error;
    EXPECT_EQ(set.levels.at(0).cells[17], 'V');
}

}  // namespace
