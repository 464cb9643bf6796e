#pragma once
// The play screen: a level set played level after level.
//
// The screen loads the chosen level, lets the player slide the ball and the cube
// with the arrow keys (Enter or space switches between them), restart the level
// with F2 and pick one of seven camera behaviours with '1' to '7'. As soon as a
// piece comes to rest with no flame left, the next record of the set file begins,
// with applause and a new random look. The screen ends on Escape, or when the
// solved level was the set's last one (`completed`); its destructor then records
// the progress ("Max" and "Nb" of the set in the progress file).
//
// The board scene (backdrop, floor, walls, glows, ball, cube, flames and smoke)
// is built and drawn by BoardScene.h's functions from the members below; the
// sliding rules are play_rules' StartMove and StepMove.

#include "play/Board.h"
#include "services/FrameCache.h"
#include "play/History.h"
#include "play/Slide.h"
#include "play/SolverWorker.h"
#include "stage/Stage.h"
#include "services/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct GLUquadric;

class cGame : public cStage {
public:
    static constexpr int kSetNameSize = 33;  // at most 32 characters and the terminator

    // setName is copied at once: the caller's buffer dies right after.
    cGame(const char* setName, int32_t level, cAudioDevice device, float soundVolume);
    ~cGame() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "game"; }
    // The congratulations after the set's last level, else back to the choice.
    cSuccessor Successor() const override
    {
        return completed ? eSuccessor::congratulations : eSuccessor::choiceAfterGame;
    }
    bool MovesPieces() const override { return true; }

    // Loads the current level (keepLevel) or the next one and builds its scene.
    // When the next level cannot be loaded the set is completed and the screen
    // ends; when the screen's first level cannot be loaded it ends as if left.
    void StartLevel(bool keepLevel);

    // Scene pictures, empty (kNoTexture) where a picture could not be (or was not
    // yet) loaded, and display lists, empty (0) where none was compiled yet. The
    // screen's own go with it, the level's with each level (DeleteLevelScene).
    cTexture floorTexture, wallTexture, ballTexture, cubeTexture;
    cTexture roomTextures[4];  // left, right, down, front
    cTexture shadeTexture, glowTexture, envTexture, brickTexture;
    cDisplayLists floorList, roomList, ballList, cubeList, glowList, wallList;
    // The backdrop and the floor, copied while the camera holds still.
    cFrameCache sceneCache;

    int32_t level;  // level being played, 0-based
    char setName[kSetNameSize];
    cMoveState move;  // moving, moveDx, moveDy, moveSpeed, startSoundPending
    cBoard board;
    cBoard loadedBoard;       // the level as StartLevel read it; F2 reads the record over it again
    std::uint8_t cameraMode;  // 1 to 7
    GLUquadric* quadric;
    cPiecePos ballPos, cubePos;
    float eye[3], centre[3];
    float ballMatrix[16];
    int32_t lastFrameTime;   // elapsed ms of the previous frame
    cEmitter* flameEmitter;  // not owned; null when Game.ini lacks the section
    cEmitter* smokeEmitter;
    cSound ballSound, cubeSound, flameSound, changeSound, applauseSound;
    bool completed;    // the set was finished: no further level could be loaded
    bool levelLoaded;  // a level of this screen was loaded: there is progress to record

    // Undo and redo, the move count, par, hints and the dead-end warning
    // (GameAssist.cpp). The solver works on a thread of its own; what it finds
    // is taken once a frame, so no frame waits for it.
    enum class eVerdict { unknown, solvable, deadEnd };
    int moveCount = 0;        // moves of this stay on the level, undos taken off
    int par = -1;             // the level's shortest solution, -1 until known
    bool hintUsed = false;    // a hint was shown on this level: no record
    bool hintWanted = false;  // H was pressed before the position's answer came
    bool hintShown = false;   // the arrow shows `hint` until the next move
    cSolverMove hint;
    eVerdict verdict = eVerdict::unknown;
    cPlayHistory history;
    cSound undoSound;

    void AssistLevelStarted();                            // a level was loaded: history, count and par start again
    void AssistMoveStarted(const cPlayPosition& before);  // a move has just started from `before`
    void AssistMoveRested();                              // the moving piece came to rest in this frame
    void AssistRestart(const cPlayPosition& before);      // F2 replaced the position `before`
    bool UndoMove();                                      // at rest only; false when nothing was undone
    bool RedoMove();
    void AskHint();
    void PollSolver();                                              // once a frame: the worker's answers
    void DrawAssistOverlay(float width, float height, float unit);  // in the overlay's pixels
    void DrawHintArrow();                                           // in the scene, over the piece to move

private:
    cPlayPosition CurrentPosition() const;
    void SetPosition(const cPlayPosition& position);
    void PositionAtRest();  // trace the rest line, ask about the new position
    void ApplyVerdict(const cSolveResult& result);
    std::string PositionKey() const;

    std::unique_ptr<cSolverWorker> solver;
    std::uint32_t parQuestion = 0;                // the question about the level's start
    std::uint32_t positionQuestion = 0;           // the question about the position on the board
    std::map<std::string, cSolveResult> answers;  // this level's positions answered so far
    std::string startKey;                         // the level's start position
    std::vector<cSolverAnswer> taken;

    void DeleteLevelScene();
    void DrawOverlay();
    void FollowCamera(float t);
};
