#include "play/Game.h"

#include "platform/Language.h"
#include "play/Camera.h"
#include "play/EdgeMarker.h"
#include "play/Progress.h"
#include "play/Records.h"

#include "platform/Clock.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The overlay's unit: the level text's height and the icon's size, in pixels.
constexpr float kOverlayScale = 0.075f;
// The moves and the par, against the unit.
constexpr float kSmallText = 0.6f;

// The way out of a dead end.
const char* DeadEndText()
{
    // TRANSLATORS: Retour arrière is the Backspace key.
    return Tr("Impasse : Retour arrière pour annuler, F2 pour recommencer");
}

}  // namespace

cGame::cGame(const char* newSetName, int32_t newLevel, cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
    , level(newLevel)
    , setName{}
    , eye{}
    , centre{}
{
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
    scene.flameEmitter = particles->Find("Torvane");
    scene.smokeEmitter = particles->Find("Smoke");

    SetUpScene(scene);

    PlaceCameraAtStart(eye, centre);
    cameraMode = 1;

    StartLevel(true);
}

cGame::~cGame()
{
    // A screen whose first level could not be loaded played nothing, so it
    // leaves the progress as it was: recording the level before the one asked
    // for could raise "Max" above every level the player has reached.
    if (levelLoaded)
        RecordProgress(setName, level);
}

bool cGame::IsPlaying(eSound sound) const
{
    switch (sound) {
    case eSound::ball:
        return ballSound.IsPlaying();
    case eSound::cube:
        return cubeSound.IsPlaying();
    case eSound::flame:
        return flameSound.IsPlaying();
    case eSound::change:
        return changeSound.IsPlaying();
    case eSound::applause:
        return applauseSound.IsPlaying();
    case eSound::undo:
        return undoSound.IsPlaying();
    }
    return false;
}

void cGame::StartLevel(bool keepLevel)
{
    if (!keepLevel)
        ++level;
    if (!session.Start(setName, level)) {
        --level;
        // Only a set whose levels were played through is completed. When the
        // screen's very first level cannot be read (the file vanished or shrank
        // after the choice) the screen ends as if the player had left it.
        if (!keepLevel)
            completed = true;
        OnKey(keys::kEscape, 0, 0);
        return;
    }
    // The session has recorded the progress as the level began.
    levelLoaded = true;
    if (!keepLevel) {
        scene.DeleteLevel();
        Replay(applauseSound, false);
    }
    float ballMatrix[16];
    BuildLevelScene(scene, session.Board(), ballMatrix);
    session.SetBallOrientation(ballMatrix);
    lastFrameTime = ElapsedMilliseconds();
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
    const cPlayStep step = session.Step(elapsedMs);
    if (step.move.playBallStart)
        Replay(ballSound, true);
    if (step.move.playCubeStart)
        Replay(cubeSound, true);
    if (step.move.playFlame)
        Replay(flameSound, false);
    // A level solved without help keeps its fewest moves.
    if (step.solved && !session.HintUsed())
        RecordBest(setName, level, session.MoveCount());
    session.Poll();

    // The camera moves a fraction t of the way to its goal; a frame of a second
    // or more gets there at once. A clock that went back does not move it.
    const float t = std::clamp(static_cast<float>(elapsedMs) / 1000.0f, 0.0f, 1.0f);
    FollowCamera(cameraMode, session.ActivePos(), t, eye, centre);
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0.0, 1.0, 0.0);
    KeepPieceClips();

    DrawScene(scene, session.Position(), session.BallOrientation(), particles->freeList);
    if (session.HintShown() && !session.Moving()) {
        const cSolverMove& hint = session.Hint();
        DrawHintArrow(hint, hint.ball ? session.BallPos() : session.CubePos(), lastFrameTime);
    }
    DrawOverlay();

    // A screen that has already ended (its first level could not be loaded)
    // starts nothing more.
    if (!finished && !session.Moving() && session.IsSolved())
        StartLevel(false);
}

void cGame::KeepPieceClips()
{
    double projection[16], modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    // Each piece's middle: the ball's centre, the cube's at half its height.
    const cPiecePos& ball = session.BallPos();
    const cPiecePos& cube = session.CubePos();
    ClipCoordinates(projection, modelView, ball.x + 0.5, 0.5, ball.y + 0.5, ballClip);
    ClipCoordinates(projection, modelView, cube.x + 0.5, 0.5, cube.y + 0.5, cubeClip);
}

void cGame::DrawEdgeMarkers(float width, float height, float unit)
{
    const cBoard& board = session.Board();
    const float length = unit * 0.7f;
    const float inset = unit * 0.6f;
    for (const bool ball : {true, false}) {
        if (!(ball ? board.hasBall : board.hasCube))
            continue;
        const cEdgeMarker marker = PlaceEdgeMarker(ball ? ballClip : cubeClip, width, height, inset);
        if (!marker.shown)
            continue;
        glPushMatrix();
        glTranslatef(marker.x, marker.y, 0.0f);

        // A gold arrowhead rimmed in dark brown, as the hint's arrow, its tip
        // toward the edge the piece lies beyond.
        glPushMatrix();
        glRotatef(std::atan2(marker.dy, marker.dx) * 57.2957795f, 0.0f, 0.0f, 1.0f);
        glScalef(length, length, 1.0f);
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // A dart: a long tip and a notch at the back, so that its way reads
        // at a glance; the rim is the same dart grown by `rim`.
        const auto head = [](float rim) {
            const float tip[2] = {0.6f + 2.4f * rim, 0.0f};
            const float notch[2] = {-0.15f - rim, 0.0f};
            const float wing = 0.38f + 1.8f * rim;
            glBegin(GL_TRIANGLES);
            glVertex2fv(tip);
            glVertex2f(-0.4f - 1.6f * rim, wing);
            glVertex2fv(notch);
            glVertex2fv(tip);
            glVertex2fv(notch);
            glVertex2f(-0.4f - 1.6f * rim, -wing);
            glEnd();
        };
        glColor4f(0.18f, 0.08f, 0.02f, 1.0f);
        head(0.07f);
        glColor4f(1.0f, 0.88f, 0.25f, 1.0f);
        head(0.0f);
        glPopAttrib();
        glPopMatrix();

        // The piece itself, small, just inside the arrowhead, so that two
        // markers tell which piece each one shows.
        glTranslatef(-marker.dx * unit * 0.85f, -marker.dy * unit * 0.85f, 0.0f);
        const float icon = unit * 0.5f;
        glScalef(icon, icon, icon);
        glRotatef(45.0f, 1.0f, 1.0f, 0.278f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (ball) {
            glCallList(scene.ballList);
        } else {
            glTranslatef(-0.5f, -0.5f, -0.5f);
            glCallList(scene.cubeList);
        }
        glPopMatrix();
    }
}

void cGame::DrawTextBacking(float height, float unit, const char* levelText, const char* moves, const char* par)
{
    // A dark, half-clear corner behind the texts of the top left, fading out
    // at its inner edges: the texts stay easy to read over a light floor, and
    // a piece on the board's top row still shows through under them.
    const auto inkWidth = [](const char* text, float size) {
        const std::size_t length = std::strlen(text);
        return length == 0 ? 0.0f : (static_cast<float>(length - 1) * cFont::kPenAdvance + 1.0f) * size;
    };
    const float small = unit * kSmallText;
    const float textRight =
        unit / 2.0f + std::max({inkWidth(levelText, unit), inkWidth(moves, small), inkWidth(par, small)});
    const float textBottom = height - unit * (par[0] != '\0' ? 2.5f : 1.8f) - small / 2.0f;
    const float feather = unit * 0.5f;
    const float x0 = textRight + unit * 0.1f, x1 = x0 + feather;
    const float y0 = textBottom - unit * 0.1f, y1 = y0 - feather;
    constexpr float kShade = 0.45f;

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The solid part, then the two fading strips and the fading corner.
    const float corners[4][4][3] = {
        {{0.0f, height, kShade}, {0.0f, y0, kShade}, {x0, y0, kShade}, {x0, height, kShade}},
        {{x0, height, kShade}, {x0, y0, kShade}, {x1, y0, 0.0f}, {x1, height, 0.0f}},
        {{0.0f, y0, kShade}, {0.0f, y1, 0.0f}, {x0, y1, 0.0f}, {x0, y0, kShade}},
        {{x0, y0, kShade}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}},
    };
    glBegin(GL_QUADS);
    for (const auto& quad : corners)
        for (const auto& v : quad) {
            glColor4f(0.0f, 0.0f, 0.0f, v[2]);
            glVertex2f(v[0], v[1]);
        }
    glEnd();
    glPopAttrib();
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
    std::snprintf(text, sizeof text, Tr("Niveau %d"), static_cast<int>(level));
    char moves[32];
    // TRANSLATORS: the moves played so far on the level.
    std::snprintf(moves, sizeof moves, Tr("Coups %d"), session.MoveCount());
    char par[32] = "";
    if (session.Par() >= 0)
        std::snprintf(par, sizeof par, Tr("Par %d"), session.Par());
    DrawTextBacking(height, s, text, moves, par);

    glPushMatrix();
    glTranslatef(s / 2.0f, height - s, 0.0f);
    glScalef(s, s, s);
    font->Print(text, 1, false);
    glPopMatrix();
    DrawAssistOverlay(width, height, s, moves, par);
    DrawEdgeMarkers(width, height, s);

    // The piece the arrows move, turning on itself (the ball with its own look).
    const cBoard& board = session.Board();
    glPushMatrix();
    glTranslatef(width - s, height - s, 0.0f);
    glScalef(s, s, s);
    glRotatef(45.0f, 1.0f, 1.0f, 0.278f);
    if (!board.ActivePiecePresent()) {
        // A level with neither piece: nothing for the arrows to move.
    } else if (board.ballActive) {
        glCallList(scene.ballList);
    } else {
        glTranslatef(-0.5f, -0.5f, -0.5f);
        glCallList(scene.cubeList);
    }
    glPopMatrix();

    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void cGame::DrawAssistOverlay(float width, float height, float unit, const char* moves, const char* par)
{
    // Under "Niveau N", smaller: the moves so far and, once known, the par.
    const float small = unit * kSmallText;
    glPushMatrix();
    glTranslatef(unit / 2.0f, height - unit * 1.8f, 0.0f);
    glScalef(small, small, small);
    font->Print(moves, 1, false);
    glPopMatrix();
    if (par[0] != '\0') {
        glPushMatrix();
        glTranslatef(unit / 2.0f, height - unit * 2.5f, 0.0f);
        glScalef(small, small, small);
        font->Print(par, 1, false);
        glPopMatrix();
    }
    if (session.Verdict() == cPlaySession::eVerdict::deadEnd) {
        // Along the bottom, as wide as the window allows.
        const char* deadEnd = DeadEndText();
        const float length = static_cast<float>(std::strlen(deadEnd)) * cFont::kPenAdvance;
        const float size = std::min(unit * 0.5f, width * 0.94f / length);
        glPushMatrix();
        glTranslatef(width / 2.0f, size * 1.5f, 0.0f);
        glScalef(size, size, size);
        font->Print(deadEnd, 1, true);
        glPopMatrix();
    }
}

void cGame::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    if (key >= '1' && key <= '7') {
        cameraMode = key - '0';
        ApplyCameraPreset(cameraMode, eye, centre);
        return;
    }
    if (key == keys::kEnter || key == keys::kSpace) {
        // A level without one of the pieces keeps the other selected.
        if (session.SwitchPiece())
            Replay(changeSound, true);
        return;
    }
    if (key == keys::kEscape)
        finished = true;
    // Backspace or Ctrl+Z undoes, Ctrl+Y redoes, H shows a hint.
    if ((key == keys::kBackspace || key == keys::kCtrlZ) && session.Undo())
        Replay(undoSound, true);
    if (key == keys::kCtrlY && session.Redo())
        Replay(undoSound, true);
    if (key == 'h' || key == 'H')
        session.AskHint();
}

void cGame::OnSpecialKey(int key, int /*x*/, int /*y*/)
{
    switch (key) {
    case keys::kF2:
        // Refused during a slide, like every other change of the position.
        session.Restart();
        return;
    case keys::kLeft:
        session.Move(-1, 0);
        return;
    case keys::kUp:
        session.Move(0, -1);
        return;
    case keys::kRight:
        session.Move(1, 0);
        return;
    case keys::kDown:
        session.Move(0, 1);
        return;
    default:
        return;
    }
}
