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
// switch looks at `finished` and, when it is set, replaces the screen by its
// successor. A screen never switches itself and never sets `finished` back.
//
// Every screen gets a particle manager with a pool of 1000 particles (building it
// reseeds the program's generator from the clock), an empty font that it loads
// itself, and its own reference to the audio device, which may be empty.

#include "services/Audio.h"
#include "services/Font.h"
#include "particles/ParticleManager.h"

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

    bool finished;                // set by the screen to ask for its successor
    cParticleManager* particles;  // owned
    cFont* font;                  // owned; empty until the screen loads it
    cAudioDevice device;          // the screen's reference to the output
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
// The toolkit gives Ctrl+letter as the letter's control code.
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;
}  // namespace keys
