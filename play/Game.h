#pragma once
// The play screen: a level set played level after level.
//
// The screen draws a play session (PlaySession.h) and turns keys into its
// calls: the arrows slide the active piece, Enter or space switches between
// the pieces, F2 restarts the level, Backspace or Ctrl+Z undoes, Ctrl+Y redoes,
// H shows a hint, '1' to '7' pick one of seven camera behaviours (traced as
// "camera N"). As soon as a
// piece comes to rest with no flame left, the next record of the set file
// begins, with applause and a new random look. The screen ends on Escape, or
// when the solved level was the set's last one (Completed); its destructor then
// records the progress ("Max" and "Nb" of the set in the progress file).
//
// The workshop tries its levels out on this screen too (test play): one level
// from its record, recording nothing, and Escape or the level solved (after a
// moment to see it so) goes back to the workshop.
//
// Given a level record without the workshop, the screen plays that one level
// as the level of the day. Its records go to the progress file as
// "Best<date>" in the section the set name gives; once it is solved the screen
// shows how many moves it took and the record for kResultTime ms (or until a
// key), then goes back to the choice.
//
// The mouse: a click on a piece makes it the active one; a click on a cell in
// the active piece's row or column slides it that way, and so does a drag (from
// the piece or from anywhere) in a direction; the right button undoes, the
// middle one leaves as Escape does; the wheel turns through the cameras like
// the shoulder buttons. What a click is on
// is found from the camera of the last frame drawn (BoardPick.h).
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
#include <memory>
#include <string>

class cGame : public cStage {
public:
    static constexpr int kSetNameSize = 33;  // at most 32 characters and the terminator

    // How long a level solved in test play stays on the screen before the
    // workshop comes back.
    static constexpr int32_t kSolvedShowTime = 1500;
    static constexpr int32_t kResultTime = 3000;  // ms the result of the level of the day shows

    // setName is copied at once: the caller's buffer dies right after. With a
    // record (192 cell codes) the screen plays it, as level `level` (the date
    // of the level of the day) of setName.
    cGame(const char* setName, int32_t level, cAudioDevice device, float soundVolume,
          const std::string& record = std::string());
    // Test play of one level of the workshop: its cells, the number the overlay
    // shows, and the workshop's state, handed back on the way out.
    cGame(const std::string& record, int32_t level, std::shared_ptr<cKeptState> kept, cAudioDevice device,
          float soundVolume);
    ~cGame() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    const char* Name() const override { return "game"; }
    // The congratulations after the set's last level, else back to the choice
    // (always after the level of the day); from test play, back to the
    // workshop.
    cSuccessor Successor() const override;
    bool MovesPieces() const override { return true; }
    // The shoulder buttons turn through the cameras: LB back, RB forward, from
    // 7 round to 1 and back. Every other button stands for its key.
    bool OnPadButton(ePadButton button) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    void OnMouseDrag(const cPointer& at) override;
    void OnMouseRelease(eMouseButton button, const cPointer& at) override;

    // Loads the current level (keepLevel) or the next one and builds its scene.
    // When the next level cannot be loaded the set is completed and the screen
    // ends; when the screen's first level cannot be loaded it ends as if left.
    void StartLevel(bool keepLevel);

    // The set was finished: no further level could be loaded (Successor then
    // names the congratulations).
    bool Completed() const { return completed; }
    // Whether this is the workshop's test play.
    bool Testing() const { return kept != nullptr; }

    // The screen plays one level from its record (test play, or the level of
    // the day).
    bool PlaysRecord() const { return !record.empty(); }
    // The level of the day was solved: its result shows until the screen ends.
    bool ShowsResult() const { return solvedAt != 0 && PlaysRecord() && !Testing(); }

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
    void SetUp(float soundVolume);
    void DrawTestSolved(float width, float height);
    void ChooseCamera(int mode);
    void CameraStep(int step);
    void SlideToward(double windowDx, double windowDy, const cPointer& at);
    void DrawOverlay();
    void DrawTextBacking(float height, float unit, const char* levelText, const char* moves, const char* par);
    void DrawAssistOverlay(float width, float height, float unit, const char* moves, const char* par);
    // The pieces' middles in clip coordinates under this frame's camera, and
    // the markers at the window's edge for those it leaves off the window.
    void KeepPieceClips();
    void DrawEdgeMarkers(float width, float height, float unit);
    void MakeResult();
    void DrawResult(float width, float height, float unit);
    bool EndResult();

    cPlaySession session;
    cBoardScene scene;
    int32_t level;  // level being played, 0-based
    char setName[kSetNameSize];
    int cameraMode = 1;  // 1 to 7
    float eye[3], centre[3];
    double ballClip[4] = {}, cubeClip[4] = {};
    int32_t lastFrameTime = 0;  // elapsed ms of the previous frame
    cSound ballSound, cubeSound, flameSound, changeSound, applauseSound, undoSound;
    bool completed = false;    // the set was finished: no further level could be loaded
    bool levelLoaded = false;  // a level of this screen was loaded: there is progress to record
    bool dragging = false;     // the left button is down and has moved nothing yet
    cPointer dragStart;        // ... where it went down
    // One level from its record (test play, or the level of the day without
    // the workshop's state); when it was solved (0 before), in how many moves.
    std::string record;
    std::shared_ptr<cKeptState> kept;
    int32_t solvedAt = 0;
    int solvedMoves = 0;
    std::string resultMoves, resultFigures;  // what the result of the level of the day says
    bool resultAtPar = false;                // the record kept equals the par
};
