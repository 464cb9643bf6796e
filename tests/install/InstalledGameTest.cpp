// The installed game as a player meets it: `cmake --install` into a temporary
// DESTDIR, the whole installed tree made read-only, HOME and the XDG folders in
// the temporary folder, and the installed `torvane` started from a folder without
// data on a virtual display. It must find its data, keep a volume change and a
// played level in the player's folders, play a level set the player put in his
// own Levels folder, save the workshop's sets there, and write nothing under
// the prefix.

#include "tests/e2e/GameRun.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using e2e::cGameRun;

// Fraction of a screenshot's pixels that are clearly red (the screens' selected
// texts).
double RedFraction(const std::string& png)
{
    int status = 0;
    const std::string out = e2e::Run(
        "convert '" + png + "' -fx '(r>0.6&&g<0.35&&b<0.35)?1:0' -format '%[fx:mean]' info: 2>/dev/null", &status);
    return status == 0 && !out.empty() ? std::atof(out.c_str()) : -1;
}

bool ShowsRedText(const std::string& png)
{
    return RedFraction(png) > 0.002;
}

constexpr const char* kPrefix = "/opt/torvane-e2e";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ProfileValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = line.substr(1, line.size() - 2);
        else if (current == section && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

// Every entry under a folder with its kind, size, mode and modification time.
std::string TreeState(const std::string& folder)
{
    std::ostringstream state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto status = fs::symlink_status(entry.path());
        state << fs::relative(entry.path(), folder).string() << ' ' << static_cast<int>(status.type()) << ' '
              << static_cast<unsigned>(status.permissions()) << ' ' << (entry.is_regular_file() ? entry.file_size() : 0)
              << ' ' << fs::last_write_time(entry.path()).time_since_epoch().count() << '\n';
    }
    return state.str();
}

void SetWritable(const std::string& folder, bool writable)
{
    const auto bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        fs::permissions(entry.path(), bits, how);
    fs::permissions(folder, bits, how);
}

class InstalledGameTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (fs::exists(root))
            SetWritable(root, true);
    }

    bool Press(const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // Screenshots of the window until one shows what `shows` looks for (a new
    // screen reaches the window a few frames after the switch). The last one is
    // kept in $TORVANE_SHOTS_DIR when that is set.
    template <typename Condition>
    bool ShotShowing(const std::string& name, Condition shows)
    {
        const std::string path = game / (name + ".png");
        bool seen = false;
        for (int k = 0; k < 100 && !seen; ++k)
            seen = game.Screenshot(path) && shows(path);
        if (const char* keep = std::getenv("TORVANE_SHOTS_DIR"))
            fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
        return seen;
    }

    void MenuItem(int rightTurns, const std::string& stage)
    {
        for (int k = 1; k <= rightTurns; ++k)
            ASSERT_TRUE(Press("Right", "menu " + std::to_string(k)));
        ASSERT_TRUE(Press("Return", "stage " + stage));
    }

    cGameRun game;
    std::string root = game / "root";
    std::string top = root + kPrefix;
    std::string home = game / "home";
    std::string config = game / "config";
    std::string playerData = home + "/.local/share/torvane";
    // XDG_CONFIG_HOME given, XDG_DATA_HOME left to its default under HOME.
    cScopedEnv homeEnv{"HOME", home.c_str()};
    cScopedEnv configEnv{"XDG_CONFIG_HOME", config.c_str()};
    cScopedEnv dataEnv{"XDG_DATA_HOME", nullptr};
};

TEST_F(InstalledGameTest, KeepsThePlayersFilesInThePlayersFolders)
{
    int status = 0;
    const std::string log = e2e::Run(
        "DESTDIR='" + root + "' cmake --install '" TORVANE_BUILD_DIR "' --prefix " + kPrefix + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    const std::string data = top + "/share/games/torvane";
    // The shipped options set no display mode (the first start opens the
    // chooser); this copy of the game opens a window at once.
    std::string shipped = ReadFile(data + "/F/I/Options.ini");
    const std::string noMode = "Resolution=0x0:0@0";
    ASSERT_NE(shipped.find(noMode), std::string::npos) << shipped;
    shipped.replace(shipped.find(noMode), noMode.size(), "Resolution=1024x768:0@0");
    std::ofstream(data + "/F/I/Options.ini", std::ios::binary) << shipped;

    // The player's own set: the first two levels of the first shipped set, under
    // a name that sorts before every shipped one.
    const std::string levels = ReadFile(data + "/Levels/Apprentissage.niv");
    ASSERT_GE(levels.size(), 2u * 192u);
    fs::create_directories(playerData + "/Levels");
    std::ofstream(playerData + "/Levels/Aa perso.niv", std::ios::binary) << levels.substr(0, 2 * 192);

    SetWritable(root, false);
    const std::string installed = TreeState(root);
    fs::create_directories(game / "elsewhere");

    ASSERT_TRUE(game.Start(top + "/games/torvane", game / "elsewhere"));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro")) << game.ErrorOutput();
    // The window icon comes from the installed pictures: 16, 24, 32, 48 and 256
    // pixels, each with its width and height first.
    const long iconItems = 2 * 5 + 16 * 16 + 24 * 24 + 32 * 32 + 48 * 48 + 256 * 256;
    EXPECT_EQ(game.WindowPropertyItems("_NET_WM_ICON"), iconItems);

    // The first start copied the shipped options into the player's folder.
    const std::string options = config + "/torvane/Options.ini";
    EXPECT_EQ(ReadFile(options), shipped);

    // The companion's usage names the options file of the player's folder.
    const std::string usage = e2e::Run("'" + top + "/games/torvane-setup' --help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(usage.find(config + "/torvane/Options.ini"), std::string::npos) << usage;

    // A volume change lands in the player's options.
    ASSERT_TRUE(Press("space", "stage menu"));
    ASSERT_NO_FATAL_FAILURE(MenuItem(1, "options"));
    EXPECT_TRUE(ShotShowing("installed-options", ShowsRedText)) << "the options screen is drawn";
    const int music = std::atoi(ProfileValue(shipped, "Music", "Volume").c_str());
    ASSERT_GE(music, 1);
    ASSERT_TRUE(game.Key("Left"));
    ASSERT_TRUE(Press("Escape", "stage menu"));
    EXPECT_EQ(ProfileValue(ReadFile(options), "Music", "Volume"), std::to_string(music - 1)) << ReadFile(options);
    EXPECT_EQ(ProfileValue(ReadFile(options), "Options", "Resolution"), ProfileValue(shipped, "Options", "Resolution"));

    // The player's set is listed first and plays; the played level lands in the
    // player's progress.
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    EXPECT_TRUE(ShotShowing("installed-choice", ShowsRedText)) << "the level-set choice is drawn";
    ASSERT_TRUE(Press("Return", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("level Aa perso 0"));
    ASSERT_TRUE(Press("Right", "level Aa perso 1"));
    EXPECT_TRUE(ShotShowing("installed-game", [](const std::string& png) { return e2e::MeanBrightness(png) > 20; }))
        << "the board is drawn";
    ASSERT_TRUE(Press("Escape", "stage choice"));
    const std::string progress = ReadFile(playerData + "/Niveaux.ini");
    EXPECT_EQ(ProfileValue(progress, "Aa perso", "Max"), "1") << progress;
    EXPECT_EQ(ProfileValue(progress, "Aa perso", "Nb"), "1") << progress;
    EXPECT_EQ(ProfileValue(progress, ":LastLevel", "Name"), "Aa perso") << progress;

    // The workshop edits the player's set itself, and a copy of a shipped one,
    // which it saves in the player's folder.
    ASSERT_TRUE(Press("e", "workshop Aa perso 0"));
    ASSERT_TRUE(Press("Escape", "stage choice"));
    ASSERT_TRUE(Press("Right", "set Apprentissage 20 niveaux"));
    ASSERT_TRUE(Press("e", "workshop - 0"));
    ASSERT_TRUE(Press("m", "edit 0 0 W"));
    ASSERT_TRUE(Press("s", "ask name"));
    ASSERT_TRUE(game.Keys({"A", "b"}));
    ASSERT_TRUE(Press("Return", "saved Ab 20"));
    std::string copy = levels;
    copy[0] = 'W';
    EXPECT_EQ(ReadFile(playerData + "/Levels/Ab.niv"), copy);
    ASSERT_TRUE(Press("Escape", "stage choice"));

    ASSERT_TRUE(Press("Escape", "stage menu"));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(Press("Return", "exit 0"));
    EXPECT_EQ(game.WaitForExit(), 0);

    EXPECT_EQ(TreeState(root), installed) << "nothing written under the prefix";
    EXPECT_TRUE(fs::is_empty(game / "elsewhere")) << "nothing written in the working folder";
}

}  // namespace
