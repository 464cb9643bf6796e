#pragma once
// Driving the real play screen in tests: the one fixture of the play-screen
// tests (a copy of the game folder, a frame with the game's GL state, the
// manual clock), set files written from rows of cell codes, frames stepped with
// the manual clock, slides played by their keys, and the polygons a piece of
// drawing sends down, read back through GL's feedback mode.

#include "play/Game.h"
#include "tests/support/StageHarness.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gametest {

// A copy of the game folder entered, an offline audio device, a 256 x 256
// frame with the game's GL state, the manual clock at 10 s.
class PlayScreenTest : public GlTest {
protected:
    stagetest::cGameCopy copy;
    cAudioDevice device = cAudioDevice::CreateOffline(22050);

    void SetUp() override;
    void TearDown() override;
};

// A level set "<name>.niv" in the current game folder, one record per level.
void WriteSet(const std::string& name, const std::vector<std::vector<std::string>>& levels);

// Advances the manual clock by ms, then draws one frame of the game.
void Frame(cGame& game, int ms);

// Frames of frameMs until no move is under way (at most maxFrames).
void FramesUntilRest(cGame& game, int frameMs, int maxFrames = 1000);

// Frames of 16 ms until done() holds, giving the solver's thread real time
// between them; false after 10 s.
bool FramesUntil(cGame& game, const std::function<bool()>& done);

// The arrow key of a slide.
int ArrowKey(const cSolverMove& move);

// One slide of the piece by its keys, switching to it first, played to rest
// with frames of frameMs.
void Play(cGame& game, const cSolverMove& move, int frameMs = 16);

// The model-view matrix of the game's camera, as Draw sets it; the projection
// matrix left selected.
void LookThrough(const cGame& game);

// The board scene of the game, drawn under the current matrices.
void DrawSceneOf(cGame& game);

// One polygon as GL's feedback mode reports it, each vertex turned back into the
// world coordinates of the drawing (the inverse of the matrices in force).
struct cPolygon {
    struct cVertex {
        double x, y, z;  // world
        double s, t;     // texture coordinates
        double wx, wy;   // window pixels
        double r, g, b;  // colour
    };
    std::vector<cVertex> vertices;
    // Cross product of the first edges: the front side's direction, from the
    // order of the vertices.
    void Normal(double& nx, double& ny, double& nz) const;
};

// Runs draw in feedback mode with face culling off under the current matrices
// and viewport, and returns every polygon it sent.
std::vector<cPolygon> CapturePolygons(const std::function<void()>& draw);

}  // namespace gametest
