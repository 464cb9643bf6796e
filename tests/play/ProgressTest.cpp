// The progress rules: "Max", "Nb" and ":LastLevel"/"Name" of the progress file.

#include "play/LevelFile.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Exercises the progress rules against a real file on disk. The fixture enters a new temporary
// folder before each test, so no progress carries over from one test to the next. Tests write
// through the game's own functions or put raw keys in place with ProfileWriteString, then read
// back through Read, ReadLastSet or ChooseLevel, so the file is what links the two halves. The
// search for a set in a list needs no file and stands outside the fixture.
class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        // The progress file itself is left absent, so that the first record has to create it.
        dir.Write("F/I/Options.ini", "");  // the game folder's settings folder
    }
    // The default of -99 is a value no test here records, so a missing key can't be taken for a
    // stored 0 or -1.
    int Read(const char* set, const char* key) { return ProfileGetInt(set, key, -99, kProgressFile); }
    cTempDir dir;
};

TEST_F(ProgressFile, TheFirstRecordCreatesTheFile)
{
    RecordProgress("Classique", 3);
    EXPECT_EQ(Read("Classique", "Max"), 3);
    EXPECT_EQ(Read("Classique", "Nb"), 3);
}

TEST_F(ProgressFile, MaxOnlyRisesWhileNbFollowsTheLevel)
{
    RecordProgress("Classique", 7);
    RecordProgress("Classique", 4);  // Escape on level 4 after reaching 7
    EXPECT_EQ(Read("Classique", "Max"), 7);
    EXPECT_EQ(Read("Classique", "Nb"), 4);
    RecordProgress("Classique", 9);
    EXPECT_EQ(Read("Classique", "Max"), 9);
    EXPECT_EQ(Read("Classique", "Nb"), 9);
}

TEST_F(ProgressFile, ALevelBeforeTheFirstIsRecordedAsTheFirst)
{
    // A play screen whose first level could not be loaded ends on level -1.
    RecordProgress("Defis", -1);
    EXPECT_EQ(Read("Defis", "Nb"), 0);
    EXPECT_EQ(Read("Defis", "Max"), -99);  // not written: 0 is not above the default
}

TEST_F(ProgressFile, SetsKeepTheirOwnSectionsBesideTheLastSet)
{
    // Remembered before any progress is written, so the check below shows that recording another
    // set leaves the name alone.
    RememberLastSet("Expert");
    RecordProgress("Classique", 2);
    EXPECT_EQ(ReadLastSet(), "Expert");
    RecordProgress("Expert", 5);
    EXPECT_EQ(Read("Classique", "Nb"), 2);
    EXPECT_EQ(Read("Expert", "Nb"), 5);
}

TEST_F(ProgressFile, TheLastSetReadsEmptyWhenMissingAndIsCutTo32Characters)
{
    EXPECT_EQ(ReadLastSet(), "");
    RememberLastSet(std::string(40, 'x'));
    EXPECT_EQ(ReadLastSet(), std::string(32, 'x'));
}

TEST_F(ProgressFile, EveryPlayableSetNameKeepsItsProgress)
{
    // Names that a level set file may have; those the progress file cannot hold
    // as written are not playable, and every playable one reads back.
    const std::string names[] = {"Classique", "a]b",    "[x",         "x=y",       "; z",     "#1",
                                 " lead",     "trail ", "two\nlines", "tab\there", "caf\xe9", "[:LastLevel"};
    for (const std::string& name : names) {
        // The loop accepts either verdict on a name but holds each accepted one to a full round
        // trip. The fixed checks after it keep a rule that refuses every name from passing.
        if (!IsPlayableSetName(name))
            continue;
        RecordProgress(name, 6);
        RememberLastSet(name);
        EXPECT_EQ(Read(name.c_str(), "Nb"), 6) << name;
        EXPECT_EQ(ReadLastSet(), name) << name;
    }
    EXPECT_FALSE(IsPlayableSetName("a]b"));
    EXPECT_FALSE(IsPlayableSetName(" lead"));
    EXPECT_FALSE(IsPlayableSetName("trail "));
    EXPECT_FALSE(IsPlayableSetName("two\nlines"));
    EXPECT_TRUE(IsPlayableSetName("[x") && IsPlayableSetName("; z") && IsPlayableSetName("caf\xe9"));
}

TEST(Progress, TheLastSetIsFoundByItsExactName)
{
    const std::vector<std::string> sets{"Apprentissage", "Classique", "Defis"};
    EXPECT_EQ(FindLastSetIndex(sets, "Defis"), 2);
    // A result of 0 doesn't prove a match: an unknown name, an empty name and an empty list give
    // it too, and in the last case it is not a valid index.
    EXPECT_EQ(FindLastSetIndex(sets, "defis"), 0);  // case counts
    EXPECT_EQ(FindLastSetIndex(sets, ""), 0);
    EXPECT_EQ(FindLastSetIndex({}, "Defis"), 0);
}

TEST_F(ProgressFile, TheLevelChoiceIsBoundByTheSet)
{
    struct {
        const char* what;
        const char* max;  // nullptr: key absent
        const char* nb;
        int levels;
        // Levels count from 0, so 5 levels cap a stored Max of 7 at 4 while Nb stays 3; with 0
        // levels both become -1.
        int wantMax, wantLevel;
        bool wantStart;
    } cases[] = {
        {"no progress", nullptr, nullptr, 10, 0, 0, true},
        {"progress within the set", "7", "3", 20, 7, 3, false},
        {"a set shorter than the progress", "7", "3", 5, 4, 3, false},
        {"a single level", "5", "2", 1, 0, 0, true},
        {"no whole level", "5", "2", 0, -1, -1, false},
        {"stored values below 0", "-4", "-1", 10, 0, 0, true},
        {"only Max", "6", nullptr, 10, 6, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the array's start is the case's index, giving Set0, Set1 and so on.
        // This needs c to be a reference. Separate sections keep one case's keys from filling in
        // those another leaves absent.
        const std::string set = std::string("Set") + std::to_string(&c - cases);
        if (c.max)
            ProfileWriteString(set.c_str(), "Max", c.max, kProgressFile);
        if (c.nb)
            ProfileWriteString(set.c_str(), "Nb", c.nb, kProgressFile);
        const cLevelChoice choice = ChooseLevel(set, c.levels);
        EXPECT_EQ(choice.maxLevel, c.wantMax);
        EXPECT_EQ(choice.level, c.wantLevel);
        EXPECT_EQ(choice.startAtOnce, c.wantStart);
    }
}

}  // namespace
