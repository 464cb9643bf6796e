#pragma once
// The base of every screen of the game. This folder (stage/) holds what every
// screen builds on and nothing of the program that switches them (app/): this
// base, the fixed GL state and projection (GlState.h), the key codes below, and
// the display mode both the game and its companion read (DisplayMode.h, a
// library of its own that needs no GL).
//
// The game is a sequence of full-window screens (intro, menu, level-set choice,
// play, options, help, congratulations). Exactly one is current; the window
// toolkit's callbacks hand it their work, and after each callback the screen
// switch looks at `finished` and, when it is set, asks the screen for its
// successor (`Successor`) and replaces the screen by the one it names. A screen
// never switches itself and never sets `finished` back; it knows the screens
// around it only by the successors below, never as classes.
//
// Every screen gets a particle manager with a pool of 1000 particles (building it
// reseeds the program's generator from the clock), an empty font that it loads
// itself, and its own reference to the audio device, which may be empty.

#include "services/Audio.h"
#include "services/Font.h"
#include "particles/ParticleManager.h"
#include "stage/Gamepad.h"

#include <cstdint>
#include <memory>
#include <string>

// What a finished screen asks for. The shell's switch keeps one row for each,
// in this order: the screen it builds and the music that goes with it
// (app/StageSwitch.cpp). The music is named here where it tells two successors
// apart.
enum class eSuccessor {
    intro,              // the first screen, when the program starts
    menuAfterIntro,     // the menu, its music from the start
    menu,               // back to the menu, the music goes on
    choice,             // the level-set choice, the music goes on
    choiceAfterGame,    // the choice after a game or its congratulations, the menu music from the start
    play,               // the play screen, on setName at level
    congratulations,    // a level set completed
    options,            // the options screen
    help,               // the help screen
    workshop,           // the workshop, on setName ("" a new set), the music goes on
    testPlay,           // the play screen on one level of the workshop (record), kept for the way back
    workshopAfterTest,  // back to the workshop (kept) after its test play, the menu music from the start
    quit,               // no screen: the program ends (stays last)
};

// What a screen hands on to the screens after it and takes back when they
// return (the workshop's set, with its edits and cursor, while one of its
// levels is tried out). The screens in between keep it without looking inside.
struct cKeptState {
    virtual ~cKeptState() = default;
};

// The mouse buttons a screen hears of; the wheel's turns come as presses.
enum class eMouseButton { left, middle, right, wheelUp, wheelDown };

// Where the pointer is: a window pixel, from the window's top left corner, and
// the window's size then, so that a screen can find what it drew there with the
// same projection (Pick.h).
struct cPointer {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

struct cSuccessor {
    // Not explicit: a successor without arguments reads `return eSuccessor::menu;`.
    cSuccessor(eSuccessor successor = eSuccessor::quit)
        : next(successor)
    {}
    cSuccessor(eSuccessor successor, std::string set, int32_t first, std::string cells = std::string())
        : next(successor)
        , setName(std::move(set))
        , level(first)
        , record(std::move(cells))
    {}

    eSuccessor next;
    std::string setName;  // play, workshop: the level set's name, as the choice holds it (Latin-1)
    int32_t level = 0;    // play: the level to begin with, 0-based; testPlay: the level's number shown
    // testPlay: the level to try, 192 cell codes; play: when not empty, the one
    // level to play instead, the level of the day, whose date is `level` and
    // whose records go to the progress file's section setName.
    std::string record;
    std::shared_ptr<cKeptState> kept;  // testPlay, workshopAfterTest: the workshop's state
};

class cStage {
public:
    static constexpr int32_t kParticlePool = 1000;

    cStage(cAudioDevice device, float soundVolume);
    virtual ~cStage();
    cStage(const cStage&) = delete;
    cStage& operator=(const cStage&) = delete;

    // Draws one whole frame into the back buffer and advances the animations.
    // Called with the projection matrix selected; selects the model-view matrix
    // itself and never swaps the buffers.
    virtual void Draw() = 0;

    // An ordinary key (character code) was pressed; x and y are the mouse
    // position, which no screen uses.
    virtual void OnKey(unsigned char key, int x, int y) = 0;

    // A special key was pressed: the toolkit's codes (1..12 F1..F12, 100 left,
    // 101 up, 102 right, 103 down, 104..108 page up, page down, home, end, insert).
    virtual void OnSpecialKey(int key, int x, int y) = 0;

    // The screen's short name, as the trace gives it ("stage menu", "drawn menu").
    virtual const char* Name() const = 0;

    // What comes after this screen; asked once `finished` is set.
    virtual cSuccessor Successor() const = 0;

    // True on a screen where the player moves pieces: there the gamepad's piece
    // switch, undo, redo, restart and hint stand for keys (PadKey).
    virtual bool MovesPieces() const { return false; }

    // True while the screen reads keys as typed (a question answered by a
    // letter): the player's own keys (PlayerKeys.h) then stand for nothing.
    virtual bool TakesTypedKeys() const { return false; }

    // A game controller's button. A screen that acts on it itself returns true;
    // otherwise the shell hands it on as the key it stands for (PadKey).
    virtual bool OnPadButton(ePadButton /*button*/) { return false; }

    // A mouse button went down at `at`. True when the screen acted on it (the
    // trace then says "click X Y").
    virtual bool OnMousePress(eMouseButton /*button*/, const cPointer& /*at*/) { return false; }

    // The pointer moved to `at` with the left button held since a press this
    // screen was given.
    virtual void OnMouseDrag(const cPointer& /*at*/) {}

    // A button pressed on this screen came up at `at`.
    virtual void OnMouseRelease(eMouseButton /*button*/, const cPointer& /*at*/) {}

    bool finished;                                // set by the screen to ask for its successor
    std::unique_ptr<cParticleManager> particles;  // never null while the screen lives
    std::unique_ptr<cFont> font;                  // never null; empty until the screen loads it
    cAudioDevice device;                          // the screen's reference to the output
};

// The toolkit's key codes the screens and the companion's chooser use: the
// special keys, then the ordinary ones (character codes).
namespace keys {
constexpr int kF2 = 2;
constexpr int kLeft = 100;
constexpr int kUp = 101;
constexpr int kRight = 102;
constexpr int kDown = 103;
constexpr int kPageUp = 104;
constexpr int kPageDown = 105;
constexpr int kHome = 106;
constexpr int kEnd = 107;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kSpace = ' ';
constexpr int kDeleteSpecial = 111;  // the toolkit's special code of Delete, where it gives one
// The toolkit gives Ctrl+letter as the letter's control code.
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kDelete = 127;
// The modifier keys held with a key (HeldModifiers), the toolkit's bits.
constexpr int kShiftHeld = 1;
constexpr int kCtrlHeld = 2;
constexpr int kAltHeld = 4;
}  // namespace keys

// The modifier keys held with the key being handed to the screen (bits of
// keys::k...Held). The shell sets it before each OnKey and OnSpecialKey, 0 for
// a key that stands for a gamepad's button; tests set it as they please.
int HeldModifiers();
void SetHeldModifiers(int modifiers);
