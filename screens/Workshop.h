#pragma once
// The workshop ("Atelier"): levels made, tried, graded and shared inside the
// game.
//
// It opens from the level-set choice with E: on a set of the player's own it
// edits that set, on a shipped set a copy of it (saved under a name the player
// types), without any set a new one. The board is seen from above in the play
// screen's own scene, with a cursor cell; a panel beside it tells the level's
// verdict, worked out by the solver's thread after every change ("Par N",
// "Insoluble", "Calcul..." meanwhile), then the grade's figures from a thread of
// its own (traps, whether the cube is needed, difficulty, effort), and warns of
// what the level check refuses. Nothing here waits for those threads.
//
// The mouse and the gamepad do the same (OnMousePress, OnPadButton). Keys: the
// arrows move the cursor; M, F, B and C put a wall, a flame, the ball
// or the cube in its cell (a second ball or cube moves the first) and make it
// the piece the mouse and the pad place; Delete or space empties it; Ctrl+Z and
// Ctrl+Y undo and redo every change; Page Up and Page Down go through the set's
// levels; N inserts an empty level after the one shown; Ctrl+Delete deletes it
// (once confirmed); Ctrl+Page Up and Ctrl+Page Down move it within the set; T
// tries it out on the play screen; S saves the set (asking for its name first
// when it has none); + and - choose the difficulty G generates at (five bands,
// the shipped sets' from Apprentissage's to Expert's), and G asks the level
// search for a level there, which replaces the one shown (undoably); X exports
// the level as a line of text into "NAME-N.txt" beside the set and onto the
// clipboard; I imports one from such a file or the clipboard; Escape goes back
// to the choice, asking first when there is something unsaved.
//
// What the workshop holds (the set, its history, the cursor, the verdicts
// found) lives in a cWorkshopState that test play hands back, so that coming
// back from the play screen finds everything as it was.
//
// Trace lines: "workshop SET N" when level N is shown ("-" for a set without a
// name yet), "edit COLUMN ROW CODE" for each cell written, "verdict par N",
// "verdict unsolvable" or "verdict toolong" when the level shown is known,
// "graded" once its grade's figures show,
// "saved NAME LEVELS", "generated BAND PAR", "exported PATH", "imported PATH";
// and "ask leave", "ask delete", "ask name" when a question shows, "refused
// WHAT" when a name, a save, an import or a key is refused, "searching BAND"
// and "search cancelled".

#include "play/BoardScene.h"
#include "play/Grade.h"
#include "play/History.h"
#include "play/LevelWorker.h"
#include "play/SolverWorker.h"
#include "play/WorkshopSet.h"
#include "services/Audio.h"
#include "stage/Stage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the workshop knows of one level's cells.
struct cLevelVerdict {
    bool solved = false;  // the solver has answered
    eSolveStatus status = eSolveStatus::unsolvable;
    int par = 0;
    bool graded = false;  // the grade has answered
    cGrade grade;
};

// The workshop's state, kept while a level is tried out.
struct cWorkshopState : cKeptState {
    cWorkshopSet set;
    int column = 0;  // the cursor
    int row = 0;
    char piece = kCellWall;                         // what the mouse and the pad place
    int band = 0;                                   // the band G generates at, 0 to kBandCount - 1
    std::string chosenName;                         // a name typed for export before the set was saved
    std::string note;                               // a message to show once the screen is built
    std::map<std::string, cLevelVerdict> verdicts;  // by the level's cells
};

class cWorkshop : public cStage {
public:
    static constexpr int kBandCount = 5;
    static constexpr int32_t kMessageTime = 4000;    // ms a message stays
    static constexpr int32_t kClipboardWait = 2000;  // ms the clipboard may take to answer

    // The screen's questions and prompts.
    enum class eMode {
        edit,
        naming,         // the set's name typed
        confirmDelete,  // "delete this level?"
        confirmLeave,   // "save the changes?"
        generating,     // the search under way
        importing,      // a file (or the clipboard) to import chosen
        pasting,        // the clipboard asked, its answer awaited
    };

    // From the choice: the set named (the player's own, or a copy of a shipped
    // one), a new set for "".
    cWorkshop(const std::string& setName, cAudioDevice device, float soundVolume);
    // Back from test play, with the state the workshop handed on.
    cWorkshop(std::shared_ptr<cKeptState> kept, cAudioDevice device, float soundVolume);
    ~cWorkshop() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "workshop"; }
    // The mouse on the board: the left button places the piece chosen (and
    // goes on placing while dragged), the right one empties; the wheel goes
    // through the levels.
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    void OnMouseDrag(const cPointer& at) override;
    // The gamepad: the D-pad moves the cursor, A places the piece chosen, B
    // empties, X changes the piece; Y undoes, the triggers undo and redo, the
    // shoulders go through the levels, Start tries the level out, Back leaves.
    // On a question A answers yes, X no, B stays.
    bool OnPadButton(ePadButton button) override;
    // Its letters place pieces and its prompts take names as typed: the
    // player's own keys of the play screen stand for nothing here.
    bool TakesTypedKeys() const override { return true; }
    // Back to the choice, or the play screen on the level shown.
    cSuccessor Successor() const override;

    // What the screen shows, for the tests.
    const cWorkshopState& State() const { return *state; }
    eMode Mode() const { return mode; }
    const std::string& Message() const { return message; }
    const std::string& TypedName() const { return typed; }
    const std::vector<std::string>& ImportChoices() const { return importChoices; }
    // The verdict of the level shown, or null while it is being worked out.
    const cLevelVerdict* ShownVerdict() const;
    // The window pixel (from the top left) where a cell's floor is drawn in a
    // window of the pointer's size.
    bool CellPixel(int column, int row, const cPointer& window, double& x, double& y) const;

private:
    enum class eAfterName { save, saveAndLeave, exportLevel };

    void Begin();
    void LevelChanged(bool newLook = false);
    void ShowLevel();
    void AskVerdict();
    void TakeAnswers();
    void TraceVerdict(const cLevelVerdict& verdict);
    void Say(const std::string& text);

    void EditKey(unsigned char key);
    void EditSpecialKey(int key);
    void NamingKey(unsigned char key);
    void PlaceAtCursor(char code);
    void MoveCursor(int dx, int dy);
    void Undo(bool redo);
    void StartTest();
    void StartSave(eAfterName after);
    void NameConfirmed();
    void Save(bool leaveAfter);
    void StartGenerating();
    void TakeGenerated();
    void ExportLevel();
    void StartImport();
    void ImportChosen();
    void ImportText(const std::string& text, const std::string& from);
    void Leave();

    bool CellUnder(const cPointer& at, int& column, int& row) const;
    void DrawBoard(int width, int height);
    void DrawCursor();
    void DrawPanel(int width, int height);
    void DrawPrompt(int width, int height);

    std::shared_ptr<cWorkshopState> state;
    eMode mode = eMode::edit;
    eAfterName afterName = eAfterName::save;
    bool testing = false;    // finished for test play
    std::string typed;       // the name being typed (Latin-1)
    bool suggested = false;  // typed is the name offered, not yet typed over
    std::string message;     // the last message, shown for a while
    int32_t messageAt = 0;
    std::vector<std::string> importChoices;  // "" stands for the clipboard
    int importIndex = 0;
    int32_t pasteAskedAt = 0;
    int dragColumn = -1, dragRow = -1;  // the cell the left button last placed on

    cBoardScene scene;
    cPlayPosition position;  // the level shown, as the scene draws it
    float ballMatrix[16];
    std::string shownRecord;   // the cells the board was built from
    bool showPending = false;  // the level shown is to be traced with the next frame
    int32_t lastFrame = 0;

    cSolverWorker solver;
    cLevelWorker levels;
    std::uint32_t solverQuestion = 0;
    std::string solverRecord;  // the cells asked about
    std::uint32_t gradeQuestion = 0;
    std::string gradeRecord;
    std::vector<cSolverAnswer> solverAnswers;
    std::string tracedVerdict;  // the cells whose verdict was traced last
    std::string tracedGrade;    // ... and whose grade

    cSound placeSound, eraseSound, levelSound, doneSound;
};
