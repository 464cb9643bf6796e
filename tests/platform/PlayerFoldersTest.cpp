// The player's own folders: an installed (read-only) game folder sends the
// options, the progress and the player's level sets to the XDG folders, while a
// writable game folder keeps everything as it is.

#include "platform/GameFolder.h"
#include "platform/Paths.h"
#include "platform/PlayerFolders.h"
#include "platform/Profile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedOptions = "[Options]\nResolution=1024x768:0@0\n\n[Music]\nVolume=7\n";

// Every file under a folder with its contents, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string text;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), text))
            files[fs::relative(entry.path(), folder).string()] = text;
    }
    return files;
}

void SetWritable(const std::string& folder, bool writable)
{
    const auto bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions(folder, bits, how);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        fs::permissions(entry.path(), bits, how);
}

// A shipped game folder (options, a particle file, two level sets) with the
// player's home and XDG folders beside it.
class PlayerFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.Write("F/I/Options.ini", kShippedOptions);
        game.Write("F/I/Game.ini", "[Fire]\nduration=5\n");
        game.Write("Levels/Alpha.niv", "shipped alpha");
        game.Write("Levels/Beta.niv", "shipped beta");
        game.Enter();
    }
    void TearDown() override
    {
        UsePlayerFolders(std::string(), std::string());
        SetWritable(game.Path(), true);
    }
    // Makes the game folder read-only, as an installed one is, and lets the game choose.
    void ChooseWithReadOnlyGame()
    {
        SetWritable(game.Path(), false);
        ASSERT_TRUE(ChoosePlayerFolders());
        ASSERT_EQ(UsedConfigFolder(), config + "/torvane");
        ASSERT_EQ(UsedDataFolder(), data + "/torvane");
    }

    cTempDir game;
    cTempDir home;
    std::string config = home / "config";
    std::string data = home / "data";
    cScopedEnv homeEnv{"HOME", home.Path().c_str()};
    cScopedEnv configEnv{"XDG_CONFIG_HOME", config.c_str()};
    cScopedEnv dataEnv{"XDG_DATA_HOME", data.c_str()};
};

TEST(PlayerFolderNamesTest, FollowTheXdgRules)
{
    cScopedEnv homeEnv("HOME", "/home/ada");
    struct Case {
        const char* config;
        const char* data;
        const char* configFolder;
        const char* dataFolder;
    } cases[] = {
        {"/cfg", "/share", "/cfg/torvane", "/share/torvane"},
        {nullptr, nullptr, "/home/ada/.config/torvane", "/home/ada/.local/share/torvane"},
        {"", "", "/home/ada/.config/torvane", "/home/ada/.local/share/torvane"},
        // Relative values are invalid and ignored.
        {"cfg", "./share", "/home/ada/.config/torvane", "/home/ada/.local/share/torvane"},
    };
    for (const Case& c : cases) {
        cScopedEnv configEnv("XDG_CONFIG_HOME", c.config);
        cScopedEnv dataEnv("XDG_DATA_HOME", c.data);
        EXPECT_EQ(PlayerConfigFolder(), c.configFolder) << (c.config ? c.config : "(unset)");
        EXPECT_EQ(PlayerDataFolder(), c.dataFolder) << (c.data ? c.data : "(unset)");
    }
}

TEST(PlayerFolderNamesTest, KnowsThePlayersFilesAmongGamePaths)
{
    struct Case {
        const char* path;
        ePlayerPath kind;
        const char* name;
    } cases[] = {
        {"./F/I/Options.ini", ePlayerPath::options, ""},
        {"f/i//OPTIONS.INI", ePlayerPath::options, ""},
        {"./F/I/Niveaux.ini", ePlayerPath::progress, ""},
        {"./Levels/", ePlayerPath::levelFolder, ""},
        {"./levels/Classique.niv", ePlayerPath::levelSet, "Classique.niv"},
        {"./F/I/OptionsPS.ini", ePlayerPath::none, ""},
        {"./F/T/Font.jpg", ePlayerPath::none, ""},
        {"/usr/share/F/I/Options.ini", ePlayerPath::none, ""},
        {"./Levels/../F/I/Options.ini", ePlayerPath::none, ""},
        {"./Levels/a/b.niv", ePlayerPath::none, ""},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(ClassifyGamePath(c.path, &name), c.kind) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST_F(PlayerFoldersTest, WritableGameFolderKeepsEverything)
{
    EXPECT_FALSE(ChoosePlayerFolders());
    EXPECT_TRUE(ProfileWriteString("Music", "Volume", "3", "./F/I/Options.ini"));
    EXPECT_TRUE(ProfileWriteString("Alpha", "Max", "2", "./F/I/Niveaux.ini"));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 3);
    EXPECT_NE(game.Read("F/I/Options.ini").find("Volume=3"), std::string::npos);
    EXPECT_EQ(game.Read("F/I/Niveaux.ini"), "[Alpha]\nMax=2\n");
    EXPECT_FALSE(fs::exists(config)) << "nothing goes to the player's folders";
    EXPECT_FALSE(fs::exists(data));
}

// The hook runs between writing the temporary file and renaming it: at that
// moment the temporary file must stand beside the player's file.
std::string tempFolderSeen;
std::vector<std::string> tempFilesSeen;

std::vector<std::string> SortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void RecordTemporaryFiles()
{
    tempFilesSeen = SortedNames(tempFolderSeen);
}

TEST_F(PlayerFoldersTest, ReadOnlyGameFolderSendsWritesToThePlayersFolders)
{
    const auto shipped = Snapshot(game.Path());
    ChooseWithReadOnlyGame();

    // First start: the shipped options were copied, in a folder of the player's own.
    const std::string options = config + "/torvane/Options.ini";
    std::string text;
    ASSERT_TRUE(ReadWholeFile(options, text));
    EXPECT_EQ(text, kShippedOptions);
    EXPECT_EQ(fs::status(config + "/torvane").permissions() & fs::perms::all, fs::perms::owner_all);

    // A volume change: read back from the player's file, written atomically beside it.
    tempFolderSeen = config + "/torvane";
    SetProfileBeforeRenameHook(RecordTemporaryFiles);
    EXPECT_TRUE(ProfileWriteString("Music", "Volume", "3", "./F/I/Options.ini"));
    SetProfileBeforeRenameHook(nullptr);
    ASSERT_EQ(tempFilesSeen.size(), 2u);
    EXPECT_EQ(tempFilesSeen[0].rfind(".Options.ini.", 0), 0u) << tempFilesSeen[0];
    EXPECT_EQ(tempFilesSeen[1], "Options.ini");
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 3);
    char resolution[20];
    ProfileGetString("Options", "Resolution", "", resolution, sizeof resolution, "./F/I/Options.ini");
    EXPECT_STREQ(resolution, "1024x768:0@0") << "the rest of the options kept";
    EXPECT_EQ(SortedNames(config + "/torvane"), std::vector<std::string>{"Options.ini"})
        << "no temporary file left behind";

    // Progress: its folder is made on the first write.
    EXPECT_FALSE(fs::exists(data + "/torvane"));
    EXPECT_TRUE(ProfileWriteString("Alpha", "Max", "4", "./F/I/Niveaux.ini"));
    EXPECT_EQ(ProfileGetInt("alpha", "max", 0, "./f/i/niveaux.ini"), 4);
    ASSERT_TRUE(ReadWholeFile(data + "/torvane/Niveaux.ini", text));
    EXPECT_EQ(text, "[Alpha]\nMax=4\n");

    // Erasing the progress deletes the player's file; the game's other files are read as before.
    EXPECT_TRUE(RemoveFile("./F/I/Niveaux.ini"));
    EXPECT_FALSE(PathExists("./F/I/Niveaux.ini"));
    EXPECT_EQ(ProfileGetInt("Fire", "duration", 0, "./F/I/Game.ini"), 5);

    EXPECT_EQ(Snapshot(game.Path()), shipped) << "nothing written into the game folder";
}

TEST_F(PlayerFoldersTest, LaterStartsKeepThePlayersOptions)
{
    home.Write("config/torvane/Options.ini", "[Music]\nVolume=2\n");
    ChooseWithReadOnlyGame();
    EXPECT_EQ(home.Read("config/torvane/Options.ini"), "[Music]\nVolume=2\n");
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 2);
}

TEST_F(PlayerFoldersTest, PlayersLevelSetsJoinTheShippedOnes)
{
    home.Write("data/torvane/Levels/beta.niv", "player beta");  // same name as a shipped set, other case
    home.Write("data/torvane/Levels/Gamma.niv", "player gamma");
    home.Write("data/torvane/Levels/notes.txt", "not a set");
    home.Write("data/torvane/Levels/Alpha.niv/inside", "a folder, not a set");
    ChooseWithReadOnlyGame();

    EXPECT_EQ(ListFiles("./Levels/*.niv"), (std::vector<std::string>{"Alpha.niv", "beta.niv", "Gamma.niv"}));
    std::string text;
    ASSERT_TRUE(ReadWholeFile("./levels/Beta.niv", text));
    EXPECT_EQ(text, "player beta") << "the player's set of that name is the one played";
    ASSERT_TRUE(ReadWholeFile("./Levels/beta.niv", text));
    EXPECT_EQ(text, "player beta");
    ASSERT_TRUE(ReadWholeFile("./Levels/Gamma.niv", text));
    EXPECT_EQ(text, "player gamma");
    ASSERT_TRUE(ReadWholeFile("./Levels/Alpha.niv", text));
    EXPECT_EQ(text, "shipped alpha");
    EXPECT_FALSE(PathExists("./Levels/Delta.niv"));

    // Back in a writable game folder, only the shipped sets are listed.
    UsePlayerFolders(std::string(), std::string());
    EXPECT_EQ(ListFiles("./Levels/*.niv"), (std::vector<std::string>{"Alpha.niv", "Beta.niv"}));
}

TEST_F(PlayerFoldersTest, PlayersFolderThatCannotBeMadeLosesNothing)
{
    // The configuration "folder" is a file: no folder can be made under it, not even by root.
    home.Write("config", "a file");
    ChooseWithReadOnlyGame();
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 7) << "the shipped options are read";
    EXPECT_FALSE(ProfileWriteString("Music", "Volume", "3", "./F/I/Options.ini"));
    EXPECT_EQ(ProfileGetInt("Music", "Volume", 10, "./F/I/Options.ini"), 7);
    EXPECT_EQ(game.Read("F/I/Options.ini"), kShippedOptions);
}

TEST(ProgramPathTest, FindsTheGamesOtherProgramsBesideTheExecutable)
{
    cTempDir dir;
    dir.Enter();
    EXPECT_EQ(ProgramPath("torvane-setup"), ExecutableFolder() + "/torvane-setup");
    dir.Write("torvane-setup", "");
    EXPECT_EQ(ProgramPath("torvane-setup"), "./torvane-setup");
}

}  // namespace
