// The options screen driven by key calls, in a copy of the game folder, with an
// offline audio output whose mix shows what is heard.

#include "screens/Options.h"
#include "tests/screens/ScreenFixture.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "services/FrameCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <vector>

using screentest::Hush;
using screentest::Sounded;

namespace {

// Drives the options screen through its key, pad and draw calls, then checks its levels, chosen
// line, click, stored files and pixels. The order matters: a test that needs known levels writes
// them to the options file first, then builds the settings, then builds the screen from those
// settings. Key presses change the screen's own state, and the file follows when the screen is
// left. Time stands still unless a test advances it, and sound is judged by mixing the offline
// device by hand, so results do not depend on the machine's speed or speakers.
class OptionsTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(256, 192);
        stagetest::SetTime(1000);
    }
    // The clock set in SetUp is shared state; handing back the real one keeps the fixed time from
    // leaking into later tests.
    void TearDown() override { UseRealClock(); }

    static void WriteLevels(int music, int sound)
    {
        ProfileWriteString("Music", "Volume", std::to_string(music).c_str(), cSettings::kOptionsFile);
        ProfileWriteString("Sound", "Volume", std::to_string(sound).c_str(), cSettings::kOptionsFile);
    }
    static int StoredLevel(const char* section)
    {
        // The default of -1 lies outside the scale of 0 to 10, so a missing entry cannot pass for
        // a stored level of 0.
        return ProfileGetInt(section, "Volume", -1, cSettings::kOptionsFile);
    }
    // The loudest sample of the next 50 ms of output.
    int Loudest()
    {
        // Two samples per frame: 1102 frames fill 2204 shorts. Mixing consumes the output, so two
        // calls in a row measure different stretches of sound.
        std::vector<short> out(2 * 1102);
        device.MixOffline(out.data(), 1102);
        int peak = 0;
        for (short s : out)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    static void Press(cOptions& options, int key, int times = 1)
    {
        for (int k = 0; k < times; ++k)
            options.OnSpecialKey(key, 0, 0);
    }

    // Members are built in order and destroyed in reverse, so the copied folder exists before the
    // device is made and outlasts it.
    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
};

// The background and the lines' texts are one copied layer: each change of
// the chosen line or of a level draws it again at once, then it is copied.
TEST_F(OptionsTest, TheStillLayerIsDrawnAgainAtEveryChangeOfLineOrLevel)
{
    // Without usable offscreen copies there is no layer to copy, and the checks of LastCopied
    // below would say nothing about the screen.
    ASSERT_TRUE(OffscreenCopiesUsable());
    WriteLevels(5, 5);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    // Starting on the music line with both levels at 5, these keys raise the music to 6, move to
    // the sound line, lower the sound to 4 and move back up. So both kinds of change, level and
    // line, occur in both directions.
    const int kChanges[] = {keys::kRight, keys::kDown, keys::kLeft, keys::kUp};
    // A few unchanged frames let the layer settle, so that the last of them is a plain copy.
    for (int k = 0; k < 3; ++k) {
        stagetest::AdvanceTime(16);
        options.Draw();
    }
    EXPECT_TRUE(options.backgroundCache.LastCopied()) << "at rest";
    for (const int key : kChanges) {
        SCOPED_TRACE(key);
        Press(options, key);
        stagetest::AdvanceTime(16);
        // The first frame after a key is the one that counts: a copy here would show the old line
        // or level for a frame.
        options.Draw();
        EXPECT_FALSE(options.backgroundCache.LastCopied()) << "the change drawn, not the old layer copied";
        for (int k = 0; k < 3; ++k) {
            stagetest::AdvanceTime(16);
            options.Draw();
        }
        EXPECT_TRUE(options.backgroundCache.LastCopied());
    }
    EXPECT_EQ(options.musicLevel, 6);
    EXPECT_EQ(options.soundLevel, 4);
}

// Takes the levels from file to settings to screen and back with no change made. Level 7 is volume
// 0.7 and must return as 7, so a step lost in converting between whole levels and fractions would
// show here.
TEST_F(OptionsTest, LeavingAtOnceStoresTheSameLevels)
{
    WriteLevels(7, 3);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    EXPECT_EQ(options.musicLevel, 7);
    EXPECT_EQ(options.soundLevel, 3);
    EXPECT_EQ(options.selectedLine, 0);
    options.Draw();
    options.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(options.finished);
    EXPECT_EQ(StoredLevel("Music"), 7);
    EXPECT_EQ(StoredLevel("Sound"), 3);
    EXPECT_FLOAT_EQ(settings.GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(settings.GetSoundVolume(), 0.3f);
}

TEST_F(OptionsTest, ChangedLevelsAreSavedWithTheRestOfTheFileWhenLeft)
{
    WriteLevels(5, 5);
    // The settings outlive the inner block but the screen does not, so the file is checked after
    // the screen is gone.
    cSettings settings;
    {
        cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
        Press(options, keys::kRight, 2);  // music 7
        Press(options, keys::kDown);
        Press(options, keys::kLeft, 3);  // sounds 2
        EXPECT_EQ(StoredLevel("Music"), 5) << "nothing is written before the screen is left";
        Press(options, keys::kDown, 2);  // line 3
        options.OnKey(keys::kEnter, 0, 0);
        EXPECT_TRUE(options.finished);
    }
    EXPECT_EQ(StoredLevel("Music"), 7);
    EXPECT_EQ(StoredLevel("Sound"), 2);
    char mode[64];
    // The empty default makes a lost entry visible: if saving the levels dropped the rest of the
    // file, mode would be empty.
    ProfileGetString("Options", "Resolution", "", mode, sizeof mode, cSettings::kOptionsFile);
    EXPECT_STRNE(mode, "") << "the display mode of the options file is kept";
    // A second settings object reads the file afresh, which proves the values come from disk and
    // not from the first object's memory.
    cSettings reread;
    EXPECT_FLOAT_EQ(reread.GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(reread.GetSoundVolume(), 0.2f);
}

TEST_F(OptionsTest, TheEndsOfTheScalesChangeNothingAndAreSilent)
{
    struct Case {
        int music, sound, line, key;
    };
    // Each case puts one level at an end of its scale and presses outward; the other level stays
    // at 5 to show that it is not touched either.
    const Case cases[] = {
        {0, 5, 0, keys::kLeft}, {10, 5, 0, keys::kRight}, {5, 0, 1, keys::kLeft}, {5, 10, 1, keys::kRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " key " << c.key);
        WriteLevels(c.music, c.sound);
        cSettings settings;
        cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
        Press(options, keys::kDown, c.line);
        // Moving down to the line clicks too, so the hush has to come after it; otherwise that
        // click would be taken for one of the tested key.
        Hush(options.clickSound);
        Press(options, c.key);
        EXPECT_EQ(options.musicLevel, c.music);
        EXPECT_EQ(options.soundLevel, c.sound);
        EXPECT_FALSE(Sounded(options.clickSound));
    }
}

TEST_F(OptionsTest, MusicStopsAtZeroAndStartsAgainAtOne)
{
    // Level 1 is one step from the end, so a single press left reaches 0, where the music must
    // stop and not merely turn silent.
    WriteLevels(1, 5);
    cSettings settings;
    cSound music;
    // The test keeps its own handle to the music it gives the screen, and sees through it what the
    // screen does to the playback.
    OpenMusic(device, "./F/M/menu.xm", music, settings.GetMusicVolume());
    ASSERT_TRUE(music.IsPlaying());
    cOptions options(device, &settings, music, settings.GetSoundVolume());

    Hush(options.clickSound);
    Press(options, keys::kLeft);
    EXPECT_EQ(options.musicLevel, 0);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(Sounded(options.clickSound)) << "the click of a music change";

    Press(options, keys::kRight);
    EXPECT_EQ(options.musicLevel, 1);
    EXPECT_TRUE(music.IsPlaying());
    Press(options, keys::kRight, 4);
    EXPECT_EQ(options.musicLevel, 5);
    EXPECT_TRUE(music.IsPlaying());
    options.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(music.IsPlaying()) << "the music plays on after the screen";
}

TEST_F(OptionsTest, TheClickOfTheSoundLineSoundsAtTheNewLevel)
{
    WriteLevels(5, 1);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    Press(options, keys::kDown);
    ASSERT_EQ(options.selectedLine, 1);
    // Mixes and drops a stretch of output, so the click of the move down does not weigh on the
    // measurements that follow.
    Loudest();

    Press(options, keys::kLeft);
    ASSERT_EQ(options.soundLevel, 0);
    // Tells a silent click from a missing one: the sound must have been started, yet add nothing
    // to the mix at level 0.
    ASSERT_TRUE(Sounded(options.clickSound));
    EXPECT_EQ(Loudest(), 0) << "the click at level 0 is silent";

    Press(options, keys::kRight);
    ASSERT_EQ(options.soundLevel, 1);
    const int quiet = Loudest();
    EXPECT_GT(quiet, 0);
    Hush(options.clickSound);
    // Nine presses take the level from 1 to 10 with no mixing between them, so the next
    // measurement hears the click at 10. Asking for three times the quiet peak leaves a wide
    // margin for a level ten times as high.
    Press(options, keys::kRight, 9);
    EXPECT_GT(Loudest(), 3 * quiet) << "the click at level 10 is louder than at 1";
}

TEST_F(OptionsTest, UpAndDownWrapWithAClickAndOnlyLineThreeLeavesWithEnter)
{
    WriteLevels(5, 5);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    Hush(options.clickSound);
    Press(options, keys::kUp);
    EXPECT_EQ(options.selectedLine, 3);
    EXPECT_TRUE(Sounded(options.clickSound));
    Hush(options.clickSound);
    Press(options, keys::kDown);
    EXPECT_EQ(options.selectedLine, 0);
    EXPECT_TRUE(Sounded(options.clickSound));

    for (int line : {0, 1}) {
        options.selectedLine = static_cast<uint16_t>(line);
        Hush(options.clickSound);
        options.OnKey(keys::kEnter, 0, 0);
        options.OnKey(keys::kSpace, 0, 0);
        EXPECT_FALSE(options.finished);
        EXPECT_FALSE(options.confirming);
        EXPECT_FALSE(Sounded(options.clickSound)) << "keys never click";
    }
    options.selectedLine = 3;
    options.OnKey(keys::kSpace, 0, 0);
    EXPECT_TRUE(options.finished);
}

TEST_F(OptionsTest, TheConfirmationHoldsUntilAnsweredAndYesErasesTheRecords)
{
    WriteLevels(5, 5);
    // Writing one record makes sure the progress file exists, so its later absence can be put down
    // to the erasing.
    ProfileWriteString("Alpha", "Max", "4", kProgressFile);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    Press(options, keys::kDown, 2);
    options.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(options.confirming);
    options.Draw();

    // Other keys keep the question; the arrows do nothing meanwhile.
    for (unsigned char key : {static_cast<unsigned char>(keys::kEnter), keys::kSpace, static_cast<unsigned char>('x'),
                              static_cast<unsigned char>('Y')})
        options.OnKey(key, 0, 0);
    Hush(options.clickSound);
    for (int key : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight})
        Press(options, key);
    EXPECT_TRUE(options.confirming);
    EXPECT_EQ(options.selectedLine, 2);
    EXPECT_FALSE(Sounded(options.clickSound));

    // Escape and "N" answer no and stay on the screen.
    for (unsigned char no : {keys::kEscape, static_cast<unsigned char>('N'), static_cast<unsigned char>('n')}) {
        options.OnKey(no, 0, 0);
        EXPECT_FALSE(options.confirming);
        EXPECT_FALSE(options.finished);
        options.OnKey(keys::kSpace, 0, 0);
        ASSERT_TRUE(options.confirming);
    }
    EXPECT_TRUE(PathExists(kProgressFile));

    // The letter for yes is O, in either case; a capital Y was among the keys that left the
    // question standing.
    options.OnKey('O', 0, 0);
    EXPECT_FALSE(options.confirming);
    EXPECT_FALSE(options.finished);
    EXPECT_FALSE(PathExists(kProgressFile));

    // Erasing again, with no file left, goes the same way.
    options.OnKey(keys::kEnter, 0, 0);
    options.OnKey('o', 0, 0);
    EXPECT_FALSE(options.confirming);
    // With the question closed, Escape has its other meaning again and leaves the screen.
    options.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(options.finished);
}

// The result of OnPadButton tells whether the screen used the button itself; false leaves it to
// act as its key. While the question is open the result is true even for buttons that answer
// nothing, so they cannot act as keys behind it.
TEST_F(OptionsTest, TheControllersAAndBAnswerTheQuestionAndNothingElse)
{
    ProfileWriteString("Alpha", "Max", "4", kProgressFile);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    // Off the question every button stands for its key.
    EXPECT_FALSE(options.OnPadButton(ePadButton::a));
    Press(options, keys::kDown, 2);
    options.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(options.confirming);
    // The question takes every button; only A and B answer it.
    for (ePadButton other : {ePadButton::x, ePadButton::y, ePadButton::start, ePadButton::up})
        EXPECT_TRUE(options.OnPadButton(other));
    EXPECT_TRUE(options.confirming);
    EXPECT_TRUE(options.OnPadButton(ePadButton::b));
    EXPECT_FALSE(options.confirming);
    EXPECT_TRUE(PathExists(kProgressFile));
    options.OnKey(keys::kEnter, 0, 0);
    EXPECT_TRUE(options.OnPadButton(ePadButton::a));
    EXPECT_FALSE(options.confirming);
    EXPECT_FALSE(PathExists(kProgressFile));
    EXPECT_FALSE(options.finished);
}

TEST_F(OptionsTest, ReviewFrames)
{
    stagetest::PrepareFrame(1024, 768);
    // Clears errors left by earlier drawing, so the check at the end speaks for the frames of this
    // test.
    screentest::ClearGlErrors();
    WriteLevels(7, 4);
    cSettings settings;
    cOptions options(device, &settings, cSound(), settings.GetSoundVolume());
    for (int line = 0; line < 4; ++line) {
        options.selectedLine = static_cast<uint16_t>(line);
        // 25 frames 40 ms apart play one second before the picture is taken.
        for (int k = 0; k < 25; ++k) {
            stagetest::AdvanceTime(40);
            options.Draw();
        }
        screentest::Review("options_line" + std::to_string(line));
    }
    const stagetest::cFrame browsing = stagetest::ReadFrame();
    options.OnKey(keys::kEnter, 0, 0);  // line 3 would leave: go to line 2 first
    ASSERT_TRUE(options.finished);

    // The first screen has finished, so the question is shown on a new one.
    cOptions confirm(device, &settings, cSound(), settings.GetSoundVolume());
    Press(confirm, keys::kDown, 2);
    confirm.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(confirm.confirming);
    for (int k = 0; k < 25; ++k) {
        stagetest::AdvanceTime(40);
        confirm.Draw();
    }
    screentest::Review("options_confirm");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const stagetest::cFrame asking = stagetest::ReadFrame();
    // The panel darkens the middle of the screen; the sides stay as they were.
    EXPECT_LT(asking.MeanLuma(400, 250, 624, 300), 0.6 * browsing.MeanLuma(400, 250, 624, 300));
    EXPECT_NEAR(asking.MeanLuma(0, 0, 100, 100), browsing.MeanLuma(0, 0, 100, 100), 5.0);
}

// The confirmation panel dims what lies behind it; its edges run between the
// lines, so each line above and below it is dimmed whole or not at all, never in
// one half only.
TEST_F(OptionsTest, TheConfirmationPanelCutsNoLineInHalf)
{
    std::filesystem::remove("F/I/OptionsPS.ini");  // no marker: the frames differ by the panel only
    stagetest::PrepareFrame(1024, 768);
    // The screen also runs without a settings object, which suits a test that looks at the drawing
    // alone.
    cOptions options(device, nullptr, cSound(), 1.0f);
    Press(options, keys::kDown, 2);
    options.Draw();
    const stagetest::cFrame browsing = stagetest::ReadFrame();
    options.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(options.confirming);
    options.Draw();
    const stagetest::cFrame asking = stagetest::ReadFrame();
    screentest::Review("options_confirm_lines");

    // One unit at the texts' depth in pixels.
    const double unit = 384.0 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0));
    // The unit comes to about 211.9 pixels, so the measured strip runs from x = 300 to 723, one
    // unit to each side of the middle.
    const int x0 = static_cast<int>(512 - 1.0 * unit), x1 = static_cast<int>(512 + 1.0 * unit);
    for (const double line : {1.5, 0.5, -0.5, -1.5}) {
        SCOPED_TRACE(line);
        // Rows grow upward. For the line at 1.5 the middle is 384 + 317.8, cut to 701, and half is
        // 19, so the upper half covers rows 701 to 720 and the lower half 682 to 701.
        const int middle = static_cast<int>(384 + line * unit);
        const int half = static_cast<int>(0.09 * unit);
        // Dividing by the same area without the panel cancels the brightness of text and
        // background and leaves the dimming alone: near 1 where the panel does not reach, clearly
        // lower where it does.
        const double top =
            asking.MeanLuma(x0, middle, x1, middle + half) / browsing.MeanLuma(x0, middle, x1, middle + half);
        const double bottom =
            asking.MeanLuma(x0, middle - half, x1, middle) / browsing.MeanLuma(x0, middle - half, x1, middle);
        // The two halves are compared with each other, not with a fixed value, since a line may be
        // dimmed or clear as long as it is so as a whole. An edge running through the text would
        // pull the two ratios apart.
        EXPECT_NEAR(top, bottom, 0.15) << "top half at " << top << ", bottom half at " << bottom;
    }
}

}  // namespace
