// Tours of the whole game as a player takes them: from the intro to play and
// back, a set played to its end, the level choice, the options, help, and bad
// data files. Each screen is checked on its screenshot for what must be there.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using e2e::cGameRun;

// The tours play in a small window; scripts/screenshots.sh asks for the
// player's size through TORVANE_TOUR_SIZE and collects the pictures.
std::string TourOptions()
{
    const char* size = std::getenv("TORVANE_TOUR_SIZE");
    return std::string("[Options]\nResolution=") + (size && *size ? size : "640x480") +
           ":0@0\n\n[Music]\nVolume=10\n\n[Sound]\nVolume=10\n";
}

// Fraction of a screenshot's pixels that are clearly red.
double RedFraction(const std::string& png)
{
    int status = 0;
    const std::string out = e2e::Run(
        "convert '" + png + "' -fx '(r>0.6&&g<0.35&&b<0.35)?1:0' -format '%[fx:mean]' info: 2>/dev/null", &status);
    return status == 0 && !out.empty() ? std::atof(out.c_str()) : -1;
}

double Brightness(const std::string& png)
{
    return e2e::MeanBrightness(png);
}

std::string ReadProfileValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
        } else if (current == section && line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::string();
}

// A failed assertion inside a helper only leaves the helper: every call of one
// is wrapped in ASSERT_NO_FATAL_FAILURE, so the tour stops there at once rather
// than waiting out the long waits of the steps after it.
class TourTest : public ::testing::Test {
protected:
    // Starts the game with the test's options and waits for the intro.
    void StartGame()
    {
        game.WriteOptions(TourOptions());
        ASSERT_TRUE(game.Start());
        ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
        ASSERT_TRUE(game.WaitForTrace("stage intro"));
    }

    // Presses key and waits for the trace to show line after it.
    bool Press(const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // Presses a key that is ignored while a piece slides until line shows up.
    bool PressRepeatedly(const std::string& key, const std::string& line, int attempts = 40)
    {
        const size_t from = game.TraceLines().size();
        for (int k = 0; k < attempts; ++k)
            if (!game.Key(key) || game.WaitForTrace(line, 300, from))
                return game.WaitForTrace(line, 0, from);
        return false;
    }

    void ToMenu() { ASSERT_TRUE(Press("space", "stage menu")); }

    // From the menu at rest on its first face: turns right to the face and
    // confirms it. The menu traces the face it comes to rest on, so each turn
    // is waited for before the next key.
    void MenuItem(int rightTurns, const std::string& stage)
    {
        for (int k = 1; k <= rightTurns; ++k)
            ASSERT_TRUE(Press("Right", "menu " + std::to_string(k)));
        ASSERT_TRUE(Press("Return", "stage " + stage));
    }

    std::string Trace() const
    {
        std::string text;
        for (const std::string& line : game.TraceLines())
            text += line + "\n";
        return text + game.ErrorOutput();
    }

    std::string Progress() const { return game.Exists("F/I/Niveaux.ini") ? game.ReadFile("F/I/Niveaux.ini") : ""; }

    // Screenshots until measure(picture) passes limit (the screen may still be
    // building its first frame), then keeps the last one; gives the last measure.
    double ShotUntil(const std::string& name, double (*measure)(const std::string&), double limit)
    {
        double value = -1;
        for (int k = 0; k < 50; ++k) {
            value = measure(Shot(name));
            if (value > limit)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return value;
    }

    // Waits until the screen shown last in the trace has drawn its first frame.
    bool WaitForFirstFrame()
    {
        for (int k = 0; k < 1500; ++k) {
            const std::vector<std::string> lines = game.TraceLines();
            for (size_t n = lines.size(); n-- > 0;) {
                if (lines[n].rfind("drawn ", 0) == 0)
                    return true;
                if (lines[n].rfind("stage ", 0) == 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Shot(const std::string& name)
    {
        EXPECT_TRUE(WaitForFirstFrame()) << name;
        const std::string path = game / (name + ".png");
        EXPECT_TRUE(game.Screenshot(path)) << name;
        if (const char* keep = std::getenv("TORVANE_SHOTS_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    cGameRun game;
};

TEST_F(TourTest, IntroMenuChoiceAndAPlayedLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    EXPECT_TRUE(game.WaitForTrace("music ./F/M/menu.xm"));
    EXPECT_GT(ShotUntil("menu", Brightness, 20.0), 20.0);

    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    EXPECT_GT(ShotUntil("choice", Brightness, 10.0), 10.0);
    // No progress yet: the first set starts at once at level 0.
    ASSERT_TRUE(Press("Return", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("level Apprentissage 0"));
    EXPECT_GT(ShotUntil("game", Brightness, 20.0), 20.0);

    // Its shortest solution: the ball to the right.
    const size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("Right"));
    ASSERT_TRUE(game.WaitForTrace("level Apprentissage 1", e2e::kLongWait, from));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForTrace("stage choice", e2e::kLongWait, from));
    EXPECT_TRUE(game.WaitForTrace("music ./F/M/menu.xm", e2e::kLongWait, from));

    const std::string progress = Progress();
    EXPECT_EQ(ReadProfileValue(progress, "Apprentissage", "Max"), "1") << progress;
    EXPECT_EQ(ReadProfileValue(progress, "Apprentissage", "Nb"), "1") << progress;
    EXPECT_EQ(ReadProfileValue(progress, ":LastLevel", "Name"), "Apprentissage") << progress;

    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForTrace("stage menu", e2e::kLongWait, from));
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(Press("Return", "exit 0"));
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(TourTest, ASmallSetPlayedToItsEndIsCongratulated)
{
    // The first two levels of the first set, under a name that sorts first.
    std::string levels = game.ReadFile("Levels/Apprentissage.niv");
    ASSERT_GE(levels.size(), 2u * 192u);
    game.WriteFile("Levels/Aa essai.niv", levels.substr(0, 2 * 192));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    ASSERT_TRUE(Press("Return", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("level Aa essai 0"));
    ASSERT_TRUE(Press("Right", "level Aa essai 1"));
    // Level 1: the ball right, then down, once the first slide has ended.
    ASSERT_TRUE(game.Key("Right"));
    ASSERT_TRUE(PressRepeatedly("Down", "stage congratulations"));
    EXPECT_TRUE(game.WaitForTrace("music ./F/M/victoire0.xm", 2000) ||
                game.WaitForTrace("music ./F/M/victoire1.xm", 2000));
    EXPECT_GT(ShotUntil("congratulations", Brightness, 5.0), 5.0);

    const std::string progress = Progress();
    EXPECT_EQ(ReadProfileValue(progress, "Aa essai", "Max"), "1") << progress;
    EXPECT_EQ(ReadProfileValue(progress, "Aa essai", "Nb"), "1") << progress;

    const size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("Escape"));
    EXPECT_TRUE(game.WaitForTrace("stage choice", e2e::kLongWait, from));
}

// A player's folder without any set: the choice says so. Then a set of the
// player's own with an accented UTF-8 file name: listed, played under its name,
// its progress written and found again by the next choice.
TEST_F(TourTest, NoSetThenAnAccentedSetOfThePlayersOwn)
{
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels"))
        std::filesystem::remove(entry.path());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    EXPECT_GT(ShotUntil("no-set", RedFraction, 0.001), 0.001) << "the red line saying that no set was found";

    // Two levels; the first is solved by the ball to the right.
    const std::string first = "BVVFVVVVVVVVVVVC" + std::string(192 - 16, 'V');
    const std::string second =
        "VVVVVVVVVVVVVVVV" + std::string(16, 'V') + "BVVVFVVVVVVVVVVC" + std::string(192 - 48, 'V');
    game.WriteFile("Levels/D\xC3\xA9"
                   "fis perso.niv",
                   first + second);
    ASSERT_TRUE(Press("Escape", "stage menu"));
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    EXPECT_GT(ShotUntil("accented-choice", RedFraction, 0.003), 0.003);
    ASSERT_TRUE(Press("Return", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("level D\xC3\xA9"
                                  "fis perso 0"));
    ASSERT_TRUE(Press("Right", "level D\xC3\xA9"
                               "fis perso 1"));
    ASSERT_TRUE(Press("Escape", "stage choice"));

    // The progress file keeps the name as the game holds it, in Latin-1.
    const std::string progress = Progress();
    EXPECT_EQ(ReadProfileValue(progress,
                               "D\xE9"
                               "fis perso",
                               "Max"),
              "1")
        << progress;
    EXPECT_EQ(ReadProfileValue(progress, ":LastLevel", "Name"), "D\xE9"
                                                                "fis perso")
        << progress;
    // Found again: Enter opens the level stage on level 1, Enter plays it.
    ASSERT_TRUE(WaitForFirstFrame());
    ASSERT_TRUE(Press("Return", "panel 1")) << Trace();
    EXPECT_GT(ShotUntil("accented-level-stage", RedFraction, 0.001), 0.001);
    ASSERT_TRUE(Press("Return", "level D\xC3\xA9"
                                "fis perso 1"))
        << Trace();
}

TEST_F(TourTest, TheLevelStageMovesWithinTheLevelsReached)
{
    game.WriteFile("F/I/Niveaux.ini", "[Apprentissage]\nMax=3\nNb=2\n\n[:LastLevel]\nName=Apprentissage\n");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    ASSERT_TRUE(Press("Return", "panel 2")) << Trace();  // the level stage at 2, its panel on the screen
    EXPECT_GT(ShotUntil("level-stage", Brightness, 10.0), 10.0);
    // 2 -> 3 -> 3 (Max) -> 2 -> 1 -> 0 -> 0 (the first) -> 1
    ASSERT_TRUE(game.Keys({"Right", "Right", "Left", "Left", "Left", "Left", "Right"}));
    ASSERT_TRUE(Press("Return", "stage game"));
    EXPECT_TRUE(game.WaitForTrace("level Apprentissage 1"));
}

TEST_F(TourTest, OptionsChangeTheVolumesAndEraseTheRecords)
{
    game.WriteFile("F/I/Niveaux.ini", "[Apprentissage]\nMax=3\nNb=2\n");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(1, "options"));
    EXPECT_GT(ShotUntil("options", RedFraction, 0.001), 0.001);  // the selected line is red
    ASSERT_TRUE(game.Keys({"Left", "Left", "Left", "Down", "Left", "Left"}));
    size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForTrace("stage menu", e2e::kLongWait, from));
    const std::string options = game.ReadFile("F/I/Options.ini");
    EXPECT_EQ(ReadProfileValue(options, "Music", "Volume"), "7") << options;
    EXPECT_EQ(ReadProfileValue(options, "Sound", "Volume"), "8") << options;
    EXPECT_EQ(ReadProfileValue(options, "Options", "Resolution"),
              ReadProfileValue(TourOptions(), "Options", "Resolution"))
        << options;

    ASSERT_NO_FATAL_FAILURE(MenuItem(1, "options"));  // a new menu starts on its first face
    ASSERT_TRUE(game.Keys({"Down", "Down", "Return"}));
    EXPECT_GT(ShotUntil("options-confirm", Brightness, 5.0), 5.0);
    ASSERT_TRUE(game.Key("o"));
    for (int k = 0; k < 100 && game.Exists("F/I/Niveaux.ini"); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(game.Exists("F/I/Niveaux.ini"));
    from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitForTrace("stage menu", e2e::kLongWait, from));

    // Back to play: with the records gone the set starts at level 0.
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    ASSERT_TRUE(Press("Return", "stage game"));
    EXPECT_TRUE(game.WaitForTrace("level Apprentissage 0"));
}

// The workshop on a copy of the first set, a wall placed beside its ball, the
// panel with the level's verdict and grade; then the name asked for.
TEST_F(TourTest, TheWorkshopWithItsPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    ASSERT_TRUE(Press("e", "stage workshop"));
    ASSERT_TRUE(game.WaitForTrace("graded"));
    const size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Keys({"Down", "Down", "Down", "Down", "Down", "Right", "Right", "Right", "Right", "Right"}));
    ASSERT_TRUE(Press("m", "edit 5 5 W"));
    ASSERT_TRUE(game.WaitForTrace("graded", e2e::kLongWait, from));
    // The panel, dark, on the right; the board on the left.
    const std::string shot = Shot("workshop");
    EXPECT_GT(e2e::MeanBrightness(shot, 0.05, 0.3, 0.6, 0.7), e2e::MeanBrightness(shot, 0.72, 0.7, 0.98, 0.98));
    ASSERT_TRUE(Press("s", "ask name"));
    Shot("workshop-name");
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(TourTest, HelpAndBack)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    ASSERT_NO_FATAL_FAILURE(MenuItem(2, "help"));
    EXPECT_GT(ShotUntil("help", Brightness, 10.0), 10.0);
    const size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("space"));
    ASSERT_TRUE(game.WaitForTrace("stage menu", e2e::kLongWait, from));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

// An all-white help picture must come out white in the middle of the sheet,
// with the window multisampled or not: the background never shows through.
class HelpSheetTest : public TourTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpSheetTest, ShowsItsPictureAtFullBrightness)
{
    const int multisampling = GetParam();
    // The sheet of either language.
    for (const char* sheet : {"F/T/Texte.jpg", "F/T/en/Texte.jpg"})
        ASSERT_EQ(e2e::Run("convert -size 1024x1024 xc:white '" + (game / sheet) + "' 2>&1"), "");
    game.WriteOptions("[Options]\nResolution=640x480:0@0\nMultisampling=" + std::to_string(multisampling) +
                      "\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    std::string samples;
    for (const std::string& line : game.TraceLines())
        if (line.rfind("samples ", 0) == 0)
            samples = line;
    EXPECT_EQ(samples == "samples 0", multisampling == 0) << "the window: " << samples;
    EXPECT_FALSE(samples.empty());
    ToMenu();
    MenuItem(2, "help");
    // The sheet's middle, away from its waving outline (the sheet fades in).
    const std::string name = "help-white-" + std::to_string(multisampling);
    double middle = -1;
    for (int k = 0; k < 50 && middle < 245; ++k) {
        if (k > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        middle = e2e::MeanBrightness(Shot(name), 0.35, 0.35, 0.65, 0.6);
    }
    EXPECT_GT(middle, 245.0);
}

INSTANTIATE_TEST_SUITE_P(Multisampling, HelpSheetTest, ::testing::Values(1, 0));

TEST_F(TourTest, BadDataFilesNeverStopTheGame)
{
    // A corrupt menu background, a set cut after its first level, no menu
    // music, no menu effects.
    std::string jpeg = game.ReadFile("F/T/Mousse.jpg");
    game.WriteFile("F/T/Mousse.jpg", jpeg.substr(0, jpeg.size() / 3));
    std::string levels = game.ReadFile("Levels/Apprentissage.niv");
    game.WriteFile("Levels/Apprentissage.niv", levels.substr(0, 300));
    game.RemoveFile("F/M/menu.xm");
    game.RemoveFile("F/I/Menu.ini");

    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ToMenu());
    EXPECT_TRUE(game.WaitForTrace("music ./F/M/menu.xm (none)"));
    ASSERT_NO_FATAL_FAILURE(MenuItem(0, "choice"));
    ASSERT_TRUE(Press("Return", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("level Apprentissage 0"));
    // After the only whole level, the record cut short still loads over what
    // the board held, and play goes on.
    ASSERT_TRUE(Press("Right", "level Apprentissage 1")) << Trace();
    ASSERT_TRUE(Press("Escape", "stage choice")) << Trace();
    EXPECT_GT(ShotUntil("choice-after-bad-data", Brightness, 5.0), 5.0);
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(BadOptionsTest, AnEmptyOrGarbageOptionsFileLeadsToTheCompanion)
{
    for (const char* contents : {"", "\x01\x02 not an ini [[[\n=\n"}) {
        cGameRun game;
        game.WriteOptions(contents);
        game.WriteFile("torvane-setup", "#!/bin/sh\necho ran > companion-ran\n", true);
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_TRUE(game.Exists("companion-ran")) << "the companion ran in the game's place";
    }
}

}  // namespace
