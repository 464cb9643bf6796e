// The player's own keys: a [Keys] section read whole or not at all, its keys
// matched as typed, the game's own keys never taken, and the section written
// back whole.

#include "stage/PlayerKeys.h"
#include "stage/Stage.h"
#include "tests/support/TempDir.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// SetUp enters the temporary folder before a test body runs, because the files are written as
// F/I/Options.ini through dir while cPlayerKeys is handed kOptionsPath. Each test gets a fixture
// of its own, so no keys carry over to the next.
class PlayerKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Enter();
        dir.Write("F/I/Options.ini", "");
    }
    // Sets the given lines between two other sections, so the reader has to find [Keys] and stop
    // at [Music]. The lines must end with a newline, or [Music] follows without the blank line
    // that the saving test expects.
    cPlayerKeys Read(const std::string& section, std::string& problem)
    {
        dir.Write("F/I/Options.ini",
                  "[Options]\nResolution=800x600:0@0\n\n[Keys]\n" + section + "\n[Music]\nVolume=3\n");
        return cPlayerKeys::Read(kOptionsPath, problem);
    }
    cTempDir dir;
};

// The flag is false for a typed character and true for a special key. It is needed because the
// codes overlap: GLUT's up arrow is 101, and so is 'e'.
constexpr cKey Letter(char c)
{
    return {false, static_cast<unsigned char>(c)};
}

TEST_F(PlayerKeysTest, JunkLeavesTheWholeSectionOutAndSaysWhy)
{
    // Each line after the first also repeats Left, so a reason that holds 64 shows that the length
    // is what gets reported, not the duplicate.
    std::string tenThousand;
    for (int k = 0; k < 10000; ++k)
        tenThousand += "Left=q\n";
    const struct {
        const char* what;
        std::string section;
        const char* named;  // a word the reason holds
    } cases[] = {
        {"an unknown action", "Left=q\nJump=a\n", "Jump"},
        {"an empty value", "Left=\n", "Left"},
        {"a key with no name", "Left=ctrl\n", "ctrl"},
        {"an action twice", "Left=q\nleft=a\n", "Left"},
        {"one key for two actions, in either case", "Left=q\nRight=Q\n", "Right=Q"},
        {"the game's hint key", "Left=h\n", "Left=h"},
        {"a camera's digit", "Hint=1\n", "Hint=1"},
        {"another direction's arrow", "Up=Down\n", "Up=Down"},
        {"the piece switch's Return", "Undo=Return\n", "Undo=Return"},
        {"full screen's F11", "Restart=F11\n", "F11"},
        {"ten thousand lines", tenThousand, "64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const cPlayerKeys keys = Read(c.section, problem);
        // Several cases open with a valid Left=q, which must be dropped along with the bad line.
        EXPECT_TRUE(keys.IsEmpty());
        EXPECT_NE(problem.find("[Keys]"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(PlayerKeysTest, LettersAreMatchedAsTypedInEitherCase)
{
    std::string problem;
    // The first line shows that a name's case and the spaces around the sign don't matter. The
    // bytes C3 A9 are é in UTF-8: 3 * 64 + 0x29 gives 0xE9, the single byte the pressed key
    // carries below.
    const cPlayerKeys keys = Read("left = q\nRight=D\nUp=z\nDown=s\nCamera2=\xC3\xA9\nHint=H\nRestart=f5\n"
                                  "Undo=Delete\nSwitch=Tab\nRedo=PageUp\nCamera7=0\n",
                                  problem);
    ASSERT_EQ(problem, "");
    const struct {
        cKey pressed;
        bool found;
        eKeyAction action;
    } cases[] = {
        {Letter('q'), true, eKeyAction::left},
        {Letter('Q'), true, eKeyAction::left},
        {Letter('d'), true, eKeyAction::right},
        {Letter('Z'), true, eKeyAction::up},
        {{false, 0xE9}, true, eKeyAction::camera2},  // é, as a French keyboard types it
        {{false, 0xC9}, true, eKeyAction::camera2},  // and with Caps Lock
        {Letter('h'), true, eKeyAction::hint},
        {{true, 5}, true, eKeyAction::restart},
        {{false, 127}, true, eKeyAction::undo},
        {{false, '\t'}, true, eKeyAction::switchPiece},
        {{true, keys::kPageUp}, true, eKeyAction::redo},
        {Letter('0'), true, eKeyAction::camera7},
        // The game's own keys are no player's keys: the screens know them.
        {{true, keys::kLeft}, false, eKeyAction::left},
        {Letter('a'), false, eKeyAction::left},
        {Letter('1'), false, eKeyAction::left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KeyLabel(c.pressed));
        // No row expects down, so a match that leaves action unwritten fails the check below.
        eKeyAction action = eKeyAction::down;
        ASSERT_EQ(keys.ActionOf(c.pressed, action), c.found);
        if (c.found) {
            EXPECT_EQ(action, c.action);
        }
    }
}

TEST_F(PlayerKeysTest, NoSectionIsTheGamesKeysAloneWithoutAWord)
{
    // A reason left from an earlier call must be cleared, whether the section is absent or, as in
    // the second read, has a header and no keys.
    std::string problem = "left over";
    dir.Write("F/I/Options.ini", "[Options]\nResolution=800x600:0@0\n");
    EXPECT_TRUE(cPlayerKeys::Read(kOptionsPath, problem).IsEmpty());
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(Read("", problem).IsEmpty());
    EXPECT_EQ(problem, "");
}

TEST_F(PlayerKeysTest, SavingWritesTheSectionWholeAndKeepsTheRest)
{
    std::string problem;
    cPlayerKeys keys = Read("Left=q\nRight=d\n; a remark\nHint=j\n", problem);
    ASSERT_EQ(problem, "");
    ASSERT_TRUE(keys.Set(eKeyAction::right, std::nullopt));
    std::string takenBy;
    EXPECT_FALSE(keys.Set(eKeyAction::up, Letter('Q'), &takenBy)) << "Left has it";
    EXPECT_EQ(takenBy, KeyActionLabel(eKeyAction::left));
    EXPECT_FALSE(keys.Set(eKeyAction::up, Letter('2'), &takenBy)) << "camera 2's";
    ASSERT_TRUE(keys.Set(eKeyAction::up, Letter('Z')));
    ASSERT_TRUE(keys.Set(eKeyAction::camera3, cKey{false, 0xE8}));
    ASSERT_TRUE(keys.Save(kOptionsPath));
    // Right is gone, the refused keys left no trace, and the remark now stands above the keys. Up
    // was set after Hint was read yet comes before it, so the lines don't follow the order of the
    // Set calls. The code 0xE8 becomes C3 A8: 0xC0 + 3, then 0x80 + 0x28.
    EXPECT_EQ(dir.Read("F/I/Options.ini"), "[Options]\nResolution=800x600:0@0\n\n[Keys]\n; a remark\nLeft=q\nUp=z\n"
                                           "Hint=j\nCamera3=\xC3\xA8\n\n[Music]\nVolume=3\n");
    const cPlayerKeys again = cPlayerKeys::Read(kOptionsPath, problem);
    EXPECT_EQ(problem, "");
    for (int k = 0; k < kKeyActionCount; ++k)
        EXPECT_EQ(again.KeyOf(static_cast<eKeyAction>(k)), keys.KeyOf(static_cast<eKeyAction>(k))) << k;

    // No key of the player's: the section is left empty.
    ASSERT_TRUE(cPlayerKeys().Save(kOptionsPath));
    EXPECT_EQ(dir.Read("F/I/Options.ini"),
              "[Options]\nResolution=800x600:0@0\n\n[Keys]\n; a remark\n\n[Music]\nVolume=3\n");
}

TEST(KeyNames, EachKeyIsWrittenAsItIsReadAndShownAsOnTheKeyboard)
{
    const struct {
        const char* value;
        cKey key;
        const char* label;
    } cases[] = {
        {"q", Letter('q'), "Q"},           {"\xC3\xA9", {false, 0xE9}, "\xC3\x89"},
        {"7", Letter('7'), "7"},           {"F12", {true, 12}, "F12"},
        {"Space", Letter(' '), "Espace"},  {"PageDown", {true, keys::kPageDown}, "Page suiv."},
        {"Delete", {false, 127}, "Suppr"}, {"Insert", {true, 108}, "Inser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        cKey key;
        ASSERT_TRUE(ParseKeyName(c.value, key));
        // Parsing and naming must undo each other for these spellings, while the label is for
        // display: é is written in lower case but shown as É.
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(KeyName(key), c.value);
        EXPECT_EQ(KeyLabel(key), c.label);
    }
    cKey key;
    // F0 and F13 lie just outside F1 to F12. The last entry is the euro sign, U+20AC, above the
    // 0xFF that a typed key's single byte can hold.
    for (const char* bad : {"", "qq", "F0", "F13", "F1x", "-", "Ctrl+Y", "\xE2\x82\xAC"})
        EXPECT_FALSE(ParseKeyName(bad, key)) << bad;
}

}  // namespace
