#pragma once
// Driving the real play screen in tests: a copy of the game folder, set files
// written from rows of cell codes, frames stepped with the manual clock, and the
// polygons a piece of drawing sends down, read back through GL's feedback mode.

#include "play/Game.h"
#include "tests/support/StageHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The fixture of the scene tests: a copy of the game folder, a 256 x 256 frame
// with the game's GL state, the manual clock at 20 s.
class SceneTest : public GlTest {
protected:
    stagetest::cGameCopy copy;

    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(256, 256);
        stagetest::SetTime(20000);
    }
};

// A level set "<name>.niv" in the current game folder, one record per level.
void WriteSet(const std::string& name, const std::vector<std::vector<std::string>>& levels);

// Advances the manual clock by ms, then draws one frame of the game.
void Frame(cGame& game, int ms);

// Frames of frameMs until no move is under way (at most maxFrames).
void FramesUntilRest(cGame& game, int frameMs, int maxFrames = 1000);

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
