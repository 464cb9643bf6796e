// The workshop driven by key, mouse and pad calls on a real GL context, in a
// copy of the game folder: the verdict and the grade after an edit, names
// that cannot be file names, saves that fail, junk imports, sets too large,
// the clipboard, generating, the questions, and the way to test play and back.

#include "screens/Workshop.h"
#include "tests/screens/ScreenFixture.h"

#include "play/Game.h"
#include "play/LevelCode.h"
#include "play/LevelFile.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "stage/Clipboard.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

std::string Level(const std::string& first)
{
    return first + std::string(192 - first.size(), 'V');
}

// A clipboard of the test's own: what was offered, and what a request gives.
class cFakeClipboard : public cClipboard {
public:
    bool Offer(const std::string& text) override
    {
        offered = text;
        return true;
    }
    void Request() override { asked = 0; }
    eTake Take(std::string& text) override
    {
        // The answer comes a few frames after the request, as across a display.
        if (++asked < 3)
            return eTake::waiting;
        if (contents.empty())
            return eTake::empty;
        text = contents;
        return eTake::text;
    }
    std::string offered;
    std::string contents;
    int asked = 0;
};

class WorkshopScreen : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(320, 240);
        stagetest::SetTime(1000);
        SetHeldModifiers(0);
        fs::remove_all("Levels");
        fs::create_directory("Levels");
    }
    void TearDown() override
    {
        SetDesktopClipboard(nullptr);
        SetHeldModifiers(0);
        UseRealClock();
    }
    static void Write(const std::string& name, const std::string& contents)
    {
        std::ofstream(name, std::ios::binary) << contents;
    }
    static std::string Read(const std::string& name)
    {
        std::string contents;
        ReadWholeFile(name, contents);
        return contents;
    }
    // Frames, 16 ms of the clock apart, until the condition holds (60 s at most:
    // the workers are real threads, and the machine may be busy).
    static bool DrawUntil(cWorkshop& workshop, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            stagetest::AdvanceTime(16);
            workshop.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static void Type(cWorkshop& workshop, const std::string& text)
    {
        for (char c : text)
            workshop.OnKey(static_cast<unsigned char>(c), 0, 0);
    }
    static void Ctrl(cWorkshop& workshop, int special, unsigned char key = 0)
    {
        SetHeldModifiers(keys::kCtrlHeld);
        if (special != 0)
            workshop.OnSpecialKey(special, 0, 0);
        else
            workshop.OnKey(key, 0, 0);
        SetHeldModifiers(0);
    }

    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
};

TEST_F(WorkshopScreen, AnEditIsSolvedThenGradedWithoutTheScreenWaiting)
{
    cWorkshop workshop("", device, 1.0f);
    EXPECT_EQ(workshop.State().set.LevelCount(), 1);
    EXPECT_EQ(workshop.State().column, 0);
    EXPECT_EQ(workshop.State().row, 0);
    workshop.OnKey('b', 0, 0);
    for (int k = 0; k < 3; ++k)
        workshop.OnSpecialKey(keys::kRight, 0, 0);
    workshop.OnKey('f', 0, 0);
    workshop.OnSpecialKey(keys::kRight, 0, 0);
    workshop.OnKey('C', 0, 0);
    EXPECT_EQ(workshop.State().set.CurrentLevel(), Level("BVVFC"));
    EXPECT_EQ(workshop.State().piece, kCellCube);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.ShownVerdict() && workshop.ShownVerdict()->graded; }));
    const cLevelVerdict& verdict = *workshop.ShownVerdict();
    EXPECT_EQ(verdict.status, eSolveStatus::solved);
    EXPECT_EQ(verdict.par, 1);
    EXPECT_TRUE(verdict.grade.complete);
    EXPECT_EQ(verdict.grade.par, 1);
    screentest::Review("workshop-graded");

    // Without the ball the flame stays: the level says it is unsolvable.
    for (int k = 0; k < 4; ++k)
        workshop.OnSpecialKey(keys::kLeft, 0, 0);
    workshop.OnKey(keys::kDelete, 0, 0);
    EXPECT_EQ(workshop.State().set.CurrentLevel(), Level("VVVFC"));
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.ShownVerdict() != nullptr; }));
    EXPECT_EQ(workshop.ShownVerdict()->status, eSolveStatus::unsolvable);
}

// More flames than the solver follows: the panel says so in place of a par.
TEST_F(WorkshopScreen, TooManyFlamesForTheSolverAreSaidSo)
{
    std::string cells = "B" + std::string(65, 'F') + "C";
    Write("Levels/Flames.niv", cells + std::string(192 - cells.size(), 'V'));
    cWorkshop workshop("Flames", device, 1.0f);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.ShownVerdict() != nullptr; }));
    EXPECT_EQ(workshop.ShownVerdict()->status, eSolveStatus::tooManyFlames);
    EXPECT_FALSE(workshop.ShownVerdict()->graded);
}

// Names typed that cannot be set files are refused with a message, the prompt
// stays, and no file appears; the name offered is taken as it stands.
TEST_F(WorkshopScreen, NamesThatCannotBeFileNamesAreRefused)
{
    Write("Levels/Taken.niv", Level("BFC"));
    cWorkshop workshop("", device, 1.0f);
    workshop.OnKey('m', 0, 0);
    workshop.OnKey('s', 0, 0);
    ASSERT_EQ(workshop.Mode(), cWorkshop::eMode::naming);
    EXPECT_EQ(workshop.TypedName(), "Atelier 1") << "a free name is offered";
    const struct {
        std::string typed;
        const char* message;
    } cases[] = {
        {"a/b", "Un nom de fichier ne peut contenir /"},
        {"..", "Un nom ne peut commencer par un point"},
        {"a]", "Un nom ne peut contenir ]"},
        {" a", "Pas d'espace au début ni à la fin du nom"},
        {"Expert", "Ce nom est celui d'un jeu livré avec Torvane"},
        {"taken", "Un jeu porte déjà ce nom"},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < 40; ++k)
            workshop.OnKey(keys::kBackspace, 0, 0);
        Type(workshop, c.typed);
        workshop.OnKey(keys::kEnter, 0, 0);
        EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::naming) << c.typed;
        EXPECT_EQ(workshop.Message(), Tr(c.message)) << c.typed;
    }
    // Control characters are no letters: they are not taken at all.
    for (int k = 0; k < 40; ++k)
        workshop.OnKey(keys::kBackspace, 0, 0);
    Type(workshop, std::string("a\x01\x02\x1f\x7f") + "b");
    EXPECT_EQ(workshop.TypedName(), "b") << "Delete takes the letter before back";
    // 300 letters: 28 are taken, the rest refused with a word.
    Type(workshop, std::string(300, 'x'));
    EXPECT_EQ(workshop.TypedName(), "b" + std::string(27, 'x'));
    EXPECT_EQ(workshop.Message(), Tr("Un nom a 28 lettres au plus"));
    workshop.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::edit);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("Levels"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Taken.niv"});

    // The name offered, as it stands; Latin-1 letters in a name are UTF-8 on disk.
    workshop.OnKey('s', 0, 0);
    workshop.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(Read("Levels/Atelier 1.niv"), Level("W"));
    workshop.OnSpecialKey(keys::kRight, 0, 0);
    workshop.OnKey('f', 0, 0);
    workshop.OnKey('s', 0, 0);
    EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::edit) << "a set with a name saves at once";
    EXPECT_EQ(Read("Levels/Atelier 1.niv"), Level("WF"));
    cWorkshop other("", device, 1.0f);
    other.OnKey('m', 0, 0);
    other.OnKey('s', 0, 0);
    EXPECT_EQ(other.TypedName(), "Atelier 2");
    Type(other, "\xC9t\xE9");
    other.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(Read("Levels/\xC3\x89t\xC3\xA9.niv"), Level("W"));
}

// A full disk fails a save as a file-size limit does: the old set stays, and
// the message says why; so does a folder standing where the file goes.
TEST_F(WorkshopScreen, AFailedSaveKeepsTheOldSetAndSaysWhy)
{
    const std::string old = Level("BFC") + Level("CFB");
    Write("Levels/Mine.niv", old);
    cWorkshop workshop("Mine", device, 1.0f);
    ASSERT_EQ(workshop.State().set.Name(), "Mine");
    for (int k = 0; k < 8; ++k)
        workshop.OnKey('n', 0, 0);
    LetOversizedWritesFail();
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    workshop.OnKey('s', 0, 0);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(Read("Levels/Mine.niv"), old);
    EXPECT_EQ(workshop.Message(),
              FillIn(Tr("Enregistrement impossible : %s"), Tr("le fichier dépasse la taille permise")));
    EXPECT_TRUE(workshop.State().set.Changed());

    fs::remove("Levels/Mine.niv");
    fs::create_directories("Levels/Mine.niv/kept");
    workshop.OnKey('s', 0, 0);
    EXPECT_TRUE(fs::is_directory("Levels/Mine.niv/kept"));
    EXPECT_NE(workshop.Message().find(Tr("Enregistrement impossible")), std::string::npos) << workshop.Message();
    fs::remove_all("Levels/Mine.niv");
    workshop.OnKey('s', 0, 0);
    EXPECT_EQ(Read("Levels/Mine.niv").size(), 10u * 192u);
    EXPECT_FALSE(workshop.State().set.Changed());
}

TEST_F(WorkshopScreen, AJunkImportSaysSoAndChangesNothing)
{
    Write("Levels/Mine.niv", Level("BFC"));
    Write("Levels/binary.txt", std::string("\x00\xff\x10 torvane1:", 13) + std::string(5000, '\x01'));
    Write("Levels/rows.txt", "WWWW\nVVVV\n");
    Write("Levels/huge.txt", std::string(2u << 20, 'V'));
    cWorkshop workshop("Mine", device, 1.0f);
    for (int choice = 0; choice < 3; ++choice) {
        workshop.OnKey('i', 0, 0);
        ASSERT_EQ(workshop.Mode(), cWorkshop::eMode::importing);
        ASSERT_EQ(workshop.ImportChoices(), (std::vector<std::string>{"binary.txt", "huge.txt", "rows.txt"}))
            << "no clipboard here";
        for (int k = 0; k < choice; ++k)
            workshop.OnSpecialKey(keys::kRight, 0, 0);
        workshop.OnKey(keys::kEnter, 0, 0);
        EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::edit);
        EXPECT_EQ(workshop.Message(), choice == 1 ? FillIn(Tr("%s ne peut être lu"), "huge.txt")
                                                  : Tr("Aucun niveau lisible : rien n'a changé"))
            << choice;
        EXPECT_EQ(workshop.State().set.LevelCount(), 1);
        EXPECT_EQ(workshop.State().set.CurrentLevel(), Level("BFC"));
        EXPECT_FALSE(workshop.State().set.CanUndo());
    }
}

// 100,000 levels are more than the game lists: the workshop says so and starts
// a new set; the largest set it lists opens whole and takes no level more.
TEST_F(WorkshopScreen, ASetTooLargeIsRefusedAndAFullOneTakesNoMore)
{
    const std::string level = Level("BFC");
    std::string full;
    for (int k = 0; k < kMaxWorkshopLevels; ++k)
        full += level;
    Write("Levels/Full.niv", full);
    Write("Levels/Huge.niv", full + std::string((100000 - kMaxWorkshopLevels) * 192u, 'V'));
    cWorkshop huge("Huge", device, 1.0f);
    EXPECT_EQ(huge.Message(), FillIn(Tr("%s : trop grand pour l'atelier"), "Huge"));
    EXPECT_EQ(huge.State().set.LevelCount(), 1);
    EXPECT_EQ(huge.State().set.Name(), "");

    cWorkshop workshop("Full", device, 1.0f);
    EXPECT_EQ(workshop.State().set.LevelCount(), kMaxWorkshopLevels);
    workshop.OnKey('n', 0, 0);
    EXPECT_EQ(workshop.Message(), Tr("Le jeu est plein"));
    EXPECT_EQ(workshop.State().set.LevelCount(), kMaxWorkshopLevels);
    workshop.OnSpecialKey(keys::kPageDown, 0, 0);
    EXPECT_EQ(workshop.State().set.Current(), 1);
}

// Export writes the level's code beside the set and offers it to the
// clipboard; import reads a code back from the clipboard into an empty level.
TEST_F(WorkshopScreen, TheClipboardTakesTheCodeAndGivesOneBack)
{
    cFakeClipboard clipboard;
    SetDesktopClipboard(&clipboard);
    Write("Levels/Mine.niv", Level("BVFVC"));
    cWorkshop workshop("Mine", device, 1.0f);
    workshop.OnKey('x', 0, 0);
    EXPECT_EQ(clipboard.offered, LevelCode(Level("BVFVC")));
    EXPECT_NE(Read("Levels/Mine-0.txt").find(clipboard.offered), std::string::npos);

    workshop.OnKey('n', 0, 0);
    clipboard.contents = "  " + LevelCode(Level("CVFVB")) + "\n";
    workshop.OnKey('i', 0, 0);
    ASSERT_EQ(workshop.ImportChoices().front(), "") << "the clipboard comes first";
    workshop.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::pasting);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.Mode() == cWorkshop::eMode::edit; }));
    EXPECT_EQ(workshop.State().set.LevelCount(), 2);
    EXPECT_EQ(workshop.State().set.CurrentLevel(), Level("CVFVB"));

    clipboard.contents = "nothing to see";
    workshop.OnKey('i', 0, 0);
    workshop.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.Mode() == cWorkshop::eMode::edit; }));
    EXPECT_EQ(workshop.Message(), Tr("Aucun niveau lisible : rien n'a changé"));
    EXPECT_EQ(workshop.State().set.LevelCount(), 2);
}

TEST_F(WorkshopScreen, GeneratingReplacesTheLevelUndoablyAndEscapeCancels)
{
    cWorkshop workshop("", device, 1.0f);
    workshop.OnKey('-', 0, 0);  // the easiest band already: stays
    EXPECT_EQ(workshop.State().band, 0);
    workshop.OnKey('g', 0, 0);
    EXPECT_EQ(workshop.Mode(), cWorkshop::eMode::generating);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.Mode() == cWorkshop::eMode::edit; }));
    const std::string found = workshop.State().set.CurrentLevel();
    ASSERT_NE(found, Level("")) << workshop.Message();
    const cLevelVerdict* verdict = workshop.ShownVerdict();
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->graded);
    EXPECT_GE(verdict->grade.effort, 7.0);
    EXPECT_LE(verdict->grade.effort, 186.0);
    workshop.OnKey(keys::kCtrlZ, 0, 0);
    EXPECT_EQ(workshop.State().set.CurrentLevel(), Level(""));

    for (int k = 0; k < 10; ++k)
        workshop.OnKey('+', 0, 0);
    EXPECT_EQ(workshop.State().band, cWorkshop::kBandCount - 1);
    workshop.OnKey('g', 0, 0);
    workshop.OnKey('m', 0, 0);  // nothing is edited while it searches
    workshop.OnKey(keys::kEscape, 0, 0);
    ASSERT_TRUE(DrawUntil(workshop, [&] { return workshop.Mode() == cWorkshop::eMode::edit; }));
    EXPECT_EQ(workshop.Message(), Tr("Recherche annulée"));
    EXPECT_EQ(workshop.State().set.CurrentLevel(), Level(""));
}

// Mouse: the left button places the piece chosen (and keeps placing along a
// drag), the right one empties, the wheel turns the levels. Pad: the D-pad
// moves the cursor, A places, B empties, X changes the piece.
TEST_F(WorkshopScreen, TheMouseAndThePadEditAsTheKeysDo)
{
    cWorkshop workshop("", device, 1.0f);
    workshop.Draw();
    const cPointer window{0, 0, 320, 240};
    const auto at = [&](int column, int row) {
        double x = 0.0, y = 0.0;
        EXPECT_TRUE(workshop.CellPixel(column, row, window, x, y));
        return cPointer{static_cast<int>(x), static_cast<int>(y), 320, 240};
    };
    EXPECT_TRUE(workshop.OnMousePress(eMouseButton::left, at(3, 4)));
    workshop.OnMouseDrag(at(4, 4));
    workshop.OnMouseDrag(at(5, 4));
    workshop.OnMouseRelease(eMouseButton::left, at(5, 4));
    EXPECT_EQ(workshop.State().set.Cell(3, 4), 'W');
    EXPECT_EQ(workshop.State().set.Cell(4, 4), 'W');
    EXPECT_EQ(workshop.State().set.Cell(5, 4), 'W');
    EXPECT_TRUE(workshop.OnMousePress(eMouseButton::right, at(4, 4)));
    EXPECT_EQ(workshop.State().set.Cell(4, 4), 'V');
    EXPECT_EQ(workshop.State().column, 4);
    EXPECT_FALSE(workshop.OnMousePress(eMouseButton::left, cPointer{315, 120, 320, 240})) << "the panel";

    EXPECT_TRUE(workshop.OnPadButton(ePadButton::x));
    EXPECT_EQ(workshop.State().piece, kCellFlame);
    EXPECT_TRUE(workshop.OnPadButton(ePadButton::down));
    EXPECT_TRUE(workshop.OnPadButton(ePadButton::a));
    EXPECT_EQ(workshop.State().set.Cell(4, 5), 'F');
    EXPECT_TRUE(workshop.OnPadButton(ePadButton::b));
    EXPECT_EQ(workshop.State().set.Cell(4, 5), 'V');
    EXPECT_TRUE(workshop.OnPadButton(ePadButton::y));
    EXPECT_EQ(workshop.State().set.Cell(4, 5), 'F') << "Y undoes";

    workshop.OnKey('n', 0, 0);
    EXPECT_TRUE(workshop.OnMousePress(eMouseButton::wheelUp, at(0, 0)));
    EXPECT_EQ(workshop.State().set.Current(), 0);
    EXPECT_TRUE(workshop.OnMousePress(eMouseButton::wheelDown, at(0, 0)));
    EXPECT_EQ(workshop.State().set.Current(), 1);
}

// Escape with unsaved changes asks; Escape stays, N leaves without saving.
// Ctrl+Delete asks before it deletes a level.
TEST_F(WorkshopScreen, QuestionsComeBeforeLosingAnything)
{
    Write("Levels/Mine.niv", Level("BFC") + Level("CFB"));
    cWorkshop workshop("Mine", device, 1.0f);
    workshop.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(workshop.finished) << "nothing to lose";

    cWorkshop again("Mine", device, 1.0f);
    Ctrl(again, 0, keys::kDelete);
    EXPECT_EQ(again.Mode(), cWorkshop::eMode::confirmDelete);
    again.OnKey('n', 0, 0);
    EXPECT_EQ(again.State().set.LevelCount(), 2);
    Ctrl(again, keys::kDeleteSpecial);
    again.OnKey('o', 0, 0);
    EXPECT_EQ(again.State().set.LevelCount(), 1);
    EXPECT_EQ(again.State().set.CurrentLevel(), Level("CFB"));

    again.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(again.Mode(), cWorkshop::eMode::confirmLeave);
    again.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(again.Mode(), cWorkshop::eMode::edit);
    EXPECT_FALSE(again.finished);
    again.OnKey(keys::kEscape, 0, 0);
    again.OnKey('n', 0, 0);
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(again.Successor().next, eSuccessor::choice);
    EXPECT_EQ(Read("Levels/Mine.niv"), Level("BFC") + Level("CFB"));
}

// T hands the level and the workshop's state to the play screen, which
// records nothing and hands the state back: edits, history and cursor kept.
TEST_F(WorkshopScreen, TestPlayGoesAndComesBackWithEverythingKept)
{
    fs::remove("F/I/Niveaux.ini");
    cWorkshop workshop("", device, 1.0f);
    workshop.OnKey('t', 0, 0);
    EXPECT_FALSE(workshop.finished) << "nothing to play yet";
    workshop.OnKey('b', 0, 0);
    workshop.OnSpecialKey(keys::kRight, 0, 0);
    workshop.OnSpecialKey(keys::kRight, 0, 0);
    workshop.OnKey('f', 0, 0);
    workshop.OnKey('t', 0, 0);
    ASSERT_TRUE(workshop.finished);
    const cSuccessor test = workshop.Successor();
    ASSERT_EQ(test.next, eSuccessor::testPlay);
    EXPECT_EQ(test.record, Level("BVF"));
    ASSERT_NE(test.kept, nullptr);

    cSuccessor back;
    {
        cGame play(test.record, test.level, test.kept, device, 1.0f);
        EXPECT_TRUE(play.Testing());
        play.Draw();
        play.OnSpecialKey(keys::kRight, 0, 0);
        for (int k = 0; k < 200 && !play.finished; ++k) {
            stagetest::AdvanceTime(50);
            play.Draw();
        }
        ASSERT_TRUE(play.finished) << "solved, shown a moment, then back";
        back = play.Successor();
    }
    EXPECT_FALSE(fs::exists("F/I/Niveaux.ini")) << "test play records nothing";
    ASSERT_EQ(back.next, eSuccessor::workshopAfterTest);
    cWorkshop returned(back.kept, device, 1.0f);
    EXPECT_EQ(returned.State().set.CurrentLevel(), Level("BVF"));
    EXPECT_EQ(returned.State().column, 2);
    returned.OnKey(keys::kCtrlZ, 0, 0);
    EXPECT_EQ(returned.State().set.CurrentLevel(), Level("BV")) << "the history came back too";
}

}  // namespace
