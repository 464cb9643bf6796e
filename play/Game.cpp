#include "play/Game.h"

#include "platform/Language.h"
#include "play/BoardPick.h"
#include "play/Camera.h"
#include "play/EdgeMarker.h"
#include "play/Progress.h"
#include "play/Records.h"
#include "stage/GlState.h"
#include "platform/Paths.h"

#include "platform/Clock.h"
#include "platform/Trace.h"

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

cGame::cGame(const char* newSetName, int32_t newLevel, cAudioDevice newDevice, float soundVolume,
             const std::string& newRecord)
    : cStage(newDevice, soundVolume)
    , level(newLevel)
    , setName{}
    , eye{}
    , centre{}
    , record(newRecord)
{
    if (newSetName != nullptr)
        std::strncpy(setName, newSetName, kSetNameSize - 1);
    setName[kSetNameSize - 1] = '\0';
    SetUp(soundVolume);
}

cGame::cGame(const std::string& testRecord, int32_t newLevel, std::shared_ptr<cKeptState> newKept,
             cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
    , level(newLevel)
    , setName{}
    , eye{}
    , centre{}
    , record(testRecord)
    , kept(std::move(newKept))
{
    SetUp(soundVolume);
}

void cGame::SetUp(float soundVolume)
{
    OpenSound(device, "./F/W/ball.wav", soundVolume, ballSound);
    OpenSound(device, "./F/W/cube.wav", soundVolume, cubeSound);
    OpenSound(device, "./F/W/Torvane.wav", soundVolume, flameSound);
    OpenSound(device, "./F/W/change.wav", soundVolume, changeSound);
    OpenSound(device, "./F/W/applaus.wav", soundVolume, applauseSound);
    OpenSound(device, "./F/W/undo.wav", soundVolume, undoSound);
    font->Load("F/T/Font.jpg", true);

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

cSuccessor cGame::Successor() const
{
    if (kept) {
        cSuccessor back(eSuccessor::workshopAfterTest);
        back.kept = kept;
        return back;
    }
    return completed ? eSuccessor::congratulations : eSuccessor::choiceAfterGame;
}

void cGame::StartLevel(bool keepLevel)
{
    if (PlaysRecord()) {
        // One level, and no progress in a set to keep: test play, recorded
        // nowhere, or the level of the day, whose line comes first as a set's
        // level's does.
        if (record.size() != static_cast<std::size_t>(kBoardCells)) {
            OnKey(keys::kEscape, 0, 0);
            return;
        }
        if (!Testing())
            Trace("level %s %d", Latin1ToUtf8(setName).c_str(), static_cast<int>(level));
        session.StartRecord(record);
        float ballMatrix[16];
        BuildLevelScene(scene, session.Board(), ballMatrix);
        session.SetBallOrientation(ballMatrix);
        lastFrameTime = ElapsedMilliseconds();
        return;
    }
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
    // A level solved without help keeps its fewest moves (not in test play).
    if (step.solved && !session.HintUsed() && !kept)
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
    // starts nothing more. Test play shows the level solved a moment, then
    // goes back; the level of the day shows its result a while, then the
    // choice comes back.
    if (!finished && !session.Moving() && session.IsSolved()) {
        if (!PlaysRecord()) {
            StartLevel(false);
        } else if (solvedAt == 0) {
            solvedAt = now != 0 ? now : 1;
            Replay(applauseSound, false);
            if (!Testing()) {
                solvedMoves = session.MoveCount();
                MakeResult();
                Trace("result %d best %d", solvedMoves, ReadBest(setName, level));
            }
        } else if (now - solvedAt >= (Testing() ? kSolvedShowTime : kResultTime)) {
            finished = true;
        }
    }
    if (solvedAt != 0 && Testing()) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        DrawTestSolved(static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
    }
}

bool cGame::EndResult()
{
    if (!ShowsResult())
        return false;
    finished = true;
    return true;
}

// "Solved in N moves" across the middle of the window.
void cGame::DrawTestSolved(float width, float height)
{
    char text[64];
    // TRANSLATORS: the workshop's test play, once the level is solved.
    const int moves = session.MoveCount();
    std::snprintf(text, sizeof text,
                  TrPlural("Résolu en %d coup", "Résolu en %d coups", static_cast<unsigned long>(std::max(moves, 0))),
                  moves);
    const float length = static_cast<float>(std::strlen(text)) * cFont::kPenAdvance;
    const float size = std::min(height * 0.08f, width * 0.9f / length);
    BeginWindowPixels(static_cast<int>(width), static_cast<int>(height));
    glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
    glTranslatef(width / 2.0f, height / 2.0f, 0.0f);
    glScalef(size, size, size);
    font->Print(text, 1, true);
    EndWindowPixels();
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
    if (PlaysRecord() && !Testing())
        std::snprintf(text, sizeof text, "%s", Tr("Défi du jour"));
    else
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
    if (ShowsResult())
        DrawResult(width, height, s);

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

// The level of the day solved: what the result says, the moves it took and,
// under them, the record kept for the day and the par, read once.
void cGame::MakeResult()
{
    char text[64];
    // TRANSLATORS: the level of the day was solved in that many moves.
    std::snprintf(text, sizeof text,
                  TrPlural("Résolu en %d coup", "Résolu en %d coups", static_cast<unsigned long>(solvedMoves)),
                  solvedMoves);
    resultMoves = text;
    const int best = ReadBest(setName, level);
    resultFigures.clear();
    if (best >= 0) {
        std::snprintf(text, sizeof text, Tr("Record %d"), best);
        resultFigures = text;
    }
    if (session.Par() >= 0) {
        std::snprintf(text, sizeof text, Tr("Par %d"), session.Par());
        resultFigures += (best < 0 ? "" : best == session.Par() ? " = " : "  ") + std::string(text);
    }
    resultAtPar = best >= 0 && best == session.Par();
}

// The result in the middle of the window on a dark plate, the figures in gold
// when the record is the par.
void cGame::DrawResult(float width, float height, float unit)
{
    const struct {
        const std::string& text;
        float y, size;
        bool gold;
    } lines[] = {
        {resultMoves, height * 0.55f, unit * 1.2f, false},
        {resultFigures, height * 0.55f - unit * 1.6f, unit * 0.8f, resultAtPar},
    };
    float sizes[2];
    float widest = 0.0f;
    for (int k = 0; k < 2; ++k) {
        const float length = static_cast<float>(lines[k].text.size()) * cFont::kPenAdvance;
        sizes[k] = std::min(lines[k].size, length > 0.0f ? width * 0.9f / length : lines[k].size);
        widest = std::max(widest, length * sizes[k]);
    }
    const float margin = unit * 0.6f;
    const float top = lines[0].y + sizes[0] / 2.0f + margin, bottom = lines[1].y - sizes[1] / 2.0f - margin;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.55f);
    glBegin(GL_QUADS);
    glVertex2f((width - widest) / 2.0f - margin, bottom);
    glVertex2f((width + widest) / 2.0f + margin, bottom);
    glVertex2f((width + widest) / 2.0f + margin, top);
    glVertex2f((width - widest) / 2.0f - margin, top);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    for (int k = 0; k < 2; ++k) {
        glPushMatrix();
        glTranslatef(width / 2.0f, lines[k].y, 0.0f);
        glScalef(sizes[k], sizes[k], sizes[k]);
        if (lines[k].gold)
            glColor4f(1.0f, 0.85f, 0.25f, 1.0f);
        else
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        font->Print(lines[k].text.c_str(), 1, true);
        glPopMatrix();
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void cGame::ChooseCamera(int mode)
{
    cameraMode = mode;
    ApplyCameraPreset(cameraMode, eye, centre);
    Trace("camera %d", cameraMode);
}

void cGame::CameraStep(int step)
{
    ChooseCamera((cameraMode - 1 + step + kCameraCount) % kCameraCount + 1);
}

bool cGame::OnPadButton(ePadButton button)
{
    if (button == ePadButton::leftShoulder) {
        CameraStep(-1);
        return true;
    }
    if (button == ePadButton::rightShoulder) {
        CameraStep(1);
        return true;
    }
    return false;
}

void cGame::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    // Any key ends the result of the level of the day.
    if (EndResult())
        return;
    if (key >= '1' && key <= '7') {
        ChooseCamera(key - '0');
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
    if (EndResult())
        return;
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

namespace {

// A drag counts once it has gone this far: a fiftieth of the window's height,
// and never less than a few pixels.
double DragThreshold(const cPointer& at)
{
    return std::max(6.0, at.height / 50.0);
}

}  // namespace

bool cGame::OnMousePress(eMouseButton button, const cPointer& at)
{
    // A click ends the result of the level of the day, as a key does.
    if (button != eMouseButton::wheelUp && button != eMouseButton::wheelDown && EndResult())
        return true;
    switch (button) {
    case eMouseButton::right:
        OnKey(keys::kBackspace, 0, 0);
        return true;
    case eMouseButton::wheelUp:
        CameraStep(-1);
        return true;
    case eMouseButton::wheelDown:
        CameraStep(1);
        return true;
    case eMouseButton::middle:
        OnKey(keys::kEscape, 0, 0);
        return true;
    case eMouseButton::left:
        break;
    }
    dragging = true;
    dragStart = at;
    const cBoard& board = session.Board();
    cBoardHit hit;
    if (!board.ActivePiecePresent() || !BoardCellAt(BoardView(at, eye, centre), at, session.Position(), hit))
        return false;
    // The other piece becomes the active one; a drag from it then moves it.
    if ((hit.ball && !board.ballActive) || (hit.cube && board.ballActive)) {
        if (session.SwitchPiece())
            Replay(changeSound, true);
        return true;
    }
    if (hit.ball || hit.cube)
        return false;  // the active piece: a drag may follow
    const cPiecePos& piece = session.ActivePos();
    const int column = static_cast<int>(std::lround(piece.x));
    const int row = static_cast<int>(std::lround(piece.y));
    if ((hit.row == row) == (hit.column == column))
        return false;  // neither in its row nor in its column (or its own cell)
    dragging = false;
    if (hit.row == row)
        session.Move(hit.column < column ? -1 : 1, 0);
    else
        session.Move(0, hit.row < row ? -1 : 1);
    return true;
}

void cGame::OnMouseDrag(const cPointer& at)
{
    if (!dragging)
        return;
    const double dx = at.x - dragStart.x, dy = at.y - dragStart.y;
    if (std::hypot(dx, dy) < DragThreshold(at))
        return;
    dragging = false;
    SlideToward(dx, dy, at);
}

void cGame::OnMouseRelease(eMouseButton button, const cPointer&)
{
    if (button == eMouseButton::left)
        dragging = false;
}

// The way of the board that the window direction (dx, dy) follows best, from
// the active piece as the camera shows it: each neighbouring cell's middle is
// projected and the one most nearly along the drag wins.
void cGame::SlideToward(double windowDx, double windowDy, const cPointer& at)
{
    const cPickView view = BoardView(at, eye, centre);
    const cPiecePos& piece = session.ActivePos();
    double px = 0.0, py = 0.0;
    if (!CellOnWindow(view, piece.x, piece.y, px, py))
        return;
    const double length = std::hypot(windowDx, windowDy);
    const int ways[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int best = -1;
    double bestAlong = -2.0;
    for (int k = 0; k < 4; ++k) {
        double nx = 0.0, ny = 0.0;
        if (!CellOnWindow(view, piece.x + ways[k][0], piece.y + ways[k][1], nx, ny))
            continue;
        const double wx = nx - px, wy = ny - py;
        const double wayLength = std::hypot(wx, wy);
        if (wayLength <= 0.0)
            continue;
        const double along = (wx * windowDx + wy * windowDy) / (wayLength * length);
        if (along > bestAlong) {
            bestAlong = along;
            best = k;
        }
    }
    if (best >= 0)
        session.Move(ways[best][0], ways[best][1]);
}
