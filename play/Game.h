#pragma once
// The play screen: a level set played level after level.
//
// The screen draws a play session (PlaySession.h) and turns keys into its
// calls: the arrows slide the active piece, Enter or space switches between
// the pieces, F2 restarts the level, Backspace or Ctrl+Z undoes, Ctrl+Y redoes,
// H shows a hint, '1' to '7' pick one of seven camera behaviours. As soon as a
// piece comes to rest with no flame left, the next record of the set file
// begins, with applause and a new random look. The screen ends on Escape, or
// when the solved level was the set's last one (Completed); its destructor then
// records the progress ("Max" and "Nb" of the set in the progress file).
//
// Given a level record, the screen plays that one level instead: the level of
// the day. Its records go to the progress file as "Best<date>" in the section
// the set name gives; once it is solved the screen shows how many moves it
// took and the record for kResultTime ms (or until a key), then ends.
//
// The board scene (backdrop, floor, walls, glows, ball, cube, flames and smoke)
// is built and drawn by BoardScene.h's functions from the screen's scene value;
// the overlay (level, moves, par, the dead-end warning, the active piece) is
// the screen's own.

#include "play/BoardScene.h"
#include "play/PlaySession.h"
#include "services/Audio.h"
#include "stage/Stage.h"

#include <cstdint>
#include <string>

class cGame : public cStage {
public:
    static constexpr int kSetNameSize = 33;  // at most 32 characters and the terminator

    static constexpr int32_t kResultTime = 3000;  // ms the result of the level of the day shows

    // setName is copied at once: the caller's buffer dies right after. With a
    // record (192 cell codes) the screen plays it, as level `level` (the date
    // of the level of the day) of setName.
    cGame(const char* setName, int32_t level, cAudioDevice device, float soundVolume,
          const std::string& record = std::string());
    ~cGame() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "game"; }
    // The congratulations after the set's last level, else back to the choice
    // (always after the level of the day).
    cSuccessor Successor() const override
    {
        return completed ? eSuccessor::congratulations : eSuccessor::choiceAfterGame;
    }
    bool MovesPieces() const override { return true; }

    // Loads the current level (keepLevel) or the next one and builds its scene.
    // When the next level cannot be loaded the set is completed and the screen
    // ends; when the screen's first level cannot be loaded it ends as if left.
    void StartLevel(bool keepLevel);

    // The set was finished: no further level could be loaded (Successor then
    // names the congratulations).
    bool Completed() const { return completed; }

    // The screen plays one level from its record (the level of the day).
    bool PlaysRecord() const { return !record.empty(); }
    // The level of the day was solved: its result shows until the screen ends.
    bool ShowsResult() const { return solvedAt >= 0; }

    // What the screen shows, for the tests and the benchmarks.
    int32_t Level() const { return level; }
    const cPlaySession& Session() const { return session; }
    cBoardScene& Scene() { return scene; }
    int CameraMode() const { return cameraMode; }
    const float* Eye() const { return eye; }
    const float* Centre() const { return centre; }
    // The elapsed-time reading of the last frame drawn, in milliseconds.
    int32_t LastFrameTime() const { return lastFrameTime; }

    // The screen's sounds, each playing or not.
    enum class eSound { ball, cube, flame, change, applause, undo };
    bool IsPlaying(eSound sound) const;

private:
    void DrawOverlay();
    void DrawAssistOverlay(float width, float height, float unit);
    void MakeResult();
    void DrawResult(float width, float height, float unit);
    bool EndResult();

    cPlaySession session;
    cBoardScene scene;
    int32_t level;  // level being played, 0-based
    char setName[kSetNameSize];
    int cameraMode = 1;  // 1 to 7
    float eye[3], centre[3];
    int32_t lastFrameTime = 0;  // elapsed ms of the previous frame
    cSound ballSound, cubeSound, flameSound, changeSound, applauseSound, undoSound;
    bool completed = false;                  // the set was finished: no further level could be loaded
    bool levelLoaded = false;                // a level of this screen was loaded: there is progress to record
    std::string record;                      // the one level played, or empty for a set
    int32_t solvedAt = -1;                   // when that level was solved (its result shows), -1 before
    int solvedMoves = 0;                     // ... and in how many moves
    std::string resultMoves, resultFigures;  // what its result says
    bool resultAtPar = false;                // the record kept equals the par
};
