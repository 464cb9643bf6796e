#pragma once
// The screens that show particle effects, reduced to what frames an effect: the
// camera, the blending, where the emitter is drawn and a few shapes around it
// (floor, picture frames, scales) so that size and placement can be judged.

#include <memory>
#include <string>

class cEmitter;
struct cParticle;

struct cSceneSettings {
    std::string screen;    // "game", "intro", "menu", "partie", "options", "congratulations"
    int spot = 0;          // which of the screen's places a burst goes to
    bool darken = false;   // the darkening blend (smoke, every other firework)
    bool restart = false;  // start bursts again at new places, as the screen does
    double zoom = 1.0;     // narrows the field of view for close-ups
    int width = 400;
    int height = 300;
};

class cScene {
public:
    virtual ~cScene() = default;
    // Places the emitter for the first start.
    virtual void Prepare(cEmitter& emitter) = 0;
    // Draws one whole frame with the clock already set; first is the first frame.
    virtual void DrawFrame(cEmitter& emitter, cParticle*& freeList, bool first) = 0;
};

// The screen that loads a definition file: "F/I/Game.ini" is the play screen,
// and so on. Empty when the file belongs to no screen.
std::string ScreenOfFile(const std::string& fileName);

// The default blending of a section on its screen (the smoke darkens).
bool DarkensByDefault(const std::string& screen, const std::string& section);

std::unique_ptr<cScene> MakeScene(const cSceneSettings& settings);
