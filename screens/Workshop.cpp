/*
 * Runs a screen on which the player edits one set of levels cell by cell, tries a level, saves,
 * generates, exports and imports. Keys, mouse and gamepad all end in the same few editing methods,
 * which change the shared state and then call LevelChanged to bring the scene, the trace and the
 * verdict request up to date. Solving, grading, searching and clipboard reading are asked for and
 * answered later, so Draw polls for their results before it draws. The mode decides who receives a
 * key and which prompt is shown. The state outlives the screen: a test play carries it away and
 * the second constructor takes it back.
 */
#include "screens/Workshop.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "play/LevelCheck.h"
#include "play/LevelCode.h"
#include "play/BoardPick.h"
#include "play/LevelText.h"
#include "play/Progress.h"
#include "stage/GlState.h"
#include "stage/Clipboard.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The bands G generates at: each a shipped set's band of effort, with the
// search's motif and bounds that find such levels within seconds.
struct cBand {
    const char* set;  // the shipped set whose band it is (UTF-8, as its file)
    double minEffort;
    double maxEffort;
    const char* motif;  // "" for the search's random blocks
    int minPar, maxPar;
    int minFlames, maxFlames;
    int minWalls, maxWalls;
    bool cube;   // every level needs both pieces
    bool traps;  // only levels with traps
    // Passed on to the search as its state limit.
    std::uint64_t states;
};

// Ordered by rising minEffort, which BandOfEffort relies on. Neighbouring bands may overlap (162
// to 186 belongs to the first two) or leave a gap (1076 to 1836).
constexpr cBand kBands[cWorkshop::kBandCount] = {
    {"Apprentissage", 7, 186, "", 2, 8, 1, 4, 6, 32, false, false, 15000},
    {"Balayage", 162, 543, "sweep", 4, 20, 3, 9, 8, 100, false, true, 60000},
    {"Chambres", 369, 1076, "rooms", 4, 24, 3, 6, 8, 100, false, true, 60000},
    {"Dédale", 1836, 4382, "maze", 4, 30, 3, 8, 10, 120, false, true, 60000},
    {"Expert", 4184, 11905, "field", 4, 30, 4, 8, 10, 80, true, true, 60000},
};

// The name of a band as the screen shows it: its set's, in the language shown.
std::string BandName(int band)
{
    // The table holds UTF-8 while the screen's texts are Latin-1, hence the conversion before the
    // name is looked up. The clamp keeps a band number outside the table from reading past it.
    return SetNameShown(Utf8ToLatin1(kBands[std::clamp(band, 0, cWorkshop::kBandCount - 1)].set));
}

// The band whose effort a level's falls in: the last one whose lowest effort
// it reaches.
int BandOfEffort(double effort)
{
    // An effort of 170 reaches the minima 7 and 162, so it gives band 1 although band 0 runs to
    // 186. In the gap, 1500 gives band 2. Below 7 the answer stays 0, and above the last maximum
    // it is the last band: maxEffort plays no part here.
    int band = 0;
    for (int k = 0; k < cWorkshop::kBandCount; ++k)
        if (effort >= kBands[k].minEffort)
            band = k;
    return band;
}

const char* PieceName(char piece)
{
    switch (piece) {
    case kCellWall:
        return Tr("mur");
    case kCellFlame:
        return Tr("flamme");
    case kCellBall:
        return Tr("boule");
    case kCellCube:
        return Tr("cube");
    default:
        return Tr("case vide");
    }
}

// The letters between brackets in a question are the keys of its answers, in
// the language shown: "(O)ui / (N)on".
bool IsAnswerKey(const char* question, unsigned char key, int answer)
{
    // Counts opening brackets until the one numbered `answer`, from 0. For "(O)ui / (N)on" and
    // answer 1, the first bracket is counted and passed, the second is followed by N, and the key
    // is compared with it in either case. Stepping past each bracket is what lets the next search
    // move on. A question with too few brackets matches no key.
    const char* text = question;
    for (int found = 0; (text = std::strchr(text, '(')) != nullptr && text[1] != '\0'; ++text)
        if (found++ == answer)
            return std::toupper(key) == std::toupper(static_cast<unsigned char>(text[1]));
    return false;
}

const char* LeaveQuestion()
{
    // TRANSLATORS: the letters between brackets are the keys of the answers.
    return Tr("Enregistrer les changements ? (O)ui / (N)on / Échap : rester");
}

const char* DeleteQuestion()
{
    // TRANSLATORS: the letters between brackets are the keys of the answers.
    return Tr("Supprimer ce niveau ? (O)ui / (N)on");
}

bool IsYes(const char* question, unsigned char key)
{
    // O is accepted in whatever language is shown, besides the translated letter. The gamepad
    // depends on this: its A button arrives here as 'o'.
    return key == 'O' || key == 'o' || IsAnswerKey(question, key, 0);
}

bool IsNo(const char* question, unsigned char key)
{
    // N likewise stays valid beside the translated letter, since the gamepad answers the leave
    // question with 'n'.
    return key == 'N' || key == 'n' || IsAnswerKey(question, key, 1);
}

const char* NameProblemText(eSetNameProblem problem)
{
    // No default case, so a compiler that checks enum switches can point out a newly added
    // problem; the return at the end covers a value outside the enum. The limit in the tooLong
    // text is written out and does not follow kMaxSetName.
    switch (problem) {
    case eSetNameProblem::none:
        return "";
    case eSetNameProblem::empty:
        return Tr("Tapez un nom");
    case eSetNameProblem::tooLong:
        return Tr("Un nom a 28 lettres au plus");
    case eSetNameProblem::slash:
        return Tr("Un nom de fichier ne peut contenir /");
    case eSetNameProblem::dots:
        return Tr("Un nom ne peut commencer par un point");
    case eSetNameProblem::control:
        return Tr("Un nom ne peut contenir de caractère de contrôle");
    case eSetNameProblem::bracket:
        return Tr("Un nom ne peut contenir ]");
    case eSetNameProblem::blankEnd:
        return Tr("Pas d'espace au début ni à la fin du nom");
    case eSetNameProblem::shipped:
        return Tr("Ce nom est celui d'un jeu livré avec Torvane");
    case eSetNameProblem::taken:
        return Tr("Un jeu porte déjà ce nom");
    }
    return "";
}

// Why a save failed, in words a player can act on.
const char* SaveReason(int error)
{
    // The values are errno codes, as handed back by the set's Save and by WriteWholeFile. An
    // exceeded quota reads as a full disk, because the player's remedy is the same. A code not
    // listed, 0 included, gets the general text.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Tr("le disque est plein");
    case EFBIG:
        return Tr("le fichier dépasse la taille permise");
    case EACCES:
    case EPERM:
    case EROFS:
        return Tr("le dossier est protégé en écriture");
    case EISDIR:
        return Tr("un dossier porte ce nom");
    default:
        return Tr("erreur d'écriture");
    }
}

// The trace's word for a problem. These are not translated, so a trace reads the same in whatever
// language the game runs, and "long" is also what NamingKey writes when it refuses a letter.
const char* ProblemName(eSetNameProblem problem)
{
    switch (problem) {
    case eSetNameProblem::none:
        return "none";
    case eSetNameProblem::empty:
        return "empty";
    case eSetNameProblem::tooLong:
        return "long";
    case eSetNameProblem::slash:
        return "slash";
    case eSetNameProblem::dots:
        return "dots";
    case eSetNameProblem::control:
        return "control";
    case eSetNameProblem::bracket:
        return "bracket";
    case eSetNameProblem::blankEnd:
        return "blank";
    case eSetNameProblem::shipped:
        return "shipped";
    case eSetNameProblem::taken:
        return "taken";
    }
    return "?";
}

// A text drawn in the panel: the bytes the font draws.
struct cLine {
    std::string text;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    float size = 1.0f;  // in lines
};

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* format, ...)
{
    // Results are cut at 255 bytes and still terminated, so long names are better joined as
    // strings than printed through here.
    char text[256];
    va_list list;
    va_start(list, format);
    std::vsnprintf(text, sizeof text, format, list);
    va_end(list);
    return text;
}

// A name as the font draws it: Latin-1 kept, what else a file name may hold
// (UTF-8 beyond Latin-1, control bytes) as question marks.
std::string Drawable(const std::string& name)
{
    // Replaces byte for byte, so the length stays the same. The bytes turned into '?' are those
    // below 0x20 and from 0x7f to 0x9f. The result is for display: files and traces are given the
    // name itself.
    std::string out = name;
    for (char& c : out) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0))
            c = '?';
    }
    return out;
}

// The cell of a piece, -1 when the level has none (the last one, as the game
// loads levels).
int PieceCell(const std::string& record, char piece)
{
    // The result is an index into the record, in the form solver.Ask takes for the ball and the
    // cube.
    const std::size_t at = record.rfind(piece);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Where the board goes in a window of this size: the panel's width on the
// right, and what a pixel is worth on the floor.
struct cLayout {
    float panel = 0.0f;  // the panel's width, pixels
    // Board units covered by one window pixel at floor height.
    double unitsPerPixel = 0.0;
    // The eye's x and its height above the floor, in board units.
    double eyeX = 0.0, eyeHeight = 0.0;
};

// The piece after `piece`, for the gamepad's X.
char NextPiece(char piece)
{
    // Wall, flame, ball, cube, then wall again. The default closes the cycle after the cube and
    // also gives a wall for any other code.
    switch (piece) {
    case kCellWall:
        return kCellFlame;
    case kCellFlame:
        return kCellBall;
    case kCellBall:
        return kCellCube;
    default:
        return kCellWall;
    }
}

cLayout LayoutFor(int width, int height)
{
    // Sizes below 1 are raised to 1, so a window with no height or width cannot cause a division
    // by zero further down. For 1600 x 900 the board would want 1177 pixels and leave 423, but the
    // panel gets at least 34 percent, 544, and the board keeps 1056.
    cLayout layout;
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // The board with half a cell around it at the window's full height, and
    // the rest for the panel, between a fair share of the window and less
    // than half.
    layout.panel = std::clamp(w - h * 17.0f / 13.0f, 0.34f * w, 0.42f * w);
    const double boardWidth = w - layout.panel;
    // The larger of the two scales wins, so the board fits in both directions. At 1600 x 900 the
    // width asks for 17 / 1056 = 0.0161 and the height for 13 / 900 = 0.0144: 0.0161 is taken, and
    // some floor shows above and below.
    layout.unitsPerPixel = std::max(17.0 / boardWidth, 13.0 / h);
    // Half of a 45 degree vertical field of view. The eye's height is half the visible depth
    // divided by this tangent, so it suits only a projection with that angle. In the 1600 x 900
    // example it is 7.24 / 0.414, about 17.5 units.
    const double tanHalf = std::tan(22.5 * 3.14159265358979 / 180.0);
    layout.eyeHeight = layout.unitsPerPixel * h / 2.0 / tanHalf;
    // The board's middle is at x = 8. Moving the eye right by half the panel's width in units
    // shifts the board left, out from under the panel. With a panel of 544 pixels that is 8 + 4.38
    // = 12.38, which puts the window's left edge at -0.5, half a cell outside the board.
    layout.eyeX = 8.0 + layout.panel * layout.unitsPerPixel / 2.0;
    return layout;
}

// Nearly straight down on the board, as the play screen's camera 7 looks (the
// slight tilt keeps the up direction meaningful), its top row at the top.
void ViewFor(const cLayout& layout, float eye[3], float centre[3])
{
    // The z of the eye and of the centre must differ: DrawBoard passes (0, 1, 0) as the up
    // direction, and a view exactly along it would leave gluLookAt without a sideways axis. The
    // mouse methods use this same view, so a change here moves the picture and the clicks
    // together.
    eye[0] = static_cast<float>(layout.eyeX);
    eye[1] = static_cast<float>(layout.eyeHeight);
    eye[2] = 6.0f;
    centre[0] = eye[0];
    centre[1] = 0.0f;
    centre[2] = 5.9f;
}

}  // namespace

cWorkshop::cWorkshop(const std::string& setName, cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
    , state(std::make_shared<cWorkshopState>())
    , ballMatrix{}
{
    OpenSound(device, "./F/W/tut.wav", soundVolume, placeSound);
    OpenSound(device, "./F/W/undo.wav", soundVolume, eraseSound);
    OpenSound(device, "./F/W/affair.wav", soundVolume, levelSound);
    OpenSound(device, "./F/W/change.wav", soundVolume, doneSound);
    // An empty name starts with the state's fresh set. A shipped set is opened with the copy flag,
    // and the panel then titles it as a copy until it has a name of its own.
    if (!setName.empty()) {
        const bool copy = IsShippedSet(setName);
        const std::string shown = Drawable(SetNameShown(setName));
        // A set that cannot be opened does not close the screen. The reason goes into the state's
        // note, which Begin shows, and editing goes on with what the set holds after the refusal.
        switch (state->set.Open(setName, copy)) {
        case cWorkshopSet::eOpen::opened:
            break;
        case cWorkshopSet::eOpen::tooLarge:
            state->note = FillIn(Tr("%s : trop grand pour l'atelier"), shown);
            Trace("refused open toolarge");
            break;
        case cWorkshopSet::eOpen::missing:
        case cWorkshopSet::eOpen::failed:
            state->note = FillIn(Tr("%s ne peut être lu"), shown);
            Trace("refused open unreadable");
            break;
        }
    }
    Begin();
}

cWorkshop::cWorkshop(std::shared_ptr<cKeptState> kept, cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
    , state(std::dynamic_pointer_cast<cWorkshopState>(kept))
    , ballMatrix{}
{
    // The cast gives null both for a null pointer and for a kept state of another kind. A fresh
    // state then takes its place, as the rest of the class uses `state` without checking it.
    if (!state)
        state = std::make_shared<cWorkshopState>();
    OpenSound(device, "./F/W/tut.wav", soundVolume, placeSound);
    OpenSound(device, "./F/W/undo.wav", soundVolume, eraseSound);
    OpenSound(device, "./F/W/affair.wav", soundVolume, levelSound);
    OpenSound(device, "./F/W/change.wav", soundVolume, doneSound);
    Begin();
}

cWorkshop::~cWorkshop() = default;

void cWorkshop::Begin()
{
    font->Load("F/T/Font.jpg", true);
    particles->Load("F/I/Game.ini", "");
    // The emitters are looked up once the particles are loaded, and are set in the scene before
    // SetUpScene receives it.
    scene.flameEmitter = particles->Find("Torvane");
    scene.smokeEmitter = particles->Find("Smoke");
    SetUpScene(scene);
    // The note is cleared once said. The state travels to a test play and back, and would
    // otherwise repeat the message on return.
    if (!state->note.empty()) {
        Say(state->note);
        state->note.clear();
    }
    // Asks for the whole scene, as nothing has been built yet. Edits made later rebuild just the
    // walls.
    LevelChanged(true);
}

cSuccessor cWorkshop::Successor() const
{
    // Valid once the screen is finished: StartTest sets `testing` and Leave clears it, so this
    // flag alone tells a test from a return to the choice.
    if (!testing)
        return eSuccessor::choice;
    cSuccessor next(eSuccessor::testPlay);
    next.level = state->set.Current();
    next.record = state->set.CurrentLevel();
    // Shares the state instead of saving it, so unsaved edits, cursor, chosen piece and verdicts
    // are there again when the second constructor receives it.
    next.kept = state;
    return next;
}

const cLevelVerdict* cWorkshop::ShownVerdict() const
{
    // Here `solved` means that the solver has answered, whatever the answer: an unsolvable level
    // has a verdict too. Null means it is still being worked on. The lookup uses find so that
    // asking adds no entry. The pointer leads into the verdicts, which TakeAnswers may clear, so
    // it should not be held across frames.
    const auto found = state->verdicts.find(state->set.CurrentLevel());
    return found != state->verdicts.end() && found->second.solved ? &found->second : nullptr;
}

void cWorkshop::Say(const std::string& text)
{
    message = text;
    // The message disappears kMessageTime after this moment. A message said during Draw may be
    // slightly newer than lastFrame; the difference is then negative and it still counts as fresh.
    messageAt = ElapsedMilliseconds();
}

// The level on the board is another (an edit, undo, another level): the scene
// follows, the trace says which level shows, and its verdict is asked for.
void cWorkshop::LevelChanged(bool newLook)
{
    // To be called after each change to the set's current level, since the scene, `position` and
    // the verdict do not follow by themselves. The position is rebuilt from nothing, so no piece
    // of the previous level stays behind.
    const std::string& record = state->set.CurrentLevel();
    position = cPlayPosition();
    position.board.LoadCells(record.data(), position.ballPos, position.cubePos);
    if (newLook) {
        // Builds everything, the ball's matrix included. The other branch redoes the walls alone,
        // and not even those when the cells equal the ones shown. That comparison needs
        // shownRecord as it was, so it is updated afterwards.
        BuildLevelScene(scene, position.board, ballMatrix);
    } else if (record != shownRecord) {
        RebuildWalls(scene, position.board);
    }
    shownRecord = record;
    // The trace line is left to the next Draw, so several changes between two frames give one
    // line, for the level really drawn.
    showPending = true;
    AskVerdict();
}

void cWorkshop::ShowLevel()
{
    const std::string& name = state->set.Name();
    // An unnamed set is written as "-", which keeps the number in its place on the line.
    Trace("workshop %s %d", name.empty() ? "-" : Latin1ToUtf8(name).c_str(), state->set.Current());
}

void cWorkshop::AskVerdict()
{
    const std::string& record = state->set.CurrentLevel();
    // Works in two stages: first the solution, then, for a level with one, the grade. It is called
    // again when the solver answers, which starts the second stage. The lookup creates an empty
    // verdict for cells not met before.
    cLevelVerdict& verdict = state->verdicts[record];
    if (!verdict.solved) {
        // solverRecord holds the cells of the question under way, so asking again for the same
        // cells does nothing. Another level replaces both the record and the question's number. If
        // the player comes back before an answer was stored, the level is simply asked about
        // again.
        if (solverRecord != record) {
            solverRecord = record;
            solverQuestion = solver.Ask(record, PieceCell(record, kCellBall), PieceCell(record, kCellCube), false);
        }
        return;
    }
    // An unsolvable level, or one the solver gave up on, gets no grade. gradeRecord prevents a
    // second request while the first is under way.
    if (verdict.status == eSolveStatus::solved && !verdict.graded && gradeRecord != record) {
        gradeRecord = record;
        gradeQuestion = levels.Grade(record);
    }
}

void cWorkshop::TraceVerdict(const cLevelVerdict& verdict)
{
    const std::string& record = state->set.CurrentLevel();
    // Draw calls this with each frame, and the remembered cells reduce that to one line. Going to
    // another level with a verdict and back writes the line again.
    if (tracedVerdict == record)
        return;
    tracedVerdict = record;
    switch (verdict.status) {
    case eSolveStatus::solved:
        Trace("verdict par %d", verdict.par);
        break;
    case eSolveStatus::unsolvable:
        Trace("verdict unsolvable");
        break;
    case eSolveStatus::gaveUp:
    case eSolveStatus::tooManyFlames:
        Trace("verdict toolong");
        break;
    }
}

void cWorkshop::TakeAnswers()
{
    // The worker's answers go to the cells they were asked about, whichever
    // level shows now: going back to a level finds its verdict at once.
    if (solver.TakeAnswers(solverAnswers)) {
        for (const cSolverAnswer& answer : solverAnswers) {
            // An answer to an earlier question is dropped: solverRecord has moved on to other
            // cells, and storing it would give them a foreign verdict.
            if (answer.id != solverQuestion)
                continue;
            cLevelVerdict& verdict = state->verdicts[solverRecord];
            verdict.solved = true;
            verdict.status = answer.result.status;
            // The par is the number of moves in the solver's solution.
            verdict.par = static_cast<int>(answer.result.moves.size());
            solverRecord.clear();
        }
        // The level shown may have just received its verdict, and this second call goes on to ask
        // for its grade.
        if (state->set.CurrentLevel() == shownRecord)
            AskVerdict();
    }
    if (std::optional<cGradeAnswer> graded = levels.TakeGrade()) {
        // As with the solver, only the latest request counts. The cells come with the answer here,
        // so the verdict is found by them.
        if (graded->id == gradeQuestion) {
            cLevelVerdict& verdict = state->verdicts[graded->record];
            verdict.graded = true;
            verdict.grade = graded->grade;
            gradeRecord.clear();
        }
    }
    // A workshop of long sessions forgets the verdicts of cells long gone.
    if (state->verdicts.size() > 20000) {
        // A copy, not a reference, because clear destroys the entry. Putting it back spares the
        // level shown from being solved again. A solver question still under way is not lost
        // either: its cells are in solverRecord, and its answer makes a new entry.
        const cLevelVerdict shown = state->verdicts[state->set.CurrentLevel()];
        state->verdicts.clear();
        state->verdicts[state->set.CurrentLevel()] = shown;
    }
}

// ---------------------------------------------------------------------------
// Keys

void cWorkshop::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    switch (mode) {
    case eMode::edit:
        EditKey(key);
        return;
    case eMode::naming:
        NamingKey(key);
        return;
    case eMode::confirmDelete:
        if (IsYes(DeleteQuestion(), key)) {
            // The question is closed whether or not the set agrees to delete. When it refuses,
            // nothing has changed and the scene is left alone.
            mode = eMode::edit;
            if (state->set.DeleteLevel()) {
                Replay(eraseSound, true);
                LevelChanged();
            }
        } else if (IsNo(DeleteQuestion(), key) || key == keys::kEscape) {
            mode = eMode::edit;
        }
        return;
    case eMode::confirmLeave:
        if (key == keys::kEscape) {
            mode = eMode::edit;
        } else if (IsYes(LeaveQuestion(), key)) {
            // Must come before StartSave, which switches to naming when the set has no name yet.
            // Set afterwards, it would close that prompt at once. If the save fails, the player
            // stays on the screen with the changes intact.
            mode = eMode::edit;
            StartSave(eAfterName::saveAndLeave);
        } else if (IsNo(LeaveQuestion(), key)) {
            Leave();
        }
        return;
    case eMode::generating:
        if (key == keys::kEscape) {
            // The mode stays `generating` until the search reports that it stopped. TakeGenerated
            // then returns to editing and says so.
            levels.CancelSearch();
            Trace("search cancelled");
        }
        return;
    case eMode::importing:
        if (key == keys::kEscape)
            mode = eMode::edit;
        else if (key == keys::kEnter || key == keys::kSpace)
            ImportChosen();
        return;
    case eMode::pasting:
        if (key == keys::kEscape)
            mode = eMode::edit;
        return;
    }
}

void cWorkshop::OnSpecialKey(int key, int /*x*/, int /*y*/)
{
    if (mode == eMode::edit) {
        EditSpecialKey(key);
        return;
    }
    if (mode == eMode::importing && !importChoices.empty()) {
        // Adding the count before the remainder keeps the index from going negative: with 3
        // choices, Left on 0 gives (0 + 3 - 1) % 3 = 2. The test for an empty list above prevents
        // a remainder by zero.
        const int count = static_cast<int>(importChoices.size());
        if (key == keys::kLeft || key == keys::kUp)
            importIndex = (importIndex + count - 1) % count;
        else if (key == keys::kRight || key == keys::kDown)
            importIndex = (importIndex + 1) % count;
    }
}

void cWorkshop::EditKey(unsigned char key)
{
    // Needed for Delete alone: with Ctrl it asks about the whole level, without it empties one
    // cell. Ctrl+Z and Ctrl+Y arrive as codes of their own.
    const bool ctrl = (HeldModifiers() & keys::kCtrlHeld) != 0;
    switch (key) {
    case keys::kEscape:
        if (state->set.Changed()) {
            mode = eMode::confirmLeave;
            Trace("ask leave");
        } else {
            Leave();
        }
        return;
    case keys::kCtrlZ:
        Undo(false);
        return;
    case keys::kCtrlY:
        Undo(true);
        return;
    case keys::kDelete:
        if (ctrl) {
            mode = eMode::confirmDelete;
            Trace("ask delete");
        } else {
            PlaceAtCursor(kCellEmpty);
        }
        return;
    case keys::kSpace:
        PlaceAtCursor(kCellEmpty);
        return;
    case '+':
    case '=':
        // Kept within 0 and kBandCount - 1 here and under '-', because StartGenerating uses the
        // band as an index without a check.
        state->band = std::min(state->band + 1, kBandCount - 1);
        return;
    case '-':
        state->band = std::max(state->band - 1, 0);
        return;
    default:
        break;
    }
    switch (std::toupper(key)) {
    case 'M':
        // The letter both places the piece and makes it the current one, which the mouse's left
        // button and the gamepad's A then place.
        state->piece = kCellWall;
        PlaceAtCursor(kCellWall);
        return;
    case 'F':
        state->piece = kCellFlame;
        PlaceAtCursor(kCellFlame);
        return;
    case 'B':
        state->piece = kCellBall;
        PlaceAtCursor(kCellBall);
        return;
    case 'C':
        state->piece = kCellCube;
        PlaceAtCursor(kCellCube);
        return;
    case 'N':
        if (state->set.InsertEmptyLevel()) {
            Replay(levelSound, true);
            LevelChanged();
        } else {
            Say(Tr("Le jeu est plein"));
            Trace("refused insert full");
        }
        return;
    case 'T':
        StartTest();
        return;
    case 'S':
        StartSave(eAfterName::save);
        return;
    case 'G':
        StartGenerating();
        return;
    case 'X':
        // The exported file is named after the set. With no name at all the player is asked first,
        // and NameConfirmed then goes on to the export.
        if (state->set.Name().empty() && state->chosenName.empty())
            StartSave(eAfterName::exportLevel);
        else
            ExportLevel();
        return;
    case 'I':
        StartImport();
        return;
    default:
        return;
    }
}

void cWorkshop::EditSpecialKey(int key)
{
    const bool ctrl = (HeldModifiers() & keys::kCtrlHeld) != 0;
    switch (key) {
    case keys::kLeft:
        MoveCursor(-1, 0);
        return;
    case keys::kRight:
        MoveCursor(1, 0);
        return;
    case keys::kUp:
        MoveCursor(0, -1);
        return;
    case keys::kDown:
        MoveCursor(0, 1);
        return;
    case keys::kPageUp:
    case keys::kPageDown: {
        const int by = key == keys::kPageUp ? -1 : 1;
        if (ctrl) {
            if (state->set.MoveLevel(by)) {
                Replay(levelSound, true);
                LevelChanged();
            }
            return;
        }
        const int before = state->set.Current();
        // The set decides whether there is a level to go to. Comparing the number before and after
        // shows whether it moved, so at an end there is neither sound nor rebuild.
        state->set.GoTo(before + by);
        if (state->set.Current() != before) {
            Replay(levelSound, true);
            LevelChanged();
        }
        return;
    }
    case keys::kDeleteSpecial:
        // The special-key form of Delete joins the ordinary one, so Ctrl is looked at in one
        // place. This is reached in edit mode, where OnKey passes it to EditKey.
        OnKey(keys::kDelete, 0, 0);
        return;
    default:
        return;
    }
}

void cWorkshop::MoveCursor(int dx, int dy)
{
    // The cursor stops at the edges and does not wrap, so column and row are valid cells for Place
    // and for the drawing.
    state->column = std::clamp(state->column + dx, 0, kBoardColumns - 1);
    state->row = std::clamp(state->row + dy, 0, kBoardRows - 1);
}

void cWorkshop::PlaceAtCursor(char code)
{
    std::vector<cCellChange> changes;
    // When the set reports no change there is no sound, no trace and no new verdict. One placement
    // may change several cells, so the trace goes through the list instead of naming just the
    // cursor's cell.
    if (!state->set.Place(state->column, state->row, code, &changes))
        return;
    for (const cCellChange& change : changes)
        Trace("edit %d %d %c", change.column, change.row, change.code);
    Replay(code == kCellEmpty ? eraseSound : placeSound, true);
    LevelChanged();
}

void cWorkshop::Undo(bool redo)
{
    std::vector<cCellChange> changes;
    // Both directions share the rest: the set returns the cells it changed, and false when there
    // is nothing to undo or redo.
    if (!(redo ? state->set.Redo(&changes) : state->set.Undo(&changes)))
        return;
    for (const cCellChange& change : changes)
        Trace("edit %d %d %c", change.column, change.row, change.code);
    Replay(eraseSound, true);
    LevelChanged();
}

void cWorkshop::StartTest()
{
    // A test needs one piece, ball or cube, and a flame. The panel's other warnings do not prevent
    // it, and neither does a missing or unsolvable verdict. Nothing is saved: Successor hands the
    // state over as it stands.
    const cLevelCheck check = CheckLevel(state->set.CurrentLevel());
    if (check.balls == 0 && check.cubes == 0) {
        Say(Tr("Placez la boule ou le cube pour essayer le niveau"));
        Trace("refused test nopiece");
        return;
    }
    if (check.flames == 0) {
        Say(Tr("Placez une flamme pour essayer le niveau"));
        Trace("refused test noflame");
        return;
    }
    testing = true;
    finished = true;
}

void cWorkshop::Leave()
{
    // The choice opens on the set just saved.
    if (!state->set.Name().empty())
        RememberLastSet(state->set.Name());
    // Asks nothing and saves nothing. A caller with unsaved changes has to put the question first,
    // as EditKey does on Escape.
    testing = false;
    finished = true;
}

// ---------------------------------------------------------------------------
// The mouse and the gamepad

bool cWorkshop::CellUnder(const cPointer& at, int& column, int& row) const
{
    // Uses the same layout and view as DrawBoard, so the cell found is the one drawn under the
    // pointer. column and row are written only when a cell was hit.
    float eye[3], centre[3];
    ViewFor(LayoutFor(at.width, at.height), eye, centre);
    // The panel covers the window's right side: nothing under it is the board.
    if (static_cast<float>(at.x) >= static_cast<float>(at.width) - LayoutFor(at.width, at.height).panel)
        return false;
    cBoardHit hit;
    if (!BoardCellAt(BoardView(at, eye, centre), at, position, hit))
        return false;
    column = hit.column;
    row = hit.row;
    return true;
}

bool cWorkshop::CellPixel(int column, int row, const cPointer& window, double& x, double& y) const
{
    // The way back from CellUnder: from a cell to its place in the window, through the same view.
    // The panel is not considered here.
    float eye[3], centre[3];
    ViewFor(LayoutFor(window.width, window.height), eye, centre);
    return CellOnWindow(BoardView(window, eye, centre), column, row, x, y);
}

bool cWorkshop::OnMousePress(eMouseButton button, const cPointer& at)
{
    if (mode != eMode::edit)
        return false;
    if (button == eMouseButton::wheelUp || button == eMouseButton::wheelDown) {
        // The wheel reuses the page keys, and with Ctrl those move the level within the set.
        // Clearing the modifiers makes the wheel only turn through the levels.
        SetHeldModifiers(0);
        EditSpecialKey(button == eMouseButton::wheelUp ? keys::kPageUp : keys::kPageDown);
        return true;
    }
    if (button != eMouseButton::left && button != eMouseButton::right)
        return false;
    int column = 0, row = 0;
    if (!CellUnder(at, column, row))
        return false;
    state->column = column;
    state->row = row;
    PlaceAtCursor(button == eMouseButton::left ? state->piece : kCellEmpty);
    // -1 marks that no drag is under way, so dragging after a right click erases nothing more. The
    // left button remembers its cell so that the drag does not place there twice.
    dragColumn = button == eMouseButton::left ? column : -1;
    dragRow = row;
    return true;
}

void cWorkshop::OnMouseDrag(const cPointer& at)
{
    int column = 0, row = 0;
    if (mode != eMode::edit || dragColumn < 0 || !CellUnder(at, column, row))
        return;
    // Many drag events fall within one cell, and just the first one in a new cell places a piece.
    // Cells jumped over between two events are not filled in. Leaving the board only pauses the
    // drag.
    if (column == dragColumn && row == dragRow)
        return;
    dragColumn = column;
    dragRow = row;
    state->column = column;
    state->row = row;
    PlaceAtCursor(state->piece);
}

bool cWorkshop::OnPadButton(ePadButton button)
{
    // The shoulder buttons go through the page keys, which read the modifiers. A Ctrl left over
    // from the keyboard must not make them reorder the set.
    SetHeldModifiers(0);
    switch (mode) {
    case eMode::edit:
        break;
    // No is sent differently for the two questions. For deleting, Escape means the same as no; for
    // leaving, Escape means stay, so X has to send 'n'. Other buttons are swallowed while a
    // question is open.
    case eMode::confirmDelete:
    case eMode::confirmLeave:
        // A yes, X no, B stays.
        if (button == ePadButton::a)
            OnKey('o', 0, 0);
        else if (button == ePadButton::x)
            OnKey(mode == eMode::confirmDelete ? keys::kEscape : 'n', 0, 0);
        else if (button == ePadButton::b)
            OnKey(keys::kEscape, 0, 0);
        return true;
    default:
        // The prompts take A as Enter, B as Escape and the D-pad as the arrows.
        return false;
    }
    switch (button) {
    case ePadButton::up:
        MoveCursor(0, -1);
        return true;
    case ePadButton::down:
        MoveCursor(0, 1);
        return true;
    case ePadButton::left:
        MoveCursor(-1, 0);
        return true;
    case ePadButton::right:
        MoveCursor(1, 0);
        return true;
    case ePadButton::a:
        PlaceAtCursor(state->piece);
        return true;
    case ePadButton::b:
        PlaceAtCursor(kCellEmpty);
        return true;
    case ePadButton::x:
        // Changes the piece in hand and leaves the board alone, unlike the letter keys.
        state->piece = NextPiece(state->piece);
        Replay(levelSound, true);
        return true;
    case ePadButton::y:
    case ePadButton::leftTrigger:
        Undo(false);
        return true;
    case ePadButton::rightTrigger:
        Undo(true);
        return true;
    case ePadButton::leftShoulder:
        EditSpecialKey(keys::kPageUp);
        return true;
    case ePadButton::rightShoulder:
        EditSpecialKey(keys::kPageDown);
        return true;
    case ePadButton::start:
        StartTest();
        return true;
    case ePadButton::back:
        EditKey(keys::kEscape);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Names and saving

void cWorkshop::StartSave(eAfterName after)
{
    // Remembered because the naming prompt ends many keys later, and NameConfirmed must then know
    // whether to save, save and leave, or export.
    afterName = after;
    // The set's own name comes before the one chosen in the prompt. With either of them, a save
    // goes ahead without asking.
    const std::string& name = !state->set.Name().empty() ? state->set.Name() : state->chosenName;
    if (!name.empty() && after != eAfterName::exportLevel) {
        Save(after == eAfterName::saveAndLeave);
        return;
    }
    typed = name;
    // A name to start from, which Enter (or the pad's A) takes as it stands
    // and the first letter typed replaces.
    suggested = typed.empty();
    // Takes the first numbered name that CheckSetName accepts: with "Atelier 1" and "Atelier 2" in
    // use, the prompt offers "Atelier 3". The loop ends as soon as `typed` is filled. If none of
    // the 999 is free, the prompt opens empty.
    for (int k = 1; typed.empty() && k < 1000; ++k) {
        const std::string free = Printed(Tr("Atelier %d"), k);
        if (CheckSetName(free) == eSetNameProblem::none)
            typed = free;
    }
    mode = eMode::naming;
    Trace("ask name");
}

void cWorkshop::NamingKey(unsigned char key)
{
    if (key == keys::kEscape) {
        mode = eMode::edit;
        return;
    }
    if (key == keys::kEnter) {
        NameConfirmed();
        return;
    }
    if (key == keys::kBackspace || key == keys::kDelete) {
        // A suggestion is erased as a whole, a typed name letter by letter. One byte is one
        // letter, as names are typed in Latin-1.
        if (suggested)
            typed.clear();
        else if (!typed.empty())
            typed.pop_back();
        suggested = false;
        return;
    }
    // The same byte ranges Drawable keeps, so what is typed here appears as typed and not as a
    // question mark.
    const bool printable = (key >= 0x20 && key < 0x7f) || key >= 0xa0;
    if (!printable)
        return;
    // The suggestion goes before the length is tested, so a long one cannot block the first letter
    // typed.
    if (suggested)
        typed.clear();
    suggested = false;
    if (typed.size() >= kMaxSetName) {
        Say(NameProblemText(eSetNameProblem::tooLong));
        Trace("refused name long");
        return;
    }
    typed += static_cast<char>(key);
}

void cWorkshop::NameConfirmed()
{
    // The set's present name is passed along with the typed one. When the name is refused the mode
    // stays `naming`, so the player can correct what was typed.
    const eSetNameProblem problem = CheckSetName(typed, state->set.Name());
    if (problem != eSetNameProblem::none) {
        Say(NameProblemText(problem));
        Trace("refused name %s", ProblemName(problem));
        return;
    }
    mode = eMode::edit;
    // Kept apart from the set's name, which the set has only after a save. If that save fails, or
    // the name was asked for an export, the next save or export uses it without asking again.
    state->chosenName = typed;
    if (afterName == eAfterName::exportLevel)
        ExportLevel();
    else
        Save(afterName == eAfterName::saveAndLeave);
}

void cWorkshop::Save(bool leaveAfter)
{
    // A copy is needed: chosenName is cleared after the save, and the name is still used for the
    // message and the trace.
    const std::string name = !state->set.Name().empty() ? state->set.Name() : state->chosenName;
    int error = 0;
    if (!state->set.Save(name, &error)) {
        Say(FillIn(Tr("Enregistrement impossible : %s"), SaveReason(error)));
        Trace("refused save %d", error);
        return;
    }
    state->chosenName.clear();
    Replay(doneSound, true);
    Say(FillIn(Tr("Enregistré : %s"), Drawable(name)));
    Trace("saved %s %d", Latin1ToUtf8(name).c_str(), state->set.LevelCount());
    // The set may have just received its name, so the level is traced again under it.
    showPending = true;
    // Reached only after a successful save; a failed one has returned above and leaves the player
    // on the screen.
    if (leaveAfter)
        Leave();
}

// ---------------------------------------------------------------------------
// Generating

void cWorkshop::StartGenerating()
{
    const cBand& band = kBands[state->band];
    cSearchOptions options;
    // Two draws of 15 bits placed side by side make a seed of 30 bits: 1 and 5 give 1 * 32768 + 5
    // = 32773.
    options.seed =
        static_cast<std::uint32_t>(RandomIndex(32768)) << 15 | static_cast<std::uint32_t>(RandomIndex(32768));
    options.count = 1;
    options.minEffort = band.minEffort;
    options.maxEffort = band.maxEffort;
    options.motif = band.motif;
    options.symmetry = "none";
    options.minPar = band.minPar;
    options.maxPar = band.maxPar;
    options.minFlames = band.minFlames;
    options.maxFlames = band.maxFlames;
    options.minWalls = band.minWalls;
    options.maxWalls = band.maxWalls;
    options.requireCube = band.cube;
    options.requireTraps = band.traps;
    options.stateLimit = band.states;
    // Starts the search and returns. Draw asks for the result in each frame while the mode is
    // `generating`, and Escape can cancel it meanwhile.
    levels.Search(options);
    mode = eMode::generating;
    Trace("searching %d", state->band + 1);
}

void cWorkshop::TakeGenerated()
{
    std::optional<cSearchAnswer> answer = levels.TakeSearch();
    if (!answer)
        return;
    // Whatever the outcome, cancelled, nothing found or found, the prompt closes here. Before
    // that, an empty answer means the search is still running.
    mode = eMode::edit;
    if (answer->cancelled) {
        Say(Tr("Recherche annulée"));
        return;
    }
    if (!answer->found) {
        Say(Tr("Aucun niveau trouvé : réessayez"));
        Trace("refused search none");
        return;
    }
    const cFoundLevel& found = answer->level;
    // The grade comes with the level: its verdict needs no asking.
    cLevelVerdict& verdict = state->verdicts[found.cells];
    // Filled in before LevelChanged, whose AskVerdict then finds a graded verdict and starts
    // neither solver nor grader.
    verdict.solved = true;
    verdict.status = eSolveStatus::solved;
    verdict.par = found.grade.par;
    verdict.graded = true;
    verdict.grade = found.grade;
    if (state->set.ReplaceLevel(found.cells)) {
        Replay(doneSound, true);
        LevelChanged();
    }
    Say(Printed(Tr("Niveau généré : par %d"), found.grade.par));
    // The band is still the one searched for, since + and - do not reach EditKey while the mode is
    // `generating`.
    Trace("generated %d %d", state->band + 1, found.grade.par);
}

// ---------------------------------------------------------------------------
// Sharing

void cWorkshop::ExportLevel()
{
    const std::string name = !state->set.Name().empty() ? state->set.Name() : state->chosenName;
    const std::string& record = state->set.CurrentLevel();
    const std::string code = LevelCode(record);
    // Level 3 of the set "Atelier 1" goes to "Atelier 1-3.txt". The number keeps levels of one set
    // in separate files.
    const std::string file = name + "-" + std::to_string(state->set.Current()) + ".txt";
    const std::string path = std::string(kLevelFolder) + file;
    std::string text = "# " + Latin1ToUtf8(name) + ", level " + std::to_string(state->set.Current()) + "\n";
    const cLevelVerdict* verdict = ShownVerdict();
    // The number of moves is written only if the verdict is already known and the level has a
    // solution. The export does not wait for the solver.
    if (verdict && verdict->status == eSolveStatus::solved)
        text += "# moves: " + std::to_string(verdict->par) + "\n";
    text += code + "\n";
    int error = 0;
    if (!WriteWholeFile(path, text, &error)) {
        Say(FillIn(Tr("Exportation impossible : %s"), SaveReason(error)));
        Trace("refused export %d", error);
        return;
    }
    cClipboard* clipboard = DesktopClipboard();
    // The clipboard gets the bare code, without the comment lines of the file. If it is missing or
    // refuses, the export still counts as done and the message names just the file.
    const bool copied = clipboard != nullptr && clipboard->Offer(code);
    Replay(doneSound, true);
    Say(FillIn(copied ? Tr("Exporté dans %s et le presse-papiers") : Tr("Exporté dans %s"), Drawable(file)));
    std::error_code ignored;
    // For the trace alone. With the error code passed in, a path that cannot be made absolute
    // comes back empty instead of throwing.
    const std::string real = std::filesystem::absolute(ResolveWritePath(path), ignored).lexically_normal().string();
    Trace("exported %s", real.c_str());
}

void cWorkshop::StartImport()
{
    importChoices.clear();
    // An empty string stands for the clipboard, and ImportChosen and DrawPrompt recognise it by
    // that. It comes first, so it is the choice Enter takes at once.
    if (DesktopClipboard() != nullptr)
        importChoices.push_back(std::string());
    for (const std::string& file : ListFiles(std::string(kLevelFolder) + "*.txt"))
        importChoices.push_back(file);
    if (importChoices.empty()) {
        Say(Tr("Aucun fichier .txt à importer dans le dossier des jeux"));
        Trace("refused import nothing");
        return;
    }
    importIndex = 0;
    mode = eMode::importing;
}

void cWorkshop::ImportChosen()
{
    const std::string choice = importChoices[static_cast<std::size_t>(importIndex)];
    if (choice.empty()) {
        if (cClipboard* clipboard = DesktopClipboard()) {
            // The content is not there yet after the request. Draw looks for it in each frame
            // until it comes or kClipboardWait has passed since the time noted here.
            clipboard->Request();
            pasteAskedAt = ElapsedMilliseconds();
            mode = eMode::pasting;
        }
        return;
    }
    // From here on the prompt is closed, whether the file can be read or not; a message tells the
    // result.
    mode = eMode::edit;
    // A shared level is a line or twelve: anything larger than a text set of
    // many levels is no level file.
    constexpr std::size_t kImportCap = std::size_t(1) << 20;
    std::string text;
    const std::string path = std::string(kLevelFolder) + choice;
    if (!ReadWholeFile(path, text, kImportCap)) {
        Say(FillIn(Tr("%s ne peut être lu"), Drawable(choice)));
        Trace("refused import unreadable");
        return;
    }
    std::error_code ignored;
    ImportText(text, std::filesystem::absolute(ResolvePath(path), ignored).lexically_normal().string());
}

void cWorkshop::ImportText(const std::string& text, const std::string& from)
{
    cTextSet parsed;
    std::string error;
    // A text that parses but holds no level is refused like one that does not parse, so front()
    // below has something to return.
    if (!ParseLevelText(text, parsed, error) || parsed.levels.empty()) {
        Say(Tr("Aucun niveau lisible : rien n'a changé"));
        Trace("refused import junk");
        return;
    }
    // Of a text with several levels, the first alone is imported.
    const std::string& record = parsed.levels.front().cells;
    // Into the level shown when it is empty, else as a new level after it.
    const bool empty = state->set.CurrentLevel() == EmptyLevel();
    // The two refusals differ. Replacing fails when the cells are already there, as when an empty
    // level is imported into an empty one; inserting fails when the set has no room.
    const bool done = empty ? state->set.ReplaceLevel(record) : state->set.InsertLevel(record);
    if (!done) {
        Say(empty ? Tr("Ce niveau est déjà là") : Tr("Le jeu est plein"));
        Trace("refused import %s", empty ? "same" : "full");
        return;
    }
    Replay(doneSound, true);
    LevelChanged();
    Say(Tr("Niveau importé"));
    Trace("imported %s", from.c_str());
}

// ---------------------------------------------------------------------------
// Drawing

void cWorkshop::Draw()
{
    const int32_t now = ElapsedMilliseconds();
    // Set before anything else, because the cursor's pulse, the blinking caret and the age of
    // messages are all reckoned from it.
    lastFrame = now;
    // The trace follows what is drawn: the level, then its verdict once known.
    if (showPending) {
        ShowLevel();
        showPending = false;
    }
    // Comes after the level's own trace line and before the verdict is read, so an answer that has
    // just arrived is traced and shown in this same frame.
    TakeAnswers();
    if (const cLevelVerdict* verdict = ShownVerdict()) {
        TraceVerdict(*verdict);
        // The trace line is written once for the cells shown, though the grade is present in each
        // later frame.
        if (verdict->graded && tracedGrade != shownRecord) {
            tracedGrade = shownRecord;
            Trace("graded");
        }
    }
    if (mode == eMode::generating)
        TakeGenerated();
    if (mode == eMode::pasting) {
        std::string text;
        cClipboard* clipboard = DesktopClipboard();
        // Three outcomes: text is imported, `empty` ends the wait, and anything else means not
        // yet, so the prompt stays until the time runs out. Without a clipboard the wait ends at
        // once.
        const cClipboard::eTake take = clipboard ? clipboard->Take(text) : cClipboard::eTake::empty;
        if (take == cClipboard::eTake::text) {
            mode = eMode::edit;
            ImportText(text, "clipboard");
        } else if (take == cClipboard::eTake::empty || now - pasteAskedAt > kClipboardWait) {
            mode = eMode::edit;
            Say(Tr("Le presse-papiers est vide"));
            Trace("refused import emptyclipboard");
        }
    }

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    DrawBoard(width, height);
    DrawPanel(width, height);
    if (mode != eMode::edit)
        DrawPrompt(width, height);
}

void cWorkshop::DrawBoard(int width, int height)
{
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float eye[3], centre[3];
    ViewFor(LayoutFor(width, height), eye, centre);
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0.0, 1.0, 0.0);
    DrawScene(scene, position, ballMatrix, particles->freeList);
    DrawCursor();
}

// The cursor cell as a glowing box the height of a wall, seen through
// whatever stands in it.
void cWorkshop::DrawCursor()
{
    // Swings between 0.2 and 1.0, once in about 785 milliseconds (2 pi / 0.008), so the cursor
    // never vanishes entirely.
    const float pulse = 0.6f + 0.4f * std::sin(static_cast<float>(lastFrame) * 0.008f);
    const float x0 = static_cast<float>(state->column), z0 = static_cast<float>(state->row);
    const float x1 = x0 + 1.0f, z1 = z0 + 1.0f;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    // Without the depth test the box is drawn over walls and pieces, so the cursor stays visible
    // on an occupied cell.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 0.85f, 0.25f, 0.18f * pulse);
    glBegin(GL_QUADS);
    glVertex3f(x0, 0.02f, z0);
    glVertex3f(x1, 0.02f, z0);
    glVertex3f(x1, 0.02f, z1);
    glVertex3f(x0, 0.02f, z1);
    glEnd();
    glLineWidth(3.0f);
    glColor4f(1.0f, 0.85f, 0.25f, pulse);
    // As high as a wall.
    constexpr float kTop = 0.52f;
    for (float y : {0.02f, kTop}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(x0, y, z0);
        glVertex3f(x1, y, z0);
        glVertex3f(x1, y, z1);
        glVertex3f(x0, y, z1);
        glEnd();
    }
    glBegin(GL_LINES);
    // The four upright edges, joining the lower outline to the upper one.
    for (float x : {x0, x1})
        for (float z : {z0, z1}) {
            glVertex3f(x, 0.02f, z);
            glVertex3f(x, kTop, z);
        }
    glEnd();
    // Set back by hand: the blend function belongs to GL_COLOR_BUFFER_BIT, which is not among the
    // bits pushed, so glPopAttrib would leave the cursor's setting in force for whatever is drawn
    // next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPopAttrib();
}

namespace {

// Texts in pixels from the bottom left of the window, drawn by the screen's
// font at `size` pixels a letter, cut to fit `room` pixels.
void PrintAt(const cFont& font, const std::string& text, float x, float y, float size, float room, bool centred)
{
    // The width in letter sizes, counting a byte as a letter, so the text must be Latin-1. A
    // length of 20 at size 16 needs 320 pixels; with room for 280 it is drawn at 280 / 20 = 14,
    // smaller in both directions. The test on the length avoids dividing by zero for an empty
    // text.
    const float length = static_cast<float>(text.size()) * cFont::kPenAdvance;
    const float scale = length * size > room && length > 0.0f ? room / length : size;
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, scale);
    font.Print(text.c_str(), 1, centred);
    glPopMatrix();
}

void DarkPlate(float x0, float y0, float x1, float y1, float alpha)
{
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
    // Textures and additive blending are switched on for the text that follows on the plate. The
    // colour stays black, so the caller must set its own before printing.
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

}  // namespace

void cWorkshop::DrawPanel(int width, int height)
{
    const cLayout layout = LayoutFor(width, height);
    const float left = static_cast<float>(width) - layout.panel;
    const float margin = layout.panel * 0.05f;
    const float room = layout.panel - 2.0f * margin;
    // 28 letters across the panel, and lines to match.
    const float size = std::min(room / (28.0f * cFont::kPenAdvance), static_cast<float>(height) / 34.0f);
    const float line = size * 1.3f;

    std::vector<cLine> lines;
    const auto add = [&lines](std::string text, float r = 1.0f, float g = 1.0f, float b = 1.0f, float scale = 1.0f) {
        lines.push_back(cLine{std::move(text), r, g, b, scale});
    };
    // An empty text that takes half a line of height and is skipped when printing.
    const auto gap = [&lines]() { lines.push_back(cLine{std::string(), 1, 1, 1, 0.5f}); };

    const cWorkshopSet& set = state->set;
    std::string title;
    if (!set.Name().empty())
        title = Drawable(set.Name());
    else if (!set.CopiedFrom().empty())
        title = FillIn(Tr("Copie du jeu %s"), Drawable(SetNameShown(set.CopiedFrom())));
    else
        title = Tr("Nouveau jeu");
    add(title, 1.0f, 0.45f, 0.3f, 1.2f);
    const int count = set.LevelCount();
    add(Printed(TrPlural("Niveau %d (%d niveau)", "Niveau %d (%d niveaux)", static_cast<unsigned long>(count)),
                set.Current(), count));
    if (set.Changed())
        add(Tr("Modifications non enregistrées"), 1.0f, 0.8f, 0.4f, 0.85f);
    gap();

    // The verdict, then the grade's figures.
    const cLevelVerdict* verdict = ShownVerdict();
    if (!verdict) {
        add(Tr("Calcul…"), 0.8f, 0.8f, 0.8f);
    } else if (verdict->status == eSolveStatus::solved) {
        add(Printed(Tr("Par %d"), verdict->par), 1.0f, 0.85f, 0.25f, 1.1f);
        if (!verdict->graded) {
            add(Tr("Calcul de la note…"), 0.8f, 0.8f, 0.8f, 0.85f);
        } else if (verdict->grade.complete) {
            const cGrade& g = verdict->grade;
            add(Printed(Tr("Pièges : %d %% des positions"), static_cast<int>(std::lround(100.0 * g.trapShare))), 1, 1,
                1, 0.85f);
            add(g.cubeNeeded ? Tr("Cube nécessaire : oui") : Tr("Cube nécessaire : non"), 1, 1, 1, 0.85f);
            // The inner result is a temporary that lasts until the whole call is over, so its
            // c_str is still valid while the outer text is printed.
            add(Printed(Tr("Difficulté : %s"), Printed("%.1f", g.difficulty).c_str()), 1, 1, 1, 0.85f);
            // Limited before the conversion, as turning a double too large for an int into one is
            // undefined. When effortBound is set, the figure is shown as a lower bound and no band
            // is named.
            const int effort = static_cast<int>(std::min(g.effort, 1e9));
            if (g.effortBound)
                add(Printed(Tr("Effort : plus de %d"), effort), 1, 1, 1, 0.85f);
            else
                add(Printed(Tr("Effort : %d (comme %s)"), effort, BandName(BandOfEffort(g.effort)).c_str()), 1, 1, 1,
                    0.85f);
        } else {
            add(Tr("Trop de positions pour la note"), 0.8f, 0.8f, 0.8f, 0.85f);
        }
    } else if (verdict->status == eSolveStatus::unsolvable) {
        add(Tr("Insoluble"), 1.0f, 0.3f, 0.25f, 1.1f);
    } else if (verdict->status == eSolveStatus::tooManyFlames) {
        add(Tr("Trop de flammes pour le calcul"), 1.0f, 0.6f, 0.3f);
    } else {
        add(Tr("Trop long à calculer"), 1.0f, 0.6f, 0.3f);
    }

    // What the level check refuses.
    const cLevelCheck check = CheckLevel(set.CurrentLevel());
    if (check.flames == 0)
        add(Tr("Aucune flamme"), 1.0f, 0.3f, 0.25f, 0.85f);
    if (check.balls == 0)
        add(Tr("Pas de boule"), 1.0f, 0.3f, 0.25f, 0.85f);
    if (check.cubes == 0)
        add(Tr("Pas de cube"), 1.0f, 0.3f, 0.25f, 0.85f);
    if (check.walledIn)
        add(Tr("Un anneau de murs fait le tour du plateau"), 1.0f, 0.3f, 0.25f, 0.85f);
    gap();

    add(FillIn(Tr("Pièce : %s"), PieceName(state->piece)), 1, 1, 1, 0.85f);
    add(FillIn(Tr("G génère comme %s (+ -)"), BandName(state->band)), 1, 1, 1, 0.85f);
    gap();

    // One key a line, so that clang-format keeps them so.
    const char* help[] = {
        Tr("Flèches : curseur"),
        Tr("M F B C : mur, flamme, boule, cube"),
        Tr("Suppr, espace : vider la case"),
        Tr("Ctrl+Z, Ctrl+Y : annuler, refaire"),
        Tr("Page préc./suiv. : niveau"),
        Tr("N : nouveau niveau"),
        Tr("Ctrl+Suppr : supprimer le niveau"),
        Tr("Ctrl+Page préc./suiv. : déplacer"),
        Tr("T : essayer   S : enregistrer"),
        Tr("X : exporter   I : importer"),
        Tr("Échap : revenir au choix"),
    };
    for (const char* text : help)
        add(text, 0.8f, 0.8f, 0.8f, 0.8f);

    BeginWindowPixels(width, height);
    DarkPlate(left, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.55f);
    float y = static_cast<float>(height) - margin - size * 0.5f;
    for (const cLine& text : lines) {
        const float s = size * text.size;
        // Half the line's height before the text and half after, so each line is centred in its
        // own height. The title at 1.2 moves 0.6 line, is printed, and moves another 0.6.
        y -= line * text.size * 0.5f;
        if (!text.text.empty()) {
            glColor4f(text.red, text.green, text.blue, 1.0f);
            PrintAt(*font, text.text, left + margin, y, s, room, false);
        }
        y -= line * text.size * 0.5f;
    }
    // The last message, along the panel's foot.
    if (!message.empty() && lastFrame - messageAt < kMessageTime) {
        glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
        PrintAt(*font, message, left + margin, margin + size * 0.5f, size * 0.85f, room, false);
    }
    EndWindowPixels();
}

// A question or a prompt across the board, on a dark plate.
void cWorkshop::DrawPrompt(int width, int height)
{
    const cLayout layout = LayoutFor(width, height);
    const float boardWidth = static_cast<float>(width) - layout.panel;
    const float room = boardWidth * 0.86f;
    // Room for 40 letters across the plate, unless the height calls for smaller ones.
    const float size = std::min(room / (40.0f * cFont::kPenAdvance), static_cast<float>(height) / 22.0f);
    std::vector<std::string> texts;
    switch (mode) {
    case eMode::naming:
        // Brackets mark a suggestion that the first letter will replace. A typed name has a caret
        // that changes every 500 milliseconds between "_" and a space; both are one letter long,
        // so the centred text does not jump.
        texts = {Tr("Nom du jeu :"),
                 suggested ? "[" + Drawable(typed) + "]" : Drawable(typed) + ((lastFrame / 500) % 2 == 0 ? "_" : " "),
                 Tr("Entrée : valider    Échap : annuler")};
        break;
    case eMode::confirmDelete:
        texts = {DeleteQuestion()};
        break;
    case eMode::confirmLeave:
        texts = {LeaveQuestion()};
        break;
    case eMode::generating: {
        const cSearchProgress progress = levels.SearchProgress();
        // Attempts are counted from 0 and shown from 1. Until the search reports a number of
        // attempts, the prompt says that it is calculating.
        texts = {FillIn(Tr("Recherche d'un niveau comme %s…"), BandName(state->band)),
                 progress.attempts > 0
                     ? Printed(Tr("Essai %d : %d %%"), progress.attempt + 1, static_cast<int>(progress.climb * 100.0))
                     : std::string(Tr("Calcul…")),
                 Tr("Échap : annuler")};
        break;
    }
    case eMode::importing: {
        // The index is valid because the mode is entered only with a list that has at least one
        // choice, and the arrows wrap within it.
        const std::string& choice = importChoices[static_cast<std::size_t>(importIndex)];
        texts = {Tr("Importer un niveau :"),
                 "< " + (choice.empty() ? std::string(Tr("le presse-papiers")) : Drawable(choice)) + " >",
                 Tr("Gauche, Droite : choisir    Entrée : importer    Échap : annuler")};
        break;
    }
    case eMode::pasting:
        texts = {Tr("Lecture du presse-papiers…")};
        break;
    case eMode::edit:
        return;
    }
    const float line = size * 1.6f;
    // One line more than there are texts. With three texts the plate is four lines high: the first
    // stands one line below its top and the last one line above its foot.
    const float plateHeight = line * (static_cast<float>(texts.size()) + 1.0f);
    const float centreX = boardWidth / 2.0f, centreY = static_cast<float>(height) / 2.0f;
    BeginWindowPixels(width, height);
    DarkPlate(centreX - boardWidth * 0.46f, centreY - plateHeight / 2.0f, centreX + boardWidth * 0.46f,
              centreY + plateHeight / 2.0f, 0.78f);
    float y = centreY + plateHeight / 2.0f - line;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k == 0)
            glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
        else
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        PrintAt(*font, texts[k], centreX, y, size, room, true);
        y -= line;
    }
    // The message that answers the prompt (a name refused), under it.
    if (!message.empty() && lastFrame - messageAt < kMessageTime && mode == eMode::naming) {
        glColor4f(1.0f, 0.4f, 0.3f, 1.0f);
        PrintAt(*font, message, centreX, centreY - plateHeight / 2.0f - line * 0.8f, size * 0.85f, room, true);
    }
    EndWindowPixels();
}
