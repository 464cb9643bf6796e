// Records of the fewest moves in the progress file: kept when lower, other keys
// left alone, and values a hand could have spoiled read as no record.

#include "platform/Profile.h"
#include "play/Records.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Checks how ReadBest and RecordBest treat a progress file whose text the tests write themselves.
// Each test passes the path explicitly, so it need not enter its temporary folder. The first test
// is one running sequence in which each call depends on the record left before it; the second
// starts from a new file for each value.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Records, TheFewestMovesAreKeptBesideTheProgress)
{
    cTempDir dir;
    const std::string path = dir / "Niveaux.ini";
    // The unnamed stream closes at the end of the statement, so the text is on file before
    // ReadBest opens it.
    std::ofstream(path) << "[Essai]\nMax=4\nNb=2\n\n[Autre]\nBest1=9\n";
    EXPECT_EQ(ReadBest("Essai", 1, path.c_str()), -1);
    EXPECT_TRUE(RecordBest("Essai", 1, 7, path.c_str()));
    // An equal count is no new record: after 7, both 7 and 8 are refused and 5 is taken.
    EXPECT_FALSE(RecordBest("Essai", 1, 7, path.c_str()));
    EXPECT_FALSE(RecordBest("Essai", 1, 8, path.c_str()));
    EXPECT_TRUE(RecordBest("Essai", 1, 5, path.c_str()));
    EXPECT_TRUE(RecordBest("Essai", 0, 3, path.c_str()));
    EXPECT_EQ(ReadBest("Essai", 1, path.c_str()), 5);
    EXPECT_EQ(ReadBest("Essai", 0, path.c_str()), 3);
    EXPECT_EQ(ReadBest("Autre", 1, path.c_str()), 9);
    EXPECT_EQ(ProfileGetInt("Essai", "Max", -1, path.c_str()), 4);
    EXPECT_EQ(ProfileGetInt("Essai", "Nb", -1, path.c_str()), 2);
    EXPECT_FALSE(RecordBest("Essai", -1, 3, path.c_str()));
    EXPECT_FALSE(RecordBest("Essai", 2, -1, path.c_str()));
    // Searching the raw text shows that the refused level -1 left no key behind.
    EXPECT_EQ(Read(path).find("Best-1"), std::string::npos);
}

TEST(Records, SpoiltValuesAreNoRecord)
{
    cTempDir dir;
    const std::string path = dir / "Niveaux.ini";
    const struct {
        const char* value;
        // Zero counts as a record, while "12abc" is refused whole, not read as 12.
        int best;
    } cases[] = {{"4", 4}, {"0", 0}, {"abc", -1}, {"-3", -1}, {"12abc", -1}, {"", -1}, {"99999999999", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Opening the stream truncates the file, dropping the 6 recorded by the previous case.
        std::ofstream(path) << "[Essai]\nBest0=" << c.value << "\n";
        EXPECT_EQ(ReadBest("Essai", 0, path.c_str()), c.best);
        // A spoilt value is replaced by the next solution.
        if (c.best < 0) {
            EXPECT_TRUE(RecordBest("Essai", 0, 6, path.c_str()));
            EXPECT_EQ(ReadBest("Essai", 0, path.c_str()), 6);
        }
    }
}

}  // namespace
