// The workshop's set apart from its screen: cells placed, levels inserted,
// moved and deleted, every change undone and redone, what counts as unsaved,
// the names a set may take, saving (and failing to save) and the records that
// follow their levels.

#include "play/WorkshopSet.h"

#include "platform/Paths.h"
#include "platform/PlayerFolders.h"
#include "platform/Profile.h"
#include "play/LevelText.h"
#include "play/Records.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// A level with `first` at the start of its first row, the rest floor.
std::string Level(const std::string& first)
{
    return first + std::string(192 - first.size(), 'V');
}

class WorkshopSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/I/Options.ini", "");
        dir.Write("Levels/Mine.niv", Level("BFC") + Level("WBFC") + Level("WWBFC"));
    }
    cTempDir dir;
};

TEST_F(WorkshopSetTest, PlacingWritesTheCellAndASecondBallMovesTheFirst)
{
    cWorkshopSet set;
    EXPECT_EQ(set.LevelCount(), 1);
    EXPECT_EQ(set.CurrentLevel(), EmptyLevel());
    std::vector<cCellChange> changes;
    ASSERT_TRUE(set.Place(0, 0, 'W', &changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].code, 'W');
    EXPECT_FALSE(set.Place(0, 0, 'W', &changes)) << "the same code changes nothing";
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(set.Place(3, 2, 'B', &changes));
    ASSERT_TRUE(set.Place(15, 11, 'B', &changes));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].column, 3);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_EQ(changes[0].code, 'V');
    EXPECT_EQ(changes[1].column, 15);
    EXPECT_EQ(changes[1].row, 11);
    EXPECT_EQ(set.Cell(3, 2), 'V');
    EXPECT_EQ(set.Cell(15, 11), 'B');
    EXPECT_FALSE(set.Place(16, 0, 'W')) << "off the board";
    EXPECT_FALSE(set.Place(0, 1, 'X')) << "no such code";

    // The move of the ball is one step: undone whole.
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(set.Cell(3, 2), 'B');
    EXPECT_EQ(set.Cell(15, 11), 'V');
    ASSERT_TRUE(set.Redo());
    EXPECT_EQ(set.Cell(15, 11), 'B');
    EXPECT_FALSE(set.Redo());
}

// A copy of a set: levels inserted, moved and deleted, each undone and redone,
// and the set at every point as the steps say.
TEST_F(WorkshopSetTest, LevelsInsertedMovedAndDeletedAreUndoneAndRedone)
{
    cWorkshopSet set;
    ASSERT_EQ(set.Open("Mine", true), cWorkshopSet::eOpen::opened);
    EXPECT_EQ(set.Name(), "");
    EXPECT_EQ(set.CopiedFrom(), "Mine");
    const std::string a = Level("BFC"), b = Level("WBFC"), c = Level("WWBFC"), e = EmptyLevel();
    const auto levels = [&set]() {
        std::vector<std::string> all;
        for (int i = 0; i < set.LevelCount(); ++i)
            all.push_back(set.Level(i));
        return all;
    };
    using tLevels = std::vector<std::string>;

    ASSERT_TRUE(set.InsertEmptyLevel());  // after level 0
    EXPECT_EQ(levels(), (tLevels{a, e, b, c}));
    EXPECT_EQ(set.Current(), 1);
    ASSERT_TRUE(set.MoveLevel(+1));
    EXPECT_EQ(levels(), (tLevels{a, b, e, c}));
    EXPECT_EQ(set.Current(), 2);
    ASSERT_TRUE(set.MoveLevel(+1));
    EXPECT_FALSE(set.MoveLevel(+1)) << "already last";
    EXPECT_EQ(levels(), (tLevels{a, b, c, e}));
    set.GoTo(0);
    EXPECT_FALSE(set.MoveLevel(-1)) << "already first";
    ASSERT_TRUE(set.DeleteLevel());
    EXPECT_EQ(levels(), (tLevels{b, c, e}));
    EXPECT_EQ(set.Current(), 0);

    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(levels(), (tLevels{a, b, c, e}));
    EXPECT_EQ(set.Current(), 0);
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(levels(), (tLevels{a, b, e, c}));
    EXPECT_EQ(set.Current(), 2);
    ASSERT_TRUE(set.Undo());
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(levels(), (tLevels{a, b, c}));
    EXPECT_FALSE(set.Undo());
    EXPECT_FALSE(set.Changed());
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(set.Redo());
    EXPECT_EQ(levels(), (tLevels{b, c, e}));
    EXPECT_TRUE(set.Changed());

    // A change after undos drops the redo.
    ASSERT_TRUE(set.Undo());
    ASSERT_TRUE(set.ReplaceLevel(Level("CFB")));
    EXPECT_FALSE(set.CanRedo());
    EXPECT_EQ(levels(), (tLevels{Level("CFB"), b, c, e}));
}

TEST_F(WorkshopSetTest, TheOnlyLevelIsEmptiedRatherThanDeleted)
{
    cWorkshopSet set;
    EXPECT_FALSE(set.DeleteLevel()) << "empty already";
    set.Place(1, 1, 'F');
    ASSERT_TRUE(set.DeleteLevel());
    EXPECT_EQ(set.LevelCount(), 1);
    EXPECT_EQ(set.CurrentLevel(), EmptyLevel());
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(set.Cell(1, 1), 'F');
}

TEST_F(WorkshopSetTest, UnsavedChangesAreThoseSinceTheOpenOrTheSave)
{
    cWorkshopSet set;
    EXPECT_FALSE(set.Changed()) << "a new set holds nothing to lose";
    ASSERT_EQ(set.Open("Mine", false), cWorkshopSet::eOpen::opened);
    EXPECT_EQ(set.Name(), "Mine");
    EXPECT_FALSE(set.Changed());
    set.GoTo(2);
    EXPECT_FALSE(set.Changed()) << "going to a level is no change";
    set.Place(5, 5, 'W');
    EXPECT_TRUE(set.Changed());
    ASSERT_TRUE(set.Save("Mine"));
    EXPECT_FALSE(set.Changed());
    set.Undo();
    EXPECT_TRUE(set.Changed()) << "the file holds the wall";
    set.Redo();
    EXPECT_FALSE(set.Changed());
}

// The workshop's file and the level tool's, from the same levels, are the same
// bytes; the text goes through the text form as a player would write it.
TEST_F(WorkshopSetTest, ASavedSetIsTheFileTheLevelToolPacks)
{
    cWorkshopSet set;
    set.Place(0, 0, 'B');
    set.Place(5, 0, 'F');
    set.Place(9, 3, 'C');
    set.InsertLevel(Level("WWWWBVVFVVC"));
    ASSERT_TRUE(set.Save("Été"));
    std::string text;
    for (int i = 0; i < set.LevelCount(); ++i)
        text += "# Level " + std::to_string(i) + "\n" + LevelRowsText(set.Level(i)) + "\n";
    dir.Write("Ete.txt", text);
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-levels pack Ete.txt Packed.niv 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.Read("Levels/\xC3\x89t\xC3\xA9.niv"), dir.Read("Packed.niv"));
    EXPECT_EQ(dir.Read("Packed.niv").size(), 2u * 192u);
}

TEST_F(WorkshopSetTest, OpeningSaysWhatStoodInTheWay)
{
    dir.Write("Levels/Short.niv", "WWW");
    dir.Write("Levels/Trailing.niv", Level("BFC") + "WW");
    std::filesystem::create_directories(dir / "Levels/Folder.niv");
    cWorkshopSet set;
    EXPECT_EQ(set.Open("Absent", false), cWorkshopSet::eOpen::missing);
    EXPECT_EQ(set.Open("Short", false), cWorkshopSet::eOpen::missing);
    EXPECT_EQ(set.Open("Folder", false), cWorkshopSet::eOpen::missing);
    EXPECT_EQ(set.LevelCount(), 1) << "a new set in its place";
    ASSERT_EQ(set.Open("Trailing", false), cWorkshopSet::eOpen::opened);
    EXPECT_EQ(set.LevelCount(), 1);
    EXPECT_EQ(set.CurrentLevel(), Level("BFC"));
}

// The largest set the game lists opens and takes no level more; one of
// 100,000 levels (more than any set the game lists) is refused whole.
TEST_F(WorkshopSetTest, TheLargestSetOpensFullAndALargerOneIsRefused)
{
    const std::string level = Level("BFC");
    std::string full;
    full.reserve(static_cast<std::size_t>(kMaxWorkshopLevels) * 192);
    for (int i = 0; i < kMaxWorkshopLevels; ++i)
        full += level;
    dir.Write("Levels/Full.niv", full);
    std::string huge = full;
    while (huge.size() < 100000u * 192u)
        huge += level;
    dir.Write("Levels/Huge.niv", huge);

    cWorkshopSet set;
    ASSERT_EQ(set.Open("Full", false), cWorkshopSet::eOpen::opened);
    EXPECT_EQ(set.LevelCount(), kMaxWorkshopLevels);
    EXPECT_FALSE(set.InsertEmptyLevel());
    EXPECT_FALSE(set.InsertLevel(level));
    set.GoTo(kMaxWorkshopLevels - 1);
    ASSERT_TRUE(set.DeleteLevel());
    EXPECT_TRUE(set.InsertEmptyLevel());
    EXPECT_EQ(set.Open("Huge", false), cWorkshopSet::eOpen::tooLarge);
    EXPECT_EQ(set.LevelCount(), 1);
}

TEST_F(WorkshopSetTest, NamesThatCannotBeSetNamesAreRefused)
{
    dir.Write("Levels/Expert.niv", Level("BFC"));  // a shipped set's name
    const struct {
        std::string name;
        eSetNameProblem problem;
    } cases[] = {
        {"Mes niveaux", eSetNameProblem::none},
        {"\xC9t\xE9", eSetNameProblem::none},  // Latin-1 letters
        {std::string(28, 'a'), eSetNameProblem::none},
        {"", eSetNameProblem::empty},
        {std::string(29, 'a'), eSetNameProblem::tooLong},
        {std::string(300, 'a'), eSetNameProblem::tooLong},
        {"a/b", eSetNameProblem::slash},
        {"/", eSetNameProblem::slash},
        {"..", eSetNameProblem::dots},
        {".", eSetNameProblem::dots},
        {".cach\xE9", eSetNameProblem::dots},
        {"../F/I/Options", eSetNameProblem::slash},
        {"a\x01z", eSetNameProblem::control},
        {"a\nz", eSetNameProblem::control},
        {"a\x7fz", eSetNameProblem::control},
        {"a\x85z", eSetNameProblem::control},
        {"a]z", eSetNameProblem::bracket},
        {" a", eSetNameProblem::blankEnd},
        {"a ", eSetNameProblem::blankEnd},
        {"Expert", eSetNameProblem::shipped},
        {"apprentissage", eSetNameProblem::shipped},
        {"D\xE9"
         "dale",
         eSetNameProblem::shipped},
        {"mine", eSetNameProblem::taken},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSetName(c.name), c.problem) << c.name;
    EXPECT_EQ(CheckSetName("mine", "Mine"), eSetNameProblem::none) << "its own name";
}

TEST_F(WorkshopSetTest, APlayersSetOfAShippedNameIsThePlayers)
{
    EXPECT_TRUE(IsShippedSet("Expert"));
    EXPECT_TRUE(IsShippedSet("EXPERT"));
    EXPECT_FALSE(IsShippedSet("Mine"));
    cTempDir data;
    data.Write("torvane/Levels/Expert.niv", Level("BFC"));
    UsePlayerFolders(data / "config", data / "torvane");
    EXPECT_FALSE(IsShippedSet("Expert"));
    EXPECT_TRUE(IsShippedSet("Archipel"));
    UsePlayerFolders(std::string(), std::string());
}

// A save that fails leaves the old set whole and says why: a file-size limit
// (a full disk fails the same way), and a folder where the file goes.
TEST_F(WorkshopSetTest, AFailedSaveKeepsTheOldSetAndGivesTheReason)
{
    const std::string old = dir.Read("Levels/Mine.niv");
    cWorkshopSet set;
    ASSERT_EQ(set.Open("Mine", false), cWorkshopSet::eOpen::opened);
    for (int i = 0; i < 10; ++i)
        set.InsertEmptyLevel();
    LetOversizedWritesFail();
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int error = 0;
    const bool saved = set.Save("Mine", &error);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(dir.Read("Levels/Mine.niv"), old);
    EXPECT_TRUE(set.Changed());

    std::filesystem::create_directories(dir / "Levels/Other.niv/inside");
    error = 0;
    EXPECT_FALSE(set.Save("Other", &error));
    EXPECT_NE(error, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Levels/Other.niv/inside"));
    EXPECT_EQ(set.Name(), "Mine") << "a failed save leaves the name";
    EXPECT_TRUE(set.Save("Mine"));
    EXPECT_EQ(dir.Read("Levels/Mine.niv").size(), 13u * 192u);
}

// The fewest moves kept for each level stay with that level when levels move,
// and go with a level that changed; a copy saved under a new name starts
// afresh, whatever the progress file held under that name.
TEST_F(WorkshopSetTest, RecordsFollowTheirLevels)
{
    dir.Write("F/I/Niveaux.ini", "[Mine]\nMax=2\nNb=2\nBest0=4\nBest1=7\nBest2=9\n\n[New]\nMax=5\nNb=3\nBest0=1\n");
    cWorkshopSet set;
    ASSERT_EQ(set.Open("Mine", false), cWorkshopSet::eOpen::opened);
    set.GoTo(2);
    ASSERT_TRUE(set.MoveLevel(-1));  // a, c, b
    set.GoTo(0);
    ASSERT_TRUE(set.Place(10, 10, 'W'));  // a changed: its record goes
    set.GoTo(2);
    ASSERT_TRUE(set.DeleteLevel());  // a', c
    ASSERT_TRUE(set.Save("Mine"));
    EXPECT_EQ(ReadBest("Mine", 0), -1);
    EXPECT_EQ(ReadBest("Mine", 1), 9);
    EXPECT_EQ(ReadBest("Mine", 2), -1);
    EXPECT_EQ(ProfileGetInt("Mine", "Max", -1, kProgressFile), 1);
    EXPECT_EQ(ProfileGetInt("Mine", "Nb", -1, kProgressFile), 1);

    ASSERT_EQ(CheckSetName("New"), eSetNameProblem::none) << "no file of that name";
    ASSERT_TRUE(set.Save("New"));
    EXPECT_EQ(ReadBest("New", 0), -1);
    EXPECT_EQ(ProfileGetInt("New", "Max", -1, kProgressFile), 0);
    EXPECT_EQ(ProfileGetInt("New", "Nb", -1, kProgressFile), 0);
    EXPECT_EQ(ReadBest("Mine", 1), 9) << "the set it came from keeps its own";
    EXPECT_TRUE(RecordsAfterEdit("New", {set.Level(0), set.Level(1)}, {set.Level(0), set.Level(1)}).empty())
        << "nothing to write when nothing changes";
}

}  // namespace
