#pragma once
// The board scene of the play screen: the backdrop, the floor, the walls, the
// glows, the ball, the cube, the flames and the smoke, and the hint's arrow.
//
// The scene's pictures, display lists and effects are one value, cBoardScene,
// which the play screen holds; these functions build it and draw a position in
// play with it. The play screen calls SetUpScene once, BuildLevelScene after
// each newly loaded level (not on a restart) and DrawScene every frame.

#include "play/Board.h"
#include "play/History.h"
#include "play/Solver.h"
#include "services/FrameCache.h"
#include "services/RenderTexture.h"
#include "services/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cEmitter;
struct cParticle;
struct GLUquadric;

// Frees a GLU quadric.
struct cQuadricDeleter {
    void operator()(GLUquadric* quadric) const;
};

// Everything the scene draws with. Pictures are empty (kNoTexture) where one
// could not be (or was not yet) loaded, lists empty (0) where none was compiled
// yet. The screen's own go with the value, the level's with each level
// (DeleteLevel).
struct cBoardScene {
    cTexture floorTexture, wallTexture, ballTexture, cubeTexture;
    cTexture roomTextures[4];  // left, right, down, front
    cTexture shadeTexture, glowTexture, envTexture, brickTexture;
    cDisplayLists floorList, roomList, ballList, cubeList, glowList, wallList;
    cDisplayLists wallDepthList;  // the walls' hiding faces, untextured, in one batch
    // The backdrop, the floor and the walls, copied while the camera holds
    // still; the walls' depth drawn again after the copy.
    cFrameCache sceneCache;
    // The flame, drawn once a frame and shown at every burning cell, on a board
    // of at least flamePictureFrom flames. Drawing into the picture costs a
    // software renderer a fixed share of the frame (the switch of buffers), which
    // only many flames repay: with 6 flames, all of a machine's cores, the
    // picture made the frame a third dearer; with 52 on two cores, a quarter
    // cheaper. Fewer flames are drawn tongue by tongue at each cell.
    cRenderTexture flamePicture;
    std::size_t flamePictureFrom = 16;
    std::unique_ptr<GLUquadric, cQuadricDeleter> quadric;  // for the ball
    // The two effects, not owned (the screen's particle manager holds them);
    // null when the particle file lacks the section.
    cEmitter* flameEmitter = nullptr;
    cEmitter* smokeEmitter = nullptr;

    // Frees the level's pictures and lists (floor, walls, ball, cube).
    void DeleteLevel();
};

// The resources of the whole screen: the shade, glow, reflection and brick
// pictures, the backdrop (BuildRoom), glowList, the ball's quadric and the
// sphere-map mode of its reflection.
void SetUpScene(cBoardScene& scene);

// The four backdrop pictures (roomTextures) and roomList.
void BuildRoom(cBoardScene& scene);

// The pictures and lists of the level loaded on `board`, both emitters started
// again, and a new random orientation of the ball (ballMatrix, 16 values).
void BuildLevelScene(cBoardScene& scene, const cBoard& board, float ballMatrix[16]);

// The walls' lists again for a board whose walls changed (the workshop's
// edits), with the level's pictures as they are; the copied layer that holds
// them is drawn again at the next frame.
void RebuildWalls(cBoardScene& scene, const cBoard& board);

// One frame of the scene showing `position` with the ball turned by
// ballMatrix, the camera already applied to the model-view matrix; advances
// each effect once, at the first cell that shows it. freeList is the particle
// manager's that holds the emitters.
void DrawScene(cBoardScene& scene, const cPlayPosition& position, const float ballMatrix[16], cParticle*& freeList);

// The hint's arrow over the board, beside `piece`, pointing the way of `hint`
// and bobbing with `timeMs`.
void DrawHintArrow(const cSolverMove& hint, const cPiecePos& piece, int32_t timeMs);
