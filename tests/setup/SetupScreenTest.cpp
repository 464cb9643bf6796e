// The chooser's screen on a real GL context in a copy of the game folder: what
// it draws, and what keys and clicks do to the options file.

#include "setup/FrenchPrint.h"
#include "setup/SetupLayout.h"
#include "setup/SetupScreen.h"
#include "tests/support/StageHarness.h"

#include "platform/Clock.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace setuplayout;
using eOutcome = cSetupScreen::eOutcome;

// The options file a test starts from: SetUp writes it into the copy of the game folder, and a
// test compares the file with it afterwards to show that nothing was saved. The music and sound
// sections are there so that a save that dropped or changed its neighbours would be noticed.
const char* kOptions = "[Options]\nResolution=0x0:0@0\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=4\n";

const std::vector<cDisplayMode> kChoices = {
    {800, 600, 0, 0},
    {1024, 768, 0, 0},
    {1920, 1080, 32, 60},
    {1280, 720, 32, 60},
};

// Gives a test its own game folder and a clock that moves only when told to. The screen is not
// built here, so a test can first change the options file, or pick the choices and the starting
// line it needs.
class SetupScreenTest : public GlTest {
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called by hand.
        GlTest::SetUp();
        game.Dir().Write("F/I/Options.ini", kOptions);
        // A fixed starting time leaves AdvanceTime as the only thing that separates two clicks.
        stagetest::SetTime(1000);
    }
    // The clock is not part of the fixture, so the set time would outlast this test and reach the
    // next one in the same program.
    void TearDown() override { UseRealClock(); }

    // The frame has the window's own size, so a pixel row from RowMiddlePixel with kWindowHeight
    // is also a row of the picture read back.
    stagetest::cFrame DrawFrame(cSetupScreen& screen)
    {
        stagetest::PrepareFrame(kWindowWidth, kWindowHeight);
        screen.Draw();
        return stagetest::ReadFrame();
    }

    // Keeps a picture for a person to look at. With no review folder nothing is written, and no
    // check depends on it.
    void Review(const stagetest::cFrame& frame, const std::string& name)
    {
        const std::string dir = stagetest::ReviewDir();
        if (!dir.empty())
            stagetest::WritePng(frame, dir + "/" + name + ".png");
    }

    // Reads the file again at every call, so a comparison sees what is on disk and not what the
    // screen holds in memory.
    std::string Options() const { return game.Dir().Read("F/I/Options.ini"); }

    // Built with the fixture, before SetUp writes into it. GoogleTest makes a new fixture for each
    // test, so a file saved by one test is not seen by the next.
    stagetest::cGameCopy game;
};

// The two counts cannot overlap: red needs green below 70, white needs it above 170. Dim edges of
// letters and the dark background fall into neither.
struct cInk {
    int red = 0;    // strongly red pixels
    int white = 0;  // light grey to white pixels
};

// Counts the pixels of a band of pixel rows (0 at the top) across the window.
cInk InkInBand(const stagetest::cFrame& frame, int top, int bottom)
{
    cInk ink;
    // Both ends are included: middle - 12 to middle + 12 is 25 pixel rows.
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The frame counts its rows from the bottom, as OpenGL does, so band row 0 is read at
            // height - 1.
            const gltest::Rgb p = frame.At(x, frame.height - 1 - y);
            if (p.r > 150 && p.g < 70 && p.b < 70)
                ++ink.red;
            if (p.r > 170 && p.g > 170 && p.b > 170)
                ++ink.white;
        }
    return ink;
}

TEST_F(SetupScreenTest, ShowsTheLinesWithTheChosenOneInRedOverTheBackground)
{
    // The 2 is the line chosen at the start. The default audio device will do here, as nothing
    // listens to it; the sound test brings an offline one.
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 2, true);
    const stagetest::cFrame frame = DrawFrame(screen);
    Review(frame, "setup-chooser");
    // Four choices are fewer than the seven lines the screen can show, so a row on the screen has
    // the same number as its choice.
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        const int middle = RowMiddlePixel(row, rows, kWindowHeight);
        const cInk ink = InkInBand(frame, middle - 12, middle + 12);
        if (row == 2) {
            EXPECT_GT(ink.red, 300) << "the chosen line is red";
            // The arrows rule out asking for no white at all. With 400 red pixels, fewer than 100
            // white ones may stand in the band.
            EXPECT_LT(ink.white, ink.red / 4) << "and only the arrows beside it are light";
        } else {
            EXPECT_GT(ink.white, 200) << "row " << row << " is written in white";
            EXPECT_EQ(ink.red, 0) << "row " << row;
        }
    }
    // The background picture, not black, between the lines and the key help.
    const double between = frame.MeanLuma(40, 60, 600, 100);
    EXPECT_GT(between, 8.0);
    // The limit works on the other side too: a bright area here fails just as a black one does.
    EXPECT_LT(between, 80.0);
    // The key help at the bottom.
    EXPECT_GT(InkInBand(frame, kWindowHeight - 70, kWindowHeight - 10).white, 100);
}

TEST_F(SetupScreenTest, ALongListShowsSevenLinesAroundTheChosenOne)
{
    std::vector<cDisplayMode> many;
    // Widths run from 2000 down to 1240 in steps of 40, so no two modes are the same.
    for (int k = 0; k < 20; ++k)
        many.push_back({2000 - 40 * k, 1000, 32, 60});
    cSetupScreen screen(cAudioDevice(), 1.0f, many, 12, true);
    EXPECT_EQ(screen.List().FirstVisible(), 9);
    const stagetest::cFrame frame = DrawFrame(screen);
    Review(frame, "setup-chooser-long");
    const int middle = RowMiddlePixel(3, 7, kWindowHeight);
    EXPECT_GT(InkInBand(frame, middle - 12, middle + 12).red, 300) << "the chosen line sits in the middle row";
    for (int row : {0, 6}) {
        const int m = RowMiddlePixel(row, 7, kWindowHeight);
        EXPECT_GT(InkInBand(frame, m - 10, m + 10).white, 200) << row;
    }
}

TEST_F(SetupScreenTest, DownThenEnterSavesTheNextModeAndKeepsTheVolumes)
{
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 1, true);
    screen.OnSpecialKey(keys::kDown, 0, 0);
    EXPECT_EQ(Options(), kOptions) << "choosing writes nothing";
    screen.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(screen.Outcome(), eOutcome::saved);
    EXPECT_TRUE(screen.finished);
    // The whole file is compared, so the order of the sections and the blank lines count as well.
    // The save adds a Multisampling line that the file did not have before.
    EXPECT_EQ(Options(),
              "[Options]\nResolution=1920x1080:32@60\nMultisampling=1\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=4\n");
    // Once decided, keys change nothing any more.
    screen.OnSpecialKey(keys::kDown, 0, 0);
    screen.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(screen.Chosen(), kChoices[2]);
}

TEST_F(SetupScreenTest, ThePageOfKeysSetsKeysByPressingThemAndSavingWritesThem)
{
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 1, true);
    screen.OnKey('\t', 0, 0);
    // Stops the test if Tab did not change the page: on the page of modes the next Enter would
    // save and finish.
    ASSERT_TRUE(screen.OnKeysPage());
    // Left (the first line) takes q; Right would take h, the hint's key of the
    // game: refused, still awaited, then d.
    screen.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(screen.WaitingForKey());
    // A capital is stored as the small letter, so the key set does not depend on Shift or Caps
    // Lock.
    screen.OnKey('Q', 0, 0);
    EXPECT_FALSE(screen.WaitingForKey());
    // The flag in cKey is false for a character from OnKey and true for a code from OnSpecialKey.
    // It is needed because both kinds are plain numbers and may share a value.
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::left), (cKey{false, 'q'}));
    screen.OnSpecialKey(keys::kDown, 0, 0);
    // Space starts the wait just as Enter did for the line above.
    screen.OnKey(keys::kSpace, 0, 0);
    screen.OnKey('h', 0, 0);
    EXPECT_TRUE(screen.WaitingForKey());
    // An empty optional means that the action has no key of its own; such an action gets no line
    // in the saved file.
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::right), std::nullopt);
    screen.OnKey(25, 0, 0);  // Ctrl+Y: no key the file can name, passed over
    EXPECT_TRUE(screen.WaitingForKey());
    screen.OnKey('d', 0, 0);
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::right), (cKey{false, 'd'}));
    // Up takes F5; Escape then leaves a wait without a change; Delete takes a
    // key away.
    screen.OnSpecialKey(keys::kDown, 0, 0);
    screen.OnKey(keys::kEnter, 0, 0);
    // F5 comes in through the other handler, as code 5, and still answers the wait.
    screen.OnSpecialKey(5, 0, 0);
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::up), (cKey{true, 5}));
    screen.OnKey(keys::kEnter, 0, 0);
    // What Escape does depends on the state: it ends a wait, else leaves the page of keys, else
    // cancels the chooser. Here it must do only the first.
    screen.OnKey(keys::kEscape, 0, 0);
    EXPECT_FALSE(screen.WaitingForKey());
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::up), (cKey{true, 5}));
    // 127 is the ASCII code of Delete and comes through OnKey like a letter.
    screen.OnKey(127, 0, 0);
    EXPECT_EQ(screen.Keys().KeyOf(eKeyAction::up), std::nullopt);
    EXPECT_EQ(Options(), kOptions) << "nothing written yet";
    const stagetest::cFrame page = DrawFrame(screen);
    Review(page, "setup-keys");

    // Escape comes back to the modes, where Enter saves the keys with the mode.
    screen.OnKey(keys::kEscape, 0, 0);
    EXPECT_FALSE(screen.OnKeysPage());
    EXPECT_FALSE(screen.finished);
    screen.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(screen.Outcome(), eOutcome::saved);
    EXPECT_EQ(Options(), "[Options]\nResolution=1024x768:0@0\nMultisampling=1\n\n[Music]\nVolume=3\n\n[Sound]\n"
                         "Volume=4\n\n[Keys]\nLeft=q\nRight=d\n");
}

TEST_F(SetupScreenTest, KeysLeftUntouchedAreNotWritten)
{
    // A section the game would leave out stays as the player wrote it unless
    // the page changes it.
    const std::string junk = std::string(kOptions) + "\n[Keys]\nJump=q\n";
    // Has to happen before the screen is built, so that the screen meets this section when it
    // opens.
    game.Dir().Write("F/I/Options.ini", junk);
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 1, true);
    EXPECT_TRUE(screen.Keys().IsEmpty());
    screen.OnKey('\t', 0, 0);
    // The second Tab goes back to the modes. Visiting the page without setting a key does not
    // count as a change.
    screen.OnKey('\t', 0, 0);
    screen.OnKey(keys::kEnter, 0, 0);
    // Looks for the section alone, because the save rewrites the resolution in the same file.
    EXPECT_NE(Options().find("[Keys]\nJump=q\n"), std::string::npos) << Options();
}

TEST_F(SetupScreenTest, KeysGoRoundTheListAndEscapeLeavesTheFileAlone)
{
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 0, true);
    // Up from the first line wraps to the last, 0 to 3, and the Down after it wraps back.
    screen.OnSpecialKey(keys::kUp, 0, 0);
    EXPECT_EQ(screen.List().Selected(), 3);
    screen.OnSpecialKey(keys::kDown, 0, 0);
    EXPECT_EQ(screen.List().Selected(), 0);
    screen.OnSpecialKey(keys::kEnd, 0, 0);
    EXPECT_EQ(screen.List().Selected(), 3);
    screen.OnSpecialKey(keys::kHome, 0, 0);
    EXPECT_EQ(screen.List().Selected(), 0);
    // The list runs up and down only, so Left leaves the choice where it is.
    screen.OnSpecialKey(keys::kLeft, 0, 0);
    EXPECT_EQ(screen.List().Selected(), 0);
    screen.OnKey('a', 0, 0);
    EXPECT_FALSE(screen.finished);
    screen.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(screen.Outcome(), eOutcome::cancelled);
    EXPECT_TRUE(screen.finished);
    // Equal to the last character: cancelling does not even add the Multisampling line that a save
    // writes.
    EXPECT_EQ(Options(), kOptions);
}

// Loudest sample of the next 100 ms the device plays.
int Loudest(const cAudioDevice& device)
{
    // 4410 frames at 44100 Hz are 100 ms, with two samples to a frame for left and right.
    std::vector<short> out(2 * 4410);
    // Mixing moves the sound on, so each call hears the 100 ms after those of the call before.
    device.MixOffline(out.data(), 4410);
    int loudest = 0;
    for (short sample : out)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    return loudest;
}

// Plays until silence, at most 5 s of sound.
bool PlaysOut(const cAudioDevice& device)
{
    // 50 turns of 100 ms make the 5 s. The limit keeps a sound that never ends from hanging the
    // test.
    for (int k = 0; k < 50; ++k)
        if (Loudest(device) == 0)
            return true;
    return false;
}

TEST_F(SetupScreenTest, EveryChangeOfLinePlaysTheSwitchSound)
{
    // This device gives out sound only when MixOffline asks for it, so the test hears the same
    // samples on a fast or a slow machine.
    cAudioDevice device = cAudioDevice::CreateOffline(44100);
    cSetupScreen screen(device, 1.0f, kChoices, 0, true);
    // Opening the screen is silent, so what is heard later comes from the keys.
    EXPECT_EQ(Loudest(device), 0);
    screen.OnSpecialKey(keys::kDown, 0, 0);
    EXPECT_GT(Loudest(device), 1000) << "a new line pops";
    // Without this wait the tail of the first pop could pass for the sound of the next key.
    ASSERT_TRUE(PlaysOut(device)) << "the pop ends";
    screen.OnSpecialKey(keys::kHome, 0, 0);
    EXPECT_GT(Loudest(device), 1000);
    ASSERT_TRUE(PlaysOut(device));
    screen.OnSpecialKey(keys::kHome, 0, 0);  // already there
    screen.OnSpecialKey(keys::kLeft, 0, 0);
    EXPECT_EQ(Loudest(device), 0) << "no change, no sound";
}

TEST_F(SetupScreenTest, AClickChoosesADoubleClickSaves)
{
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 0, true);
    const int rows = 4;
    // Moves the clock on by afterMs, then presses and releases at the middle of a row. A negative
    // row clicks 5 pixels below the top edge, on the title.
    auto click = [&](int row, int afterMs) {
        stagetest::AdvanceTime(afterMs);
        const int y = row < 0 ? 5 : RowMiddlePixel(row, rows, kWindowHeight);
        screen.OnMouse(0, true, 320, y, kWindowHeight);
        screen.OnMouse(0, false, 320, y, kWindowHeight);
    };
    click(3, 0);
    EXPECT_EQ(screen.List().Selected(), 3);
    // One millisecond past the limit, so this click opens a new pair instead of closing the old
    // one.
    click(3, cSetupScreen::kDoubleClickMs + 1);  // too slow for a double click
    // Soon enough for a double click, but the pair needs the same line twice.
    click(1, 100);                               // another line
    click(-1, 100);                              // the title: no line
    EXPECT_EQ(screen.List().Selected(), 1);
    click(1, 100);  // the click on the title broke the pair
    EXPECT_EQ(Options(), kOptions);
    EXPECT_FALSE(screen.finished);

    screen.OnMouse(4, true, 320, 200, kWindowHeight);  // the wheel, down a line
    EXPECT_EQ(screen.List().Selected(), 2);
    // The first click of the pair; the next one, 150 ms later on the same line, saves.
    click(2, 600);
    click(2, 150);
    EXPECT_EQ(screen.Outcome(), eOutcome::saved);
    EXPECT_NE(Options().find("Resolution=1920x1080:32@60\n"), std::string::npos);
}

TEST_F(SetupScreenTest, AModeThatCannotBeSavedKeepsTheWindowOpenWithTheReason)
{
    // A folder where the file should be: the write fails, the folder stays.
    std::filesystem::remove(game / "F/I/Options.ini");
    // SetUp left a file under this name, and a folder can be made only once it is gone. Opening a
    // folder for writing fails even for root, which a write-protected file would not ensure.
    std::filesystem::create_directory(game / "F/I/Options.ini");
    cSetupScreen screen(cAudioDevice(), 1.0f, kChoices, 0, true);
    screen.OnKey(keys::kEnter, 0, 0);
    // A failed save decides nothing: the player can choose again or, as at the end of this test,
    // leave with Escape.
    EXPECT_EQ(screen.Outcome(), eOutcome::choosing);
    EXPECT_FALSE(screen.finished);
    EXPECT_NE(screen.Problem().find("Options.ini"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(game / "F/I/Options.ini"));
    const stagetest::cFrame frame = DrawFrame(screen);
    Review(frame, "setup-chooser-problem");
    // The reason stands in orange where the key help was.
    int orange = 0;
    for (int y = kWindowHeight - 70; y < kWindowHeight - 40; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            const gltest::Rgb p = frame.At(x, kWindowHeight - 1 - y);
            // Adds 1 for an orange pixel. Green between 40 and 140 keeps out strong red, and blue
            // below 60 keeps out white: (200, 100, 0) counts, (200, 20, 20) does not.
            orange += p.r > 150 && p.g > 40 && p.g < 140 && p.b < 60;
        }
    EXPECT_GT(orange, 50);
    screen.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(screen.Outcome(), eOutcome::cancelled);
}

// Ink of one glyph drawn 64 pixels high at (96, 96) from the bottom left.
struct cBlob {
    int count = 0;
    // The sum of the columns while counting, then their mean; 0 when nothing is lit.
    double x = 0;
    int top = -1;  // highest lit pixel row from the bottom
    int bottom = 1000;
    // The lowest values start high and the highest at -1, so the first lit pixel sets all four.
    // This relies on pictures smaller than 1000 pixels each way.
    int left = 1000;
    int right = -1;
    // Halfway between the outer edges, not the mean column: a letter from 100 to 130 gives 115,
    // wherever most of its ink lies.
    double Middle() const { return 0.5 * (left + right); }
};

class FrenchPrintTest : public SetupScreenTest {};

// Measures the lit pixels from row fromY up to, but not including, toY, counted from the bottom.
// Callers choose the rows so as to part an accent from its letter.
cBlob Ink(const std::vector<gltest::Rgb>& pixels, int fromY, int toY)
{
    cBlob blob;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < gltest::kWidth; ++x)
            if (gltest::PixelAt(pixels, x, y).r > 100) {
                ++blob.count;
                blob.x += x;
                blob.top = std::max(blob.top, y);
                blob.bottom = std::min(blob.bottom, y);
                blob.left = std::min(blob.left, x);
                blob.right = std::max(blob.right, x);
            }
    // An empty blob would divide by zero. Its count stays 0, which the checks on the count then
    // report.
    if (blob.count)
        blob.x /= blob.count;
    return blob;
}

std::vector<gltest::Rgb> DrawGlyph(const cFont& font, const char* utf8, unsigned char glyphSet)
{
    stagetest::PrepareFrame(gltest::kWidth, gltest::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left, so the move and the scale below
    // can be read in pixels.
    glOrtho(0, gltest::kWidth, 0, gltest::kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The move has to come before the scale: after it, 96 would mean 96 times 64 pixels, far
    // outside the picture.
    glTranslatef(96, 96, 0);
    glScalef(64, 64, 1);
    PrintFrench(font, utf8, glyphSet, false);
    glDisable(GL_BLEND);
    return gltest::ReadPixels();
}

TEST_F(FrenchPrintTest, AccentsSitOverTheMiddleOfTheirLetter)
{
    cFont font("F/T/Font.jpg", true);
    for (unsigned char glyphSet : {0, 1}) {
        const struct {
            const char* plain;
            const char* accented;
            bool below;
        } cases[] = {
            {"e", "ê", false}, {"e", "é", false}, {"e", "è", false}, {"e", "ë", false},
            {"c", "ç", true},  {"E", "É", false}, {"a", "à", false}, {"u", "û", false},
        };
        for (const auto& c : cases) {
            const cBlob letter = Ink(DrawGlyph(font, c.plain, glyphSet), 0, gltest::kHeight);
            ASSERT_GT(letter.count, 50) << c.plain;
            // Letter and accent come out in one picture. The plain letter measured above tells
            // which rows are the letter's, and ink beyond them is the accent.
            const std::vector<gltest::Rgb> drawn = DrawGlyph(font, c.accented, glyphSet);
            // One row next to the letter is skipped on either side: with the letter's top at 140
            // the search starts at 142.
            const cBlob accent =
                c.below ? Ink(drawn, 0, letter.bottom - 1) : Ink(drawn, letter.top + 2, gltest::kHeight);
            const std::string what = std::string(c.accented) + " set " + std::to_string(glyphSet);
            EXPECT_GT(accent.count, 10) << what << ": the accent is drawn beyond the letter";
            // Compares the mean column of the accent with the middle of the letter. Four pixels
            // are a sixteenth of the glyph's 64.
            EXPECT_NEAR(accent.x, letter.Middle(), 4.0) << what << ": and centred on it";
            if (!c.below) {
                EXPECT_LT(accent.top, letter.top + 32) << what << ": close above it";
            }
        }
        // The acute and the grave accent lean opposite ways: the acute's top is
        // to the right of its bottom.
        const cBlob letter = Ink(DrawGlyph(font, "e", glyphSet), 0, gltest::kHeight);
        for (const char* text : {"é", "è"}) {
            const std::vector<gltest::Rgb> drawn = DrawGlyph(font, text, glyphSet);
            const cBlob accent = Ink(drawn, letter.top + 2, gltest::kHeight);
            // Splits the accent into halves and leaves out the row between: rows 141 to 150 give
            // 145, so the upper half is 146 to 150 and the lower 141 to 144.
            const int middle = (accent.top + accent.bottom) / 2;
            const cBlob upper = Ink(drawn, middle + 1, accent.top + 1);
            const cBlob lower = Ink(drawn, accent.bottom, middle);
            if (std::string(text) == "é") {
                // The margin of one column makes an upright or symmetrical accent fail here as
                // well.
                EXPECT_GT(upper.x, lower.x + 1) << text;
            } else {
                EXPECT_LT(upper.x, lower.x - 1) << text;
            }
        }
    }
}

}  // namespace
