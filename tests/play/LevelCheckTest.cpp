// The level check's counts, which the level tool's messages and the workshop's
// warnings are made from.

#include "play/LevelCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A level with a full ring of walls on its edge and `inside` at the start of
// its second row.
std::string Ringed(const std::string& inside)
{
    std::string cells(192, 'V');
    for (int i = 0; i < 192; ++i)
        if (i < 16 || i >= 176 || i % 16 == 0 || i % 16 == 15)
            cells[i] = 'W';
    cells.replace(17, inside.size(), inside);
    return cells;
}

TEST(LevelCheck, CountsEachCodeAndSeesTheRing)
{
    const struct {
        const char* what;
        std::string cells;
        int balls, cubes, flames, walls, others;
        bool walledIn, proper;
    } cases[] = {
        {"a proper level", "BFC" + std::string(189, 'V'), 1, 1, 1, 0, 0, false, true},
        {"no flame", "BVC" + std::string(189, 'V'), 1, 1, 0, 0, 0, false, false},
        {"no ball", "VFC" + std::string(189, 'V'), 0, 1, 1, 0, 0, false, false},
        {"two cubes", "CFCB" + std::string(188, 'V'), 1, 2, 1, 0, 0, false, false},
        {"an unknown code", "BFCX" + std::string(188, 'V'), 1, 1, 1, 0, 1, false, false},
        {"walled in", Ringed("BFC"), 1, 1, 1, 52, 0, true, true},
        {"a ring with a door", Ringed("BFC").replace(0, 1, "V"), 1, 1, 1, 51, 0, false, true},
        {"cut short", "BFC", 1, 1, 1, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        const cLevelCheck check = CheckLevel(c.cells);
        EXPECT_EQ(check.balls, c.balls) << c.what;
        EXPECT_EQ(check.cubes, c.cubes) << c.what;
        EXPECT_EQ(check.flames, c.flames) << c.what;
        EXPECT_EQ(check.walls, c.walls) << c.what;
        EXPECT_EQ(check.otherCodes, c.others) << c.what;
        EXPECT_EQ(check.walledIn, c.walledIn) << c.what;
        EXPECT_EQ(check.Proper(), c.proper) << c.what;
    }
}

}  // namespace
