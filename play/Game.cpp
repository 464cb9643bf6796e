#include "play/Game.h"

#include "play/BoardScene.h"
#include "play/Camera.h"

#include "platform/Trace.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "play/Progress.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The keys of undo and redo: the toolkit gives Ctrl+letter as control codes.
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;

// The overlay's unit: the level text's height and the icon's size, in pixels.
constexpr float kOverlayScale = 0.075f;

}  // namespace

cGame::cGame(const char* newSetName, int32_t newLevel, cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
    , level(newLevel)
    , setName{}
    , cameraMode(1)
    , quadric(nullptr)
    , eye{}
    , centre{}
    , lastFrameTime(0)
    , flameEmitter(nullptr)
    , smokeEmitter(nullptr)
    , completed(false)
    , levelLoaded(false)
{
    // Until a level is loaded the ball has no look of its own.
    SetIdentity(ballMatrix);

    OpenSound(device, "./F/W/ball.wav", soundVolume, ballSound);
    OpenSound(device, "./F/W/cube.wav", soundVolume, cubeSound);
    OpenSound(device, "./F/W/Torvane.wav", soundVolume, flameSound);
    OpenSound(device, "./F/W/change.wav", soundVolume, changeSound);
    OpenSound(device, "./F/W/applaus.wav", soundVolume, applauseSound);
    OpenSound(device, "./F/W/undo.wav", soundVolume, undoSound);
    font->Load("F/T/Font.jpg", true);

    if (newSetName != nullptr)
        std::strncpy(setName, newSetName, kSetNameSize - 1);
    setName[kSetNameSize - 1] = '\0';

    particles->Load("F/I/Game.ini", "");
    flameEmitter = particles->Find("Torvane");
    smokeEmitter = particles->Find("Smoke");

    SetUpScene(*this);

    PlaceCameraAtStart(eye, centre);
    cameraMode = 1;
    completed = false;
    move.startSoundPending = false;

    StartLevel(true);
}

cGame::~cGame()
{
    if (quadric != nullptr)
        gluDeleteQuadric(quadric);
    quadric = nullptr;

    // A screen whose first level could not be loaded played nothing, so it
    // leaves the progress as it was: recording the level before the one asked
    // for could raise "Max" above every level the player has reached.
    if (levelLoaded)
        RecordProgress(setName, level);

    // The solver's thread ends before the sounds and the board go.
    solver.reset();
    undoSound.Release();
    applauseSound.Release();
    changeSound.Release();
    flameSound.Release();
    cubeSound.Release();
    ballSound.Release();
    board.Clear();
}

void cGame::DeleteLevelScene()
{
    floorTexture.Reset();
    wallTexture.Reset();
    ballTexture.Reset();
    cubeTexture.Reset();
    wallList.Reset();
    floorList.Reset();
    ballList.Reset();
    cubeList.Reset();
}

void cGame::StartLevel(bool keepLevel)
{
    const std::string fileName = std::string(setName) + ".niv";
    move.moving = false;
    if (!keepLevel)
        ++level;
    if (!board.Load(fileName.c_str(), level, ballPos, cubePos)) {
        --level;
        // Only a set whose levels were played through is completed. When the
        // screen's very first level cannot be read (the file vanished or shrank
        // after the choice) the screen ends as if the player had left it.
        if (!keepLevel)
            completed = true;
        OnKey(keys::kEscape, 0, 0);
        return;
    }
    levelLoaded = true;
    loadedBoard = board;
    // Recorded as each level begins, not only when the screen ends, so that a
    // crash in the middle of a set keeps the levels solved so far.
    RecordProgress(setName, level);
    if (!keepLevel) {
        DeleteLevelScene();
        Replay(applauseSound, false);
    }
    BuildLevelScene(*this);
    // The game holds set names in Latin-1; the trace is read as UTF-8 text.
    Trace("level %s %d", Latin1ToUtf8(setName).c_str(), level);
    AssistLevelStarted();
}

void cGame::FollowCamera(float t)
{
    ::FollowCamera(cameraMode, board.ballActive ? ballPos : cubePos, t, eye, centre);
}

void cGame::Draw()
{
    // The backdrop, drawn first without depth test, covers the whole picture.
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const int32_t now = ElapsedMilliseconds();
    const int32_t elapsedMs = now - lastFrameTime;
    lastFrameTime = now;
    const cMoveFrame frame = StepMove(board, move, ballPos, cubePos, elapsedMs, ballMatrix);
    if (frame.playBallStart)
        Replay(ballSound, true);
    if (frame.playCubeStart)
        Replay(cubeSound, true);
    if (frame.playFlame)
        Replay(flameSound, false);
    if (frame.slide & kSlideAtRest)
        AssistMoveRested();
    PollSolver();

    // The camera moves a fraction t of the way to its goal; a frame of a second
    // or more gets there at once. A clock that went back does not move it.
    const float t = std::clamp(static_cast<float>(elapsedMs) / 1000.0f, 0.0f, 1.0f);
    FollowCamera(t);
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0.0, 1.0, 0.0);

    DrawScene(*this);
    DrawHintArrow();
    DrawOverlay();

    // A screen that has already ended (its first level could not be loaded)
    // starts nothing more.
    if (!finished && !move.moving && board.IsSolved())
        StartLevel(false);
}

void cGame::DrawOverlay()
{
    // The viewport covers the window (the reshape sets it so).
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float width = static_cast<float>(viewport[2]);
    const float height = static_cast<float>(viewport[3]);
    const float s = kOverlayScale * std::min(width, height);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -(s + 1.0), s + 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    char text[24];
    std::snprintf(text, sizeof text, "Niveau %d", static_cast<int>(level));
    glPushMatrix();
    glTranslatef(s / 2.0f, height - s, 0.0f);
    glScalef(s, s, s);
    font->Print(text, 1, false);
    glPopMatrix();
    DrawAssistOverlay(width, height, s);

    // The piece the arrows move, turning on itself (the ball with its own look).
    glPushMatrix();
    glTranslatef(width - s, height - s, 0.0f);
    glScalef(s, s, s);
    glRotatef(45.0f, 1.0f, 1.0f, 0.278f);
    if (!board.ActivePiecePresent()) {
        // A level with neither piece: nothing for the arrows to move.
    } else if (board.ballActive) {
        glCallList(ballList);
    } else {
        glTranslatef(-0.5f, -0.5f, -0.5f);
        glCallList(cubeList);
    }
    glPopMatrix();

    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void cGame::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    if (key >= '1' && key <= '7') {
        cameraMode = static_cast<std::uint8_t>(key - '0');
        ApplyCameraPreset(cameraMode, eye, centre);
        return;
    }
    if (key == keys::kEnter || key == keys::kSpace) {
        // A level without one of the pieces keeps the other selected.
        if (!move.moving && board.SwitchActivePiece())
            Replay(changeSound, true);
        return;
    }
    if (key == keys::kEscape)
        finished = true;
    // Backspace or Ctrl+Z undoes, Ctrl+Y redoes, H shows a hint.
    if (key == kBackspace || key == kCtrlZ)
        UndoMove();
    if (key == kCtrlY)
        RedoMove();
    if (key == 'h' || key == 'H')
        AskHint();
}

void cGame::OnSpecialKey(int key, int /*x*/, int /*y*/)
{
    if (move.moving)
        return;
    move.moveDx = 0;
    move.moveDy = 0;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    switch (key) {
    case keys::kF2: {
        // The level is read into a scratch board first: a read that fails (the
        // set file vanished meanwhile) leaves the level as it was, instead of a
        // board without flames that would count as solved. The scratch board
        // starts from the level as it was loaded: a last record cut short keeps
        // the cells that its first load kept from the level before, pieces
        // included, so the restart gives the very same level.
        const std::string fileName = std::string(setName) + ".niv";
        cBoard fresh = loadedBoard;
        cPiecePos freshBall = ballPos;
        cPiecePos freshCube = cubePos;
        if (fresh.Load(fileName.c_str(), level, freshBall, freshCube)) {
            const cPlayPosition before = CurrentPosition();
            board = fresh;
            ballPos = freshBall;
            cubePos = freshCube;
            AssistRestart(before);
        }
        return;
    }
    case keys::kLeft:
        dx = -1;
        break;
    case keys::kUp:
        dy = -1;
        break;
    case keys::kRight:
        dx = 1;
        break;
    case keys::kDown:
        dy = 1;
        break;
    default:
        return;
    }
    // The history keeps the position from before the piece leaves its cell.
    const cPlayPosition before = CurrentPosition();
    if (StartMove(board, move, dx, dy, ballPos, cubePos)) {
        AssistMoveStarted(before);
    }
}
