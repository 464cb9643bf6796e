// The play screen's rules, on the real cGame with the manual clock and key calls:
// how a set ends and what it records, the keys during a move, the camera, the
// overlay's size, and the two failures (a first level that cannot be read, a
// restart that cannot be read).

#include "tests/play/BoardTestSupport.h"
#include "tests/play/GameTestSupport.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "services/SharedTexture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

using namespace gametest;

// Ball at the left, one flame to its right, the cube far away: one slide right
// solves it.
const std::vector<std::string> kOneSlide = {"BVVFVVVVVVVVVVVC"};
// No flame at all: solved as soon as it is loaded.
const std::vector<std::string> kNoFlame = {"BVVVVVVVVVVVVVVC"};
// A long free row for a long move, the flame out of the way.
const std::vector<std::string> kLongRow = {"BVVVVVVVVVVVVVVV", "", "", "", "", "", "", "", "", "", "CVVVVVVVVVVVVVVF"};

int ReadProgress(const char* set, const char* key)
{
    return ProfileGetInt(set, key, -1, kProgressFile);
}

void WriteProgress(const char* set, const char* key, int value)
{
    ProfileWriteString(set, key, std::to_string(value).c_str(), kProgressFile);
}

class GameTest : public GlTest {
protected:
    stagetest::cGameCopy copy;
    cAudioDevice device = cAudioDevice::CreateOffline(22050);

    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(256, 256);
        stagetest::SetTime(10000);
    }
    void TearDown() override { UseRealClock(); }
};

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
            ASSERT_TRUE(game.move.moving);
            // The frame in which the ball comes to rest ends the set.
            for (int k = 0; k < 100 && !game.finished; ++k) {
                Frame(game, 16);
                if (game.finished) {
                    EXPECT_FALSE(game.move.moving);
                    EXPECT_TRUE(game.board.IsSolved());
                }
            }
            EXPECT_TRUE(game.finished);
            EXPECT_TRUE(game.completed);
            EXPECT_EQ(game.level, 1);
            EXPECT_FALSE(game.applauseSound.IsPlaying());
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
        EXPECT_FALSE(game.completed);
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
        for (int k = 0; k < 100 && game.level < level; ++k)
            Frame(game, 16);
        ASSERT_EQ(game.level, level);
        ASSERT_FALSE(game.finished);
        EXPECT_EQ(ReadProgress("Test", "Max"), level);
        EXPECT_EQ(ReadProgress("Test", "Nb"), level);
    }
}

TEST_F(GameTest, DuringAMoveThePieceStaysButTheCameraChanges)
{
    WriteSet("Test", {kLongRow});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    Frame(game, 100);
    ASSERT_TRUE(game.move.moving);
    EXPECT_TRUE(game.ballSound.IsPlaying());

    game.OnKey(keys::kEnter, 0, 0);
    game.OnKey(keys::kSpace, 0, 0);
    EXPECT_EQ(game.board.ballActive, 1);
    EXPECT_FALSE(game.changeSound.IsPlaying());
    // No other move, no restart while the ball rolls.
    const cPiecePos ball = game.ballPos;
    game.OnSpecialKey(keys::kDown, 0, 0);
    game.OnSpecialKey(keys::kF2, 0, 0);
    EXPECT_EQ(game.move.moveDx, 1);
    EXPECT_EQ(game.ballPos.x, ball.x);

    game.OnKey('4', 0, 0);
    EXPECT_EQ(game.cameraMode, 4);
    EXPECT_EQ(std::vector<float>(game.eye, game.eye + 3), (std::vector<float>{8, 12, 18}));
    EXPECT_EQ(std::vector<float>(game.centre, game.centre + 3), (std::vector<float>{8, 0.5f, 6}));

    FramesUntilRest(game, 50);
    EXPECT_EQ(game.ballPos.x, 15.0f);
    game.OnKey(keys::kEnter, 0, 0);
    EXPECT_EQ(game.board.ballActive, 0);
    EXPECT_TRUE(game.changeSound.IsPlaying());
}

TEST_F(GameTest, ALevelWithoutFlamesIsSkippedWithApplause)
{
    WriteSet("Test", {kNoFlame, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    EXPECT_EQ(game.level, 0);
    const unsigned int firstWalls = game.wallList;
    Frame(game, 16);
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(game.finished);
    EXPECT_TRUE(game.applauseSound.IsPlaying());
    EXPECT_EQ(game.board.flameCount, 1);
    // The new level has its own scene.
    EXPECT_NE(game.wallList, 0u);
    EXPECT_FALSE(glIsList(firstWalls) && firstWalls != game.wallList);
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
        EXPECT_FLOAT_EQ(game.eye[0], c.eyeX);
        EXPECT_FLOAT_EQ(game.eye[1], 12.0f);
        EXPECT_FLOAT_EQ(game.eye[2], c.eyeZ);
        EXPECT_FLOAT_EQ(game.centre[0], c.centreX);
        EXPECT_FLOAT_EQ(game.centre[2], c.centreZ);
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
        EXPECT_EQ(std::vector<float>(game.eye, game.eye + 3), c.eye);
        EXPECT_EQ(std::vector<float>(game.centre, game.centre + 3), c.centre);
    }
}

TEST_F(GameTest, CameraPresetsKeepWhatTheyDoNotSet)
{
    WriteSet("Test", {kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    auto place = [&](float ex, float ey, float ez, float cx, float cy, float cz) {
        std::copy_n(std::vector<float>{ex, ey, ez}.data(), 3, game.eye);
        std::copy_n(std::vector<float>{cx, cy, cz}.data(), 3, game.centre);
    };
    struct {
        char key;
        std::vector<float> eye, centre;
    } cases[] = {
        {'1', {1, 12, 3}, {8, 0.5f, 6}},  {'2', {8, 12, 18}, {4, 0.5f, 6}}, {'3', {8, 12, 3}, {8, 0.5f, 6}},
        {'4', {8, 12, 18}, {8, 0.5f, 6}}, {'5', {3, 14, 20}, {8, 0.5f, 6}}, {'6', {13, 14, 20}, {8, 0.5f, 6}},
        {'7', {8, 17, 6}, {8, 0, 5.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        place(1, 2, 3, 4, 5, 6);
        game.OnKey(static_cast<unsigned char>(c.key), 0, 0);
        EXPECT_EQ(game.cameraMode, c.key - '0');
        EXPECT_EQ(std::vector<float>(game.eye, game.eye + 3), c.eye);
        EXPECT_EQ(std::vector<float>(game.centre, game.centre + 3), c.centre);
    }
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
            EXPECT_FALSE(game.completed);
            EXPECT_EQ(game.level, c.level - 1);
            EXPECT_EQ(game.wallList, 0u);
            // The screen still draws the frame before it is replaced, and
            // starts nothing more.
            Frame(game, 16);
            Frame(game, 16);
            EXPECT_FALSE(game.completed);
            EXPECT_EQ(game.level, c.level - 1);
            EXPECT_FALSE(game.applauseSound.IsPlaying());
        }
        // Nothing was played, so nothing is recorded.
        EXPECT_EQ(ReadProgress("Test", "Max"), 1);
        EXPECT_EQ(ReadProgress("Test", "Nb"), 0);
        // Every texture of the screen is gone again (the particles' pictures
        // included); only the font's picture stays, shared with the next screen.
        EXPECT_EQ(gltest::LiveTextureCount() - SharedTextureCount(), textures);
    }
}

TEST_F(GameTest, RestartPutsTheLevelBackAndAFailedOneChangesNothing)
{
    // One slide right puts out two flames; the third keeps the level going.
    WriteSet("Test", {{"BVFVFVVVVVVVVVVW", "C", "", "", "", "VVVVVVVVF"}});
    cGame game("Test", 0, device, 1.0f);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    ASSERT_EQ(game.board.flameCount, 1);
    ASSERT_EQ(ListText(game.board.smokes), "(4,0) (2,0)");
    game.OnKey(keys::kEnter, 0, 0);
    ASSERT_EQ(game.board.ballActive, 0);
    game.OnKey('5', 0, 0);
    const std::vector<float> eye(game.eye, game.eye + 3);
    const std::vector<float> look(game.ballMatrix, game.ballMatrix + 16);
    const unsigned int walls = game.wallList;
    const unsigned int floor = game.floorTexture;

    // Every flame back, the pieces home, the ball active, no smoke; the scene,
    // the camera and the ball's look as they were.
    game.OnSpecialKey(keys::kF2, 0, 0);
    EXPECT_EQ(game.board.flameCount, 3);
    EXPECT_EQ(game.board.smokes, nullptr);
    EXPECT_EQ(game.ballPos.x, 0.0f);
    EXPECT_EQ(game.board.GetCell(0, 0), kCellBall);
    EXPECT_EQ(game.board.GetCell(14, 0), kCellEmpty);
    EXPECT_EQ(game.board.ballActive, 1);
    EXPECT_EQ(std::vector<float>(game.eye, game.eye + 3), eye);
    EXPECT_EQ(std::vector<float>(game.ballMatrix, game.ballMatrix + 16), look);
    EXPECT_EQ(game.wallList, walls);
    EXPECT_EQ(game.floorTexture, floor);
    EXPECT_FALSE(game.applauseSound.IsPlaying());

    // The set file vanishes; a restart then changes nothing and the level is
    // not counted as solved.
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    ASSERT_EQ(game.board.flameCount, 1);
    std::remove("./Levels/Test.niv");
    const std::string cells(game.board.cells, kBoardCells);
    const std::string smokes = ListText(game.board.smokes);
    const std::string flames = ListText(game.board.flames);
    game.OnSpecialKey(keys::kF2, 0, 0);
    EXPECT_EQ(std::string(game.board.cells, kBoardCells), cells);
    EXPECT_EQ(ListText(game.board.smokes), smokes);
    EXPECT_EQ(ListText(game.board.flames), flames);
    EXPECT_EQ(game.board.flameCount, 1);
    EXPECT_EQ(game.ballPos.x, 14.0f);
    Frame(game, 16);
    EXPECT_FALSE(game.finished);
    EXPECT_FALSE(game.completed);
    EXPECT_EQ(game.level, 0);
}

// A last record cut short by the end of its file keeps, on its first load, the
// cells of the level played before it beyond its end, here the cube. F2 gives
// that very level back, the cube included, also after the cube has moved.
TEST_F(GameTest, RestartOnAShortLastRecordGivesTheLevelAsFirstLoaded)
{
    std::string file = MakeRecord({"", "", "", "", "", "", "", "", "", "", "BVVFVVVVVVVVVVVV", "VVVVVCVVVVVVVVVV"});
    file += MakeRecord({"VFVVVVVVVVVVVVVV"}).substr(0, 100);
    std::ofstream("./Levels/Court.niv", std::ios::binary | std::ios::trunc) << file;
    cGame game("Court", 0, device, 1.0f);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    Frame(game, 16);
    ASSERT_EQ(game.level, 1);
    ASSERT_TRUE(game.board.hasCube);
    ASSERT_EQ(game.board.flameCount, 1);
    EXPECT_EQ(game.cubePos.x, 5.0f);
    EXPECT_EQ(game.cubePos.y, 11.0f);

    for (const bool moveFirst : {false, true}) {
        SCOPED_TRACE(moveFirst ? "after a move of the cube" : "at once");
        if (moveFirst) {
            if (game.board.ballActive)
                game.OnKey(keys::kEnter, 0, 0);
            ASSERT_FALSE(game.board.ballActive);
            game.OnSpecialKey(keys::kUp, 0, 0);
            FramesUntilRest(game, 16);
            ASSERT_NE(game.cubePos.y, 11.0f);
        }
        game.OnSpecialKey(keys::kF2, 0, 0);
        EXPECT_TRUE(game.board.hasCube);
        EXPECT_TRUE(game.board.ActivePiecePresent());
        EXPECT_EQ(game.cubePos.x, 5.0f);
        EXPECT_EQ(game.cubePos.y, 11.0f);
        EXPECT_EQ(game.board.GetCell(5, 11), kCellCube);
        EXPECT_EQ(game.board.flameCount, 1);
    }
}

}  // namespace
