// The play screen on the real cGame with the manual clock and key calls: how a
// set ends and what it records, the keys during a move and the arrow typed
// ahead, the undo keys, the camera, the overlay (its size and its texts read
// back from the glyphs the font draws), records of the fewest moves, and the
// two failures (a first level that cannot be read, a set file gone before a
// restart).

#include "tests/play/BoardTestSupport.h"
#include "tests/play/GameTestSupport.h"

#include "platform/Profile.h"
#include "play/DailyLevel.h"
#include "play/Progress.h"
#include "play/BoardPick.h"
#include "play/Records.h"
#include "services/SharedTexture.h"
#include "tests/support/LevelRows.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace {

using namespace gametest;
using eSound = cGame::eSound;

// Ball at the left, one flame to its right, the cube far away: one slide right
// solves it.
const std::vector<std::string> kOneSlide = {"BVVFVVVVVVVVVVVC"};
// No flame at all: solved as soon as it is loaded.
const std::vector<std::string> kNoFlame = {"BVVVVVVVVVVVVVVC"};
// A long free row for a long move, the flames out of the way.
const std::vector<std::string> kLongRow = {"BVVVVVVVVVVVVVVV", "", "", "", "", "", "", "", "", "", "CVVVVVVVVVVVVVVF",
                                           "FVVVVVVVVVVVVVVV"};
// Three moves solve it (ball right, left, down). Up first leaves the ball where
// it can never stop on row 2 again, so the flame at (2,2) is lost: a dead end.
const std::vector<std::string> kSpoilable = {"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW",
                                             "FWWVWVWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                                             "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                                             "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"};

const cSolverMove kBallUp{true, 0, -1};
const cSolverMove kBallRight{true, 1, 0};
const cSolverMove kBallLeft{true, -1, 0};
const cSolverMove kBallDown{true, 0, 1};

int ReadProgress(const char* set, const char* key)
{
    return ProfileGetInt(set, key, -1, kProgressFile);
}

void WriteProgress(const char* set, const char* key, int value)
{
    ProfileWriteString(set, key, std::to_string(value).c_str(), kProgressFile);
}

std::vector<float> Three(const float* values)
{
    return std::vector<float>(values, values + 3);
}

// Lets the screen's sounds play to their end (an offline device plays only as
// it is mixed).
void LetSoundsEnd(const cAudioDevice& device)
{
    std::vector<short> output(2 * 22050 * 4);
    device.MixOffline(output.data(), 22050 * 4);
}

using GameTest = PlayScreenTest;

TEST_F(GameTest, SolvingTheLastLevelCompletesTheSetWithoutApplause)
{
    struct {
        int maxBefore;
        int maxAfter;
    } cases[] = {{0, 1}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBefore);
        WriteSet("Test", {kOneSlide, kOneSlide});
        WriteProgress("Test", "Max", c.maxBefore);
        {
            cGame game("Test", 1, device, 1.0f);
            Frame(game, 16);
            game.OnSpecialKey(keys::kRight, 0, 0);
            ASSERT_TRUE(game.Session().Moving());
            // The frame in which the ball comes to rest ends the set.
            for (int k = 0; k < 100 && !game.finished; ++k) {
                Frame(game, 16);
                if (game.finished) {
                    EXPECT_FALSE(game.Session().Moving());
                    EXPECT_TRUE(game.Session().IsSolved());
                }
            }
            EXPECT_TRUE(game.finished);
            EXPECT_TRUE(game.Completed());
            EXPECT_EQ(game.Level(), 1);
            EXPECT_FALSE(game.IsPlaying(eSound::applause));
        }
        EXPECT_EQ(ReadProgress("Test", "Max"), c.maxAfter);
        EXPECT_EQ(ReadProgress("Test", "Nb"), 1);
    }
}

TEST_F(GameTest, EscapeOnLevel4KeepsAHigherMax)
{
    WriteSet("Test", std::vector<std::vector<std::string>>(6, kOneSlide));
    WriteProgress("Test", "Max", 7);
    {
        cGame game("Test", 4, device, 1.0f);
        Frame(game, 16);
        game.OnSpecialKey(keys::kRight, 0, 0);
        Frame(game, 16);
        // Escape acts during a move too.
        game.OnKey(keys::kEscape, 0, 0);
        EXPECT_TRUE(game.finished);
        EXPECT_FALSE(game.Completed());
    }
    EXPECT_EQ(ReadProgress("Test", "Max"), 7);
    EXPECT_EQ(ReadProgress("Test", "Nb"), 4);
}

// A crash in the middle of a set keeps every level solved so far: each level
// records the progress as it begins, as the screen's end would.
TEST_F(GameTest, EachLevelRecordsTheProgressAsItBegins)
{
    WriteSet("Test", {kOneSlide, kOneSlide, kOneSlide});
    WriteProgress("Test", "Max", 0);
    cGame game("Test", 0, device, 1.0f);
    EXPECT_EQ(ReadProgress("Test", "Nb"), 0);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        Frame(game, 16);
        game.OnSpecialKey(keys::kRight, 0, 0);
        for (int k = 0; k < 100 && game.Level() < level; ++k)
            Frame(game, 16);
        ASSERT_EQ(game.Level(), level);
        ASSERT_FALSE(game.finished);
        EXPECT_EQ(ReadProgress("Test", "Max"), level);
        EXPECT_EQ(ReadProgress("Test", "Nb"), level);
    }
}

// While a piece slides it cannot be switched, the level neither restarted nor
// undone; the camera changes at once; an arrow waits for the piece to rest and
// is then played, with the ball's sound again.
TEST_F(GameTest, DuringAMoveOnlyTheCameraChangesAndAnArrowWaitsForTheRest)
{
    WriteSet("Test", {kLongRow});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    Play(game, kBallDown);  // to (0,9), above the cube: a move to undo
    ASSERT_EQ(game.Session().MoveCount(), 1);
    game.OnSpecialKey(keys::kUp, 0, 0);
    Frame(game, 100);
    ASSERT_TRUE(game.Session().Moving());
    EXPECT_TRUE(game.IsPlaying(eSound::ball));

    game.OnKey(keys::kEnter, 0, 0);
    game.OnKey(keys::kSpace, 0, 0);
    EXPECT_EQ(game.Session().Board().ballActive, 1);
    EXPECT_FALSE(game.IsPlaying(eSound::change));
    const cPiecePos ball = game.Session().BallPos();
    game.OnSpecialKey(keys::kF2, 0, 0);
    game.OnKey(keys::kBackspace, 0, 0);
    game.OnKey(keys::kCtrlZ, 0, 0);
    EXPECT_FALSE(game.IsPlaying(eSound::undo));
    game.OnSpecialKey(keys::kRight, 0, 0);
    EXPECT_EQ(game.Session().MoveState().moveDy, -1);
    EXPECT_EQ(game.Session().BallPos().y, ball.y);
    EXPECT_EQ(game.Session().MoveCount(), 1);

    game.OnKey('4', 0, 0);
    EXPECT_EQ(game.CameraMode(), 4);
    EXPECT_EQ(Three(game.Eye()), (std::vector<float>{8, 12, 18}));
    EXPECT_EQ(Three(game.Centre()), (std::vector<float>{8, 0.5f, 6}));

    // Up to the top row, then right along it, the arrow typed during the
    // first slide.
    for (int k = 0; k < 100 && game.Session().BallPos().y > 0.0f; ++k)
        Frame(game, 50);
    EXPECT_TRUE(game.Session().Moving()) << "the arrow typed ahead starts as the ball rests";
    FramesUntilRest(game, 50);
    EXPECT_EQ(game.Session().BallPos().x, 15.0f);
    EXPECT_EQ(game.Session().BallPos().y, 0.0f);
    EXPECT_EQ(game.Session().MoveCount(), 3);
    game.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(game.Session().Board().ballActive, 0);
    EXPECT_TRUE(game.IsPlaying(eSound::change));
}

// An arrow typed during the slide that solves a level is not played: the next
// level begins as the slide rests, and its piece stays where it starts.
TEST_F(GameTest, AnArrowTypedAsALevelEndsDoesNotCarryIntoTheNext)
{
    WriteSet("Test", {kOneSlide, {"", "", "", "", "VVVVBVVVVVVVVVVF", "", "", "", "", "", "", "C"}});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    Frame(game, 16);
    game.OnSpecialKey(keys::kDown, 0, 0);
    cPiecePos last;
    for (int k = 0; k < 200 && game.Level() == 0; ++k) {
        last = game.Session().BallPos();
        Frame(game, 16);
    }
    ASSERT_EQ(game.Level(), 1);
    EXPECT_EQ(last.y, 0.0f) << "the solved level's ball went on down";
    for (int k = 0; k < 20; ++k)
        Frame(game, 16);
    EXPECT_FALSE(game.Session().Moving());
    EXPECT_EQ(game.Session().BallPos().x, 4.0f);
    EXPECT_EQ(game.Session().BallPos().y, 4.0f);
    EXPECT_EQ(game.Session().MoveCount(), 0);
}

TEST_F(GameTest, TheUndoKeysTakeMovesBackAndPlayThemAgain)
{
    WriteSet("Test", {kSpoilable});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    Play(game, kBallRight);
    Play(game, kBallLeft);
    ASSERT_EQ(game.Session().MoveCount(), 2);
    const struct {
        unsigned char key;
        float ballX;
        int moves;
    } steps[] = {{keys::kBackspace, 4, 1}, {keys::kCtrlZ, 0, 0}, {keys::kCtrlZ, 0, 0},
                 {keys::kCtrlY, 4, 1},     {keys::kCtrlY, 0, 2}, {keys::kCtrlY, 0, 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.key));
        const int before = game.Session().MoveCount();
        game.OnKey(step.key, 0, 0);
        EXPECT_EQ(game.Session().BallPos().x, step.ballX);
        EXPECT_EQ(game.Session().MoveCount(), step.moves);
        // The undo sound with every step taken back or played again.
        EXPECT_EQ(game.IsPlaying(eSound::undo), step.moves != before);
        LetSoundsEnd(device);
    }
}

TEST_F(GameTest, ALevelWithoutFlamesIsSkippedWithApplause)
{
    WriteSet("Test", {kNoFlame, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    EXPECT_EQ(game.Level(), 0);
    const unsigned int firstWalls = game.Scene().wallList;
    Frame(game, 16);
    EXPECT_EQ(game.Level(), 1);
    EXPECT_FALSE(game.finished);
    EXPECT_TRUE(game.IsPlaying(eSound::applause));
    EXPECT_EQ(game.Session().Board().FlameCount(), 1);
    // The new level has its own scene.
    EXPECT_NE(game.Scene().wallList, 0u);
    EXPECT_FALSE(glIsList(firstWalls) && firstWalls != game.Scene().wallList);
}

TEST_F(GameTest, TheCameraFollowsTheActivePiece)
{
    // Ball at column 2, row 0; the cube at column 9, row 4.
    WriteSet("Test", {{"VVBVVVVVVVVVVVVF", "", "", "", "VVVVVVVVVC"}});
    struct {
        char mode;
        bool cube;
        int frameMs;
        float eyeX, eyeZ, centreX, centreZ;  // after the frame
    } cases[] = {
        // Mode 1: the eye goes toward (16 - 2, ..., 0 + 12) = (14, 12) from (8, 18).
        {'1', false, 500, 11.0f, 15.0f, 8.0f, 6.0f},
        {'1', false, 1500, 14.0f, 12.0f, 8.0f, 6.0f},
        {'1', true, 2000, 7.0f, 16.0f, 8.0f, 6.0f},
        // Mode 2: the centre goes toward the piece.
        {'2', false, 250, 8.0f, 18.0f, 6.5f, 4.5f},
        // Mode 3: only the eye's depth.
        {'3', false, 1000, 8.0f, 12.0f, 8.0f, 6.0f},
        {'4', false, 1000, 8.0f, 18.0f, 8.0f, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " " + std::to_string(c.frameMs));
        cGame game("Test", 0, device, 1.0f);
        game.OnKey('4', 0, 0);  // start from the usual place
        game.OnKey(static_cast<unsigned char>(c.mode), 0, 0);
        if (c.cube)
            game.OnKey(keys::kEnter, 0, 0);
        Frame(game, c.frameMs);
        EXPECT_FLOAT_EQ(game.Eye()[0], c.eyeX);
        EXPECT_FLOAT_EQ(game.Eye()[1], 12.0f);
        EXPECT_FLOAT_EQ(game.Eye()[2], c.eyeZ);
        EXPECT_FLOAT_EQ(game.Centre()[0], c.centreX);
        EXPECT_FLOAT_EQ(game.Centre()[2], c.centreZ);
    }
}

// Cameras 4 to 7 follow nothing: frames later, with the piece far from the
// middle, each is still where its key put it.
TEST_F(GameTest, TheOtherCamerasStayWhereTheirKeyPutThem)
{
    WriteSet("Test", {{"VVBVVVVVVVVVVVVF", "", "", "", "VVVVVVVVVC"}});
    const struct {
        char key;
        std::vector<float> eye, centre;
    } cases[] = {
        {'4', {8, 12, 18}, {8, 0.5f, 6}},
        {'5', {3, 14, 20}, {8, 0.5f, 6}},
        {'6', {13, 14, 20}, {8, 0.5f, 6}},
        {'7', {8, 17, 6}, {8, 0, 5.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cGame game("Test", 0, device, 1.0f);
        game.OnKey(static_cast<unsigned char>(c.key), 0, 0);
        for (int k = 0; k < 3; ++k)
            Frame(game, 700);
        EXPECT_EQ(Three(game.Eye()), c.eye);
        EXPECT_EQ(Three(game.Centre()), c.centre);
    }
}

TEST_F(GameTest, TheShouldersTurnThroughTheCamerasRoundAndRound)
{
    WriteSet("Test", {kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    ASSERT_EQ(game.CameraMode(), 1);
    const struct {
        ePadButton button;
        int camera;
    } presses[] = {
        {ePadButton::leftShoulder, 7},  {ePadButton::leftShoulder, 6},  {ePadButton::rightShoulder, 7},
        {ePadButton::rightShoulder, 1}, {ePadButton::rightShoulder, 2},
    };
    for (const auto& press : presses) {
        EXPECT_TRUE(game.OnPadButton(press.button));
        EXPECT_EQ(game.CameraMode(), press.camera);
    }
    // What the shoulders choose is the key's camera: the preset of 7 from above.
    game.OnKey('7', 0, 0);
    std::vector<float> eye = Three(game.Eye());
    game.OnPadButton(ePadButton::leftShoulder);
    game.OnPadButton(ePadButton::rightShoulder);
    EXPECT_EQ(Three(game.Eye()), eye);
    // Every other button stands for its key.
    EXPECT_FALSE(game.OnPadButton(ePadButton::a));
    EXPECT_FALSE(game.OnPadButton(ePadButton::start));
}

// The window pixel where the middle of a cell (or of what stands on it, at
// `height`) is drawn from the camera of the last frame.
cPointer CellPixel(const cGame& game, const cPointer& window, double column, double row, double height = 0.0)
{
    const cPickView view = BoardView(window, game.Eye(), game.Centre());
    double x = 0, y = 0;
    EXPECT_TRUE(view.WindowPoint({column + 0.5, height, row + 0.5}, x, y));
    return {static_cast<int>(x), static_cast<int>(y), window.width, window.height};
}

TEST_F(GameTest, AClickOnACellOfThePiecesRowOrColumnSlidesItThereAndOnTheOtherPieceSwitches)
{
    const cPointer window{0, 0, 256, 192};
    // The ball at (2,1), the cube at (6,4), flames out of the way.
    WriteSet("Test", {{"", "VVBVVVVVVVVVVVVV", "", "", "VVVVVVC", "", "", "", "", "", "", "FVVVVVVVVVVVVVVF"}});
    for (int camera : {1, 4, 7}) {
        SCOPED_TRACE(camera);
        cGame game("Test", 0, device, 1.0f);
        game.OnKey(static_cast<unsigned char>('0' + camera), 0, 0);
        for (int k = 0; k < 5; ++k)
            Frame(game, 1000);  // the camera settles
        // Not in the ball's row or column: nothing.
        EXPECT_FALSE(game.OnMousePress(eMouseButton::left, CellPixel(game, window, 9, 8)));
        EXPECT_FALSE(game.Session().Moving());
        // In its row, to the right: it slides right to the board's edge.
        EXPECT_TRUE(game.OnMousePress(eMouseButton::left, CellPixel(game, window, 9, 1)));
        EXPECT_TRUE(game.Session().Moving());
        FramesUntilRest(game, 16);
        EXPECT_EQ(game.Session().BallPos().x, 15.0f);
        // On the cube: the cube becomes the active piece, with its sound.
        ASSERT_TRUE(game.Session().Board().ballActive);
        EXPECT_TRUE(game.OnMousePress(eMouseButton::left, CellPixel(game, window, 6, 4, 1.0)));
        EXPECT_FALSE(game.Session().Board().ballActive);
        EXPECT_TRUE(game.IsPlaying(eSound::change));
        // In the cube's column, above it: it slides up.
        EXPECT_TRUE(game.OnMousePress(eMouseButton::left, CellPixel(game, window, 6, 2)));
        FramesUntilRest(game, 16);
        EXPECT_EQ(game.Session().CubePos().y, 0.0f);
        // The right button undoes.
        EXPECT_TRUE(game.OnMousePress(eMouseButton::right, window));
        EXPECT_EQ(game.Session().CubePos().y, 4.0f);
    }
}

TEST_F(GameTest, ADragSlidesTheActivePieceTheWayItGoesOnTheScreen)
{
    const cPointer window{0, 0, 256, 192};
    WriteSet("Test", {{"C", "", "", "", "VVVVVVVBVVVVVVVV", "", "", "", "", "", "", "FVVVVVVVVVVVVVVF"}});
    // From above (7) and from the right (6), the board's ways lie differently
    // on the screen: a drag follows what is seen.
    for (int camera : {7, 6}) {
        SCOPED_TRACE(camera);
        cGame game("Test", 0, device, 1.0f);
        game.OnKey(static_cast<unsigned char>('0' + camera), 0, 0);
        Frame(game, 16);
        const cPointer ball = CellPixel(game, window, 7, 4, 0.5);
        const cPointer down = CellPixel(game, window, 7, 7);
        EXPECT_FALSE(game.OnMousePress(eMouseButton::left, ball)) << "the active piece: a drag may follow";
        // A few pixels are no drag yet.
        cPointer to = ball;
        to.x += (down.x > ball.x) ? 1 : -1;
        game.OnMouseDrag(to);
        EXPECT_FALSE(game.Session().Moving());
        game.OnMouseDrag(down);
        EXPECT_TRUE(game.Session().Moving());
        FramesUntilRest(game, 16);
        EXPECT_EQ(game.Session().BallPos().y, 11.0f);
        EXPECT_EQ(game.Session().BallPos().x, 7.0f);
        // One drag, one move: going on does nothing more.
        game.OnMouseDrag(ball);
        EXPECT_FALSE(game.Session().Moving());
        game.OnMouseRelease(eMouseButton::left, ball);
    }
}

TEST_F(GameTest, TheWheelTurnsThroughTheCamerasAndTheMiddleButtonLeaves)
{
    WriteSet("Test", {kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    const cPointer window{0, 0, 256, 192};
    EXPECT_TRUE(game.OnMousePress(eMouseButton::wheelDown, window));
    EXPECT_EQ(game.CameraMode(), 2);
    EXPECT_TRUE(game.OnMousePress(eMouseButton::wheelUp, window));
    EXPECT_TRUE(game.OnMousePress(eMouseButton::wheelUp, window));
    EXPECT_EQ(game.CameraMode(), 7);
    // The middle button leaves, as Escape does.
    EXPECT_TRUE(game.OnMousePress(eMouseButton::middle, window));
    EXPECT_TRUE(game.finished);
}

TEST_F(GameTest, TheOverlayOf800By600UsesUnitsOf45Pixels)
{
    stagetest::PrepareFrame(800, 600);
    WriteSet("Test", {kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    std::vector<cPolygon> polygons = CapturePolygons([&] { Frame(game, 16); });
    // Every state the overlay changed is back, the projection selected.
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_PROJECTION);
    // The first glyph of "Niveau 0": a 45-pixel square from x = 22.5, centred
    // on y = 600 - 45.
    bool glyph = false;
    for (const cPolygon& polygon : polygons) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& v : polygon.vertices) {
            x0 = std::min(x0, v.wx), x1 = std::max(x1, v.wx), y0 = std::min(y0, v.wy), y1 = std::max(y1, v.wy);
        }
        if (std::fabs(x0 - 22.5) < 0.05 && std::fabs(x1 - 67.5) < 0.05 && std::fabs(y0 - 532.5) < 0.05 &&
            std::fabs(y1 - 577.5) < 0.05)
            glyph = true;
    }
    EXPECT_TRUE(glyph);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

// The marker's gold: bright red and green, little blue (the flames' yellow
// is as bright but never drawn at the window's edge here).
bool IsMarkerGold(const gltest::Rgb& p)
{
    return p.r > 220 && p.g > 180 && p.g < 245 && p.b < 110;
}

// Gold pixels in the strip of `width` pixels along the left or right edge,
// between a quarter and three quarters of the height.
int GoldAtEdge(const stagetest::cFrame& frame, bool left, int width)
{
    int count = 0;
    for (int y = frame.height / 4; y < frame.height * 3 / 4; ++y)
        for (int x = 0; x < width; ++x)
            count += IsMarkerGold(frame.At(left ? x : frame.width - 1 - x, y)) ? 1 : 0;
    return count;
}

// The first lesson's board: behind the ball (camera 1), a 5:4 window loses
// the cube in the near left corner, and a marker at the left edge points to
// it; the overview (camera 4) shows the cube and no marker. At 4:3 the cube
// is a sliver at the edge, its middle outside: the marker shows there too.
TEST_F(GameTest, APieceOffTheWindowIsShownByAMarkerAtTheEdge)
{
    WriteSet("Test", {{"", "", "", "VVWWWWWWWWWWWWVV", "", "VVBVVVVVVVFVVVVV", "", "VVWWWWWWWWWWWWVV", "", "", "",
                       "CVVVVVVVVVVVVVVV"}});
    const struct {
        int width, height;
        char camera;
        bool marker;
    } cases[] = {{500, 400, '1', true}, {512, 384, '1', true}, {500, 400, '4', false}, {640, 360, '4', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " camera " + c.camera);
        stagetest::PrepareFrame(c.width, c.height);
        cGame game("Test", 0, device, 1.0f);
        game.OnKey(static_cast<unsigned char>(c.camera), 0, 0);
        for (int k = 0; k < 4; ++k)
            Frame(game, 1000);
        const stagetest::cFrame frame = stagetest::ReadFrame();
        if (!stagetest::ReviewDir().empty())
            stagetest::WritePng(frame, stagetest::ReviewDir() + "/edge_marker_" + std::to_string(c.width) + "x" +
                                           std::to_string(c.height) + "_camera" + c.camera + ".png");
        const int strip = static_cast<int>(0.075 * std::min(c.width, c.height) * 1.2);
        if (c.marker)
            EXPECT_GT(GoldAtEdge(frame, true, strip), 20) << "a marker at the left edge";
        else
            EXPECT_EQ(GoldAtEdge(frame, true, strip), 0) << "no marker";
        EXPECT_EQ(GoldAtEdge(frame, false, strip), 0) << "nothing at the right edge";
    }
}

// Seen from above (camera 7) the top left texts lie over the board's first
// rows: a faint dark backing keeps them readable and lets the floor show
// through. Right of "Coups 0" and under "Niveau 0" the backing holds no text:
// there the floor is darker than just beyond the backing, but not hidden.
TEST_F(GameTest, TheTopLeftTextsHaveAFaintBacking)
{
    stagetest::PrepareFrame(512, 384);
    WriteSet("Test", {{"", "", "", "", "VVVVBVVVVVVVVVVF", "", "", "", "", "", "", "C"}});
    cGame game("Test", 0, device, 1.0f);
    game.OnKey('7', 0, 0);
    Frame(game, 16);
    const stagetest::cFrame frame = stagetest::ReadFrame();
    const double s = 0.075 * 384;
    const int y0 = static_cast<int>(384 - 2.8 * s), y1 = static_cast<int>(384 - 1.6 * s);
    const double backed = frame.MeanLuma(static_cast<int>(3.7 * s), y0, static_cast<int>(5.2 * s), y1);
    const double bare = frame.MeanLuma(static_cast<int>(7.0 * s), y0, static_cast<int>(8.5 * s), y1);
    ASSERT_GT(bare, 10.0) << "the floor beyond the backing";
    EXPECT_GT(backed, 0.3 * bare);
    EXPECT_LT(backed, 0.8 * bare);
}

// The font picture's cell of a glyph quad, from its texture coordinates.
std::pair<int, int> Cell(const cPolygon& p)
{
    double s = 0, t = 0;
    for (const auto& v : p.vertices)
        s += v.s, t += v.t;
    s /= p.vertices.size(), t /= p.vertices.size();
    return {static_cast<int>(std::floor(s * 16)), static_cast<int>(std::floor(t * 16))};
}

// A quad (or one of the two triangles the driver may cut it into) that spans
// one cell of the font picture.
bool IsGlyph(const cPolygon& p)
{
    if (p.vertices.size() != 3 && p.vertices.size() != 4)
        return false;
    double s0 = 1e9, s1 = -1e9, t0 = 1e9, t1 = -1e9;
    for (const auto& v : p.vertices)
        s0 = std::min(s0, v.s), s1 = std::max(s1, v.s), t0 = std::min(t0, v.t), t1 = std::max(t1, v.t);
    return s1 - s0 > 0.04 && s1 - s0 < 0.07 && t1 - t0 > 0.04 && t1 - t0 < 0.07;
}

// Which character each cell of glyph set 1 draws, learnt from the font itself:
// every printable character drawn once, in order.
std::map<std::pair<int, int>, char> LearnGlyphs()
{
    cFont font("F/T/Font.jpg");
    std::string all;
    for (char c = ' '; c <= '~'; ++c)
        all += c;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::vector<cPolygon> polygons = CapturePolygons([&] {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(-1.0f, 0.0f, -3.0f);
        glScalef(0.02f, 0.02f, 0.02f);
        font.Print(all.c_str(), 1, false);
        glPopMatrix();
    });
    glMatrixMode(GL_PROJECTION);
    std::map<std::pair<int, int>, char> glyphs;
    size_t k = 0;
    std::pair<int, int> last{-1, -1};
    for (const cPolygon& p : polygons)
        if (IsGlyph(p) && Cell(p) != last && k < all.size()) {
            last = Cell(p);  // no two neighbours of the text are the same glyph
            glyphs[last] = all[k++];
        }
    EXPECT_EQ(k, all.size()) << "glyphs drawn by the font";
    return glyphs;
}

// The lines of text a frame draws, top line first, read from its glyph quads;
// a glyph the font's printable characters do not draw reads as '?'.
std::vector<std::string> TextLines(const std::vector<cPolygon>& polygons,
                                   const std::map<std::pair<int, int>, char>& glyphs)
{
    struct cGlyph {
        double x, y, size;
        char c;
    };
    std::vector<cGlyph> found;
    std::set<std::tuple<long, long, int, int>> seen;  // the two triangles of a quad count once
    for (const cPolygon& p : polygons) {
        if (!IsGlyph(p))
            continue;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& v : p.vertices)
            x0 = std::min(x0, v.wx), x1 = std::max(x1, v.wx), y0 = std::min(y0, v.wy), y1 = std::max(y1, v.wy);
        // The overlay's glyphs are upright squares on the window, drawn in
        // front of the whole scene (its depth range is the middle of the
        // window's); a face of the scene seen in perspective is not, nor the
        // flame's picture, which faces the viewer but stands in the scene.
        if (std::fabs((x1 - x0) - (y1 - y0)) > 0.01 * (y1 - y0) || p.vertices[0].wz > 0.75)
            continue;
        if (!seen.insert({std::lround(x0), std::lround(y0), Cell(p).first, Cell(p).second}).second)
            continue;
        const auto known = glyphs.find(Cell(p));
        found.push_back({x0, (y0 + y1) / 2, y1 - y0, known == glyphs.end() ? '?' : known->second});
    }
    std::sort(found.begin(), found.end(), [](const cGlyph& a, const cGlyph& b) {
        return std::lround(a.y) != std::lround(b.y) ? a.y > b.y : a.x < b.x;
    });
    std::vector<std::string> lines;
    const cGlyph* previous = nullptr;
    for (const cGlyph& g : found) {
        if (!previous || std::fabs(g.y - previous->y) > g.size / 2)
            lines.emplace_back();
        else if (g.x - previous->x > 1.3 * cFont::kPenAdvance * g.size)
            lines.back() += ' ';  // a space that draws nothing
        lines.back() += g.c;
        previous = &g;
    }
    return lines;
}

// The texts of the next frame.
std::vector<std::string> OverlayLines(cGame& game, const std::map<std::pair<int, int>, char>& glyphs)
{
    return TextLines(CapturePolygons([&] { Frame(game, 16); }), glyphs);
}

// What a player reads: the level, the moves so far, the par once the solver
// has it, and the way out of a dead end along the bottom.
TEST_F(GameTest, TheOverlayShowsTheLevelTheMovesTheParAndTheDeadEnd)
{
    WriteSet("Test", {kSpoilable, kSpoilable, kSpoilable, kSpoilable});
    const std::map<std::pair<int, int>, char> glyphs = LearnGlyphs();
    for (int number : {0, 3}) {
        SCOPED_TRACE(number);
        cGame game("Test", number, device, 1.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        std::vector<std::string> lines = OverlayLines(game, glyphs);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Niveau " + std::to_string(number));
        EXPECT_EQ(lines[1], "Coups 0");
        if (number != 3)
            continue;

        ASSERT_TRUE(FramesUntil(game, [&] { return game.Session().Par() >= 0; }));
        Play(game, kBallUp);
        ASSERT_TRUE(FramesUntil(game, [&] { return game.Session().Verdict() == cPlaySession::eVerdict::deadEnd; }));
        lines = OverlayLines(game, glyphs);
        ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[1], "Coups 1");
        EXPECT_EQ(lines[2], "Par 3");
        EXPECT_EQ(lines[3], "Impasse : Retour arri?re pour annuler, F2 pour recommencer");
    }
}

TEST_F(GameTest, AFirstLevelThatCannotBeReadEndsAsIfLeft)
{
    struct {
        const char* what;
        bool writeSet;
        int level;
    } cases[] = {{"set file gone", false, 0}, {"level beyond the end", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("./Levels/Test.niv");
        if (c.writeSet)
            WriteSet("Test", {kOneSlide, kOneSlide});
        WriteProgress("Test", "Max", 1);
        WriteProgress("Test", "Nb", 0);
        const int textures = gltest::LiveTextureCount() - SharedTextureCount();
        {
            cGame game("Test", c.level, device, 1.0f);
            EXPECT_TRUE(game.finished);
            EXPECT_FALSE(game.Completed());
            EXPECT_EQ(game.Level(), c.level - 1);
            EXPECT_EQ(game.Scene().wallList, 0u);
            // The screen still draws the frame before it is replaced, and
            // starts nothing more.
            Frame(game, 16);
            Frame(game, 16);
            EXPECT_FALSE(game.Completed());
            EXPECT_EQ(game.Level(), c.level - 1);
            EXPECT_FALSE(game.IsPlaying(eSound::applause));
        }
        // Nothing was played, so nothing is recorded.
        EXPECT_EQ(ReadProgress("Test", "Max"), 1);
        EXPECT_EQ(ReadProgress("Test", "Nb"), 0);
        // Every texture of the screen is gone again (the particles' pictures
        // included); only the font's picture stays, shared with the next screen.
        EXPECT_EQ(gltest::LiveTextureCount() - SharedTextureCount(), textures);
    }
}

// F2 gives the level back as it was loaded, without reading the set file
// again: one that vanished meanwhile changes nothing, and the level is not
// counted as solved.
TEST_F(GameTest, RestartPutsTheLevelBackAsItWasLoaded)
{
    // One slide right puts out two flames; the third keeps the level going.
    WriteSet("Test", {{"BVFVFVVVVVVVVVVW", "C", "", "", "", "VVVVVVVVF"}});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    for (const bool fileGone : {false, true}) {
        SCOPED_TRACE(fileGone ? "the set file gone" : "at once");
        if (fileGone)
            std::remove("./Levels/Test.niv");
        Play(game, kBallRight);
        const cBoard& board = game.Session().Board();
        ASSERT_EQ(board.FlameCount(), 1);
        ASSERT_EQ(ListText(board.smokes), "(4,0) (2,0)");
        game.OnKey(keys::kEnter, 0, 0);
        ASSERT_EQ(board.ballActive, 0);
        game.OnKey('5', 0, 0);
        const std::vector<float> eye = Three(game.Eye());
        const float* orientation = game.Session().BallOrientation();
        const std::vector<float> look(orientation, orientation + 16);
        const unsigned int walls = game.Scene().wallList;
        const unsigned int floor = game.Scene().floorTexture;

        // Every flame back, the pieces home, the ball active, no smoke; the
        // scene, the camera and the ball's look as they were.
        game.OnSpecialKey(keys::kF2, 0, 0);
        EXPECT_EQ(board.FlameCount(), 3);
        EXPECT_TRUE(board.smokes.empty());
        EXPECT_EQ(game.Session().BallPos().x, 0.0f);
        EXPECT_EQ(board.GetCell(0, 0), kCellBall);
        EXPECT_EQ(board.GetCell(14, 0), kCellEmpty);
        EXPECT_EQ(board.ballActive, 1);
        EXPECT_EQ(game.Session().MoveCount(), 0);
        EXPECT_EQ(Three(game.Eye()), eye);
        EXPECT_EQ(std::vector<float>(orientation, orientation + 16), look);
        EXPECT_EQ(game.Scene().wallList, walls);
        EXPECT_EQ(game.Scene().floorTexture, floor);
        EXPECT_FALSE(game.IsPlaying(eSound::applause));
        Frame(game, 16);
        EXPECT_FALSE(game.finished);
        EXPECT_EQ(game.Level(), 0);
    }
}

// A level solved without help keeps its fewest moves: undone moves do not
// count, a longer solution keeps the record, a hint shown keeps nothing.
TEST_F(GameTest, TheFewestMovesAreRecorded)
{
    WriteSet("Test", {kSpoilable, kOneSlide});
    const cSolverMove undo{true, 0, 0};
    const cSolverMove hint{false, 0, 0};
    const struct {
        const char* what;
        const char* set;
        std::vector<cSolverMove> moves;
        int best;
    } plays[] = {
        {"a detour of five", "Test", {kBallRight, kBallLeft, kBallRight, kBallLeft, kBallDown}, 5},
        {"the par, after a spoiling move undone", "Test", {kBallUp, undo, kBallRight, kBallLeft, kBallDown}, 3},
        {"a longer one keeps the record", "Test", {kBallRight, kBallRight, kBallLeft, kBallLeft, kBallDown}, 3},
        {"with a hint", "Aide", {hint, kBallRight, kBallLeft, kBallDown}, -1},
    };
    WriteSet("Aide", {kSpoilable, kOneSlide});
    for (const auto& play : plays) {
        SCOPED_TRACE(play.what);
        cGame game(play.set, 0, device, 1.0f);
        Frame(game, 16);
        for (const cSolverMove& step : play.moves) {
            if (step.dx != 0 || step.dy != 0) {
                Play(game, step);
            } else if (step.ball) {
                game.OnKey(keys::kBackspace, 0, 0);
            } else {
                game.OnKey('h', 0, 0);
                ASSERT_TRUE(FramesUntil(game, [&] { return game.Session().HintShown(); }));
            }
        }
        Frame(game, 16);
        EXPECT_EQ(game.Level(), 1);
        EXPECT_EQ(ReadBest(play.set, 0), play.best);
    }
}

// The level of the day: one level from its record, named so on the overlay;
// solved, it shows the moves and the record a while (or until a key), keeps
// the fewest moves under the date in its own section and nothing else, and
// goes back to the choice.
TEST_F(GameTest, TheLevelOfTheDayShowsItsResultKeepsItsRecordAndEnds)
{
    const std::string record = MakeRecord(kSpoilable);
    const std::map<std::pair<int, int>, char> glyphs = LearnGlyphs();
    const struct {
        const char* what;
        std::vector<cSolverMove> moves;
        const char* result;
        const char* figures;
        bool key;  // a key ends the result before its time
    } plays[] = {
        {"a detour of five",
         {kBallRight, kBallLeft, kBallRight, kBallLeft, kBallDown},
         "R?solu en 5 coups",
         "Record 5  Par 3",
         false},
        {"the par", {kBallRight, kBallLeft, kBallDown}, "R?solu en 3 coups", "Record 3 = Par 3", true},
        {"a longer one keeps the record",
         {kBallRight, kBallLeft, kBallRight, kBallLeft, kBallDown},
         "R?solu en 5 coups",
         "Record 3 = Par 3",
         false},
    };
    for (const auto& play : plays) {
        SCOPED_TRACE(play.what);
        cGame game(kDailySection, 20250106, device, 1.0f, record);
        EXPECT_TRUE(game.PlaysRecord());
        Frame(game, 16);
        std::vector<std::string> lines = OverlayLines(game, glyphs);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "D?fi du jour");
        ASSERT_TRUE(FramesUntil(game, [&] { return game.Session().Par() >= 0; }));
        for (const cSolverMove& move : play.moves)
            Play(game, move);
        Frame(game, 16);
        ASSERT_TRUE(game.ShowsResult());
        EXPECT_TRUE(game.IsPlaying(eSound::applause));
        lines = OverlayLines(game, glyphs);
        EXPECT_NE(std::find(lines.begin(), lines.end(), play.result), lines.end()) << ::testing::PrintToString(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), play.figures), lines.end()) << ::testing::PrintToString(lines);
        EXPECT_FALSE(game.finished);
        if (play.key) {
            game.OnSpecialKey(keys::kLeft, 0, 0);
            EXPECT_TRUE(game.finished) << "a key ends the result";
            EXPECT_EQ(game.Session().MoveCount(), static_cast<int>(play.moves.size())) << "and moves nothing";
        } else {
            Frame(game, cGame::kResultTime - 100);
            EXPECT_FALSE(game.finished);
            Frame(game, 200);
            EXPECT_TRUE(game.finished);
        }
        EXPECT_EQ(game.Successor().next, eSuccessor::choiceAfterGame);
    }
    EXPECT_EQ(ReadBest(kDailySection, 20250106), 3);
    EXPECT_EQ(ReadProgress(kDailySection, "Max"), -1) << "no progress in a set";
    EXPECT_EQ(ReadProgress(kDailySection, "Nb"), -1);
    EXPECT_EQ(ReadLastSet(), "");
}

}  // namespace
