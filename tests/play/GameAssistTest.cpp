// Undo, the move count, par, hints, the dead-end warning and records on the
// real play screen, the solver's thread answering while frames go on.

#include "tests/play/BoardTestSupport.h"
#include "tests/play/GameTestSupport.h"

#include "platform/Clock.h"
#include "play/Records.h"
#include "play/Solver.h"

#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using namespace gametest;

// Three moves solve it (ball right, left, down). Up first leaves the ball where
// it can never stop on row 2 again, so the flame at (2,2) is lost: a dead end.
const std::vector<std::string> kSpoilable = {"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW",
                                             "FWWVWVWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                                             "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                                             "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"};
const std::vector<std::string> kOneSlide = {"BVVFVVVVVVVVVVVC"};

class GameAssistTest : public GlTest {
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

    // Frames of 16 ms until done() holds, giving the solver's thread real time
    // between them; false after 10 s.
    template <class Done>
    bool FramesUntil(cGame& game, Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame(game, 16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // One slide of the piece, switching to it first, played to rest.
    void Play(cGame& game, const cSolverMove& step)
    {
        if ((game.board.ballActive != 0) != step.ball)
            game.OnKey(keys::kEnter, 0, 0);
        const int key = step.dx < 0 ? keys::kLeft : step.dx > 0 ? keys::kRight : step.dy < 0 ? keys::kUp : keys::kDown;
        game.OnSpecialKey(key, 0, 0);
        FramesUntilRest(game, 16);
    }

    // What the solver says of the position on the board.
    static cSolveResult SolveBoard(const cGame& game)
    {
        const int ball = static_cast<int>(game.ballPos.y) * kBoardColumns + static_cast<int>(game.ballPos.x);
        const int cube = static_cast<int>(game.cubePos.y) * kBoardColumns + static_cast<int>(game.cubePos.x);
        return SolvePosition(std::string(game.board.cells, kBoardCells), game.board.hasBall ? ball : -1,
                             game.board.hasCube ? cube : -1);
    }
};

const cSolverMove kBallUp{true, 0, -1};
const cSolverMove kBallRight{true, 1, 0};
const cSolverMove kBallLeft{true, -1, 0};
const cSolverMove kBallDown{true, 0, 1};

TEST_F(GameAssistTest, ParAndDeadEndFollowTheSolver)
{
    WriteSet("Test", {kSpoilable, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.par >= 0; }));
    EXPECT_EQ(game.par, static_cast<int>(SolveLevel(MakeRecord(kSpoilable)).moves.size()));
    EXPECT_EQ(game.par, 3);
    EXPECT_EQ(game.verdict, cGame::eVerdict::solvable);

    // The spoiling move: the warning comes once the worker has looked.
    Play(game, kBallUp);
    EXPECT_EQ(game.moveCount, 1);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.verdict != cGame::eVerdict::solvable; }));
    EXPECT_EQ(game.verdict, cGame::eVerdict::deadEnd);
    EXPECT_EQ(SolveBoard(game).status, eSolveStatus::unsolvable);
    // Further moves stay in the dead end.
    Play(game, kBallDown);
    EXPECT_EQ(game.moveCount, 2);
    Frame(game, 16);
    EXPECT_EQ(game.verdict, cGame::eVerdict::deadEnd);

    // Undo back to the start: solvable again at once (that position was answered).
    game.OnKey(8, 0, 0);
    game.OnKey(26, 0, 0);
    EXPECT_EQ(game.moveCount, 0);
    EXPECT_EQ(game.verdict, cGame::eVerdict::solvable);
    EXPECT_EQ(game.ballPos.x, 0.0f);
    EXPECT_EQ(game.ballPos.y, 2.0f);
    EXPECT_EQ(game.par, 3);

    // Redo goes back into it; F2 leaves it and is itself undone.
    game.OnKey(25, 0, 0);
    EXPECT_EQ(game.moveCount, 1);
    EXPECT_EQ(game.verdict, cGame::eVerdict::deadEnd);
    game.OnSpecialKey(keys::kF2, 0, 0);
    EXPECT_EQ(game.moveCount, 0);
    EXPECT_EQ(game.verdict, cGame::eVerdict::solvable);
    game.OnKey(26, 0, 0);
    EXPECT_EQ(game.moveCount, 1);
    EXPECT_EQ(game.ballPos.y, 0.0f);
    EXPECT_EQ(game.verdict, cGame::eVerdict::deadEnd);
}

// More flames than the solver follows: no par and no verdict, until moves put
// out enough of them; then verdicts and hints work again (the par stays unknown).
TEST_F(GameAssistTest, PastTheSolversFlamesNothingIsClaimed)
{
    const std::vector<std::string> winding = {"BFFFFFFFFFFFFFFF",
                                              "WWWWWWWWWWWWWWWF",
                                              "FFFFFFFFFFFFFFFF",
                                              "FWWWWWWWWWWWWWWW",
                                              "FFFFFFFFFFFFFFFF",
                                              "WWWWWWWWWWWWWWWF",
                                              "FFFFFFFFFFFFFFFF",
                                              "WWWWWWWWWWWWWWWW",
                                              "",
                                              "",
                                              "",
                                              "VVVVVVVVVVVVVVVC"};
    ASSERT_EQ(SolveLevel(MakeRecord(winding)).status, eSolveStatus::tooManyFlames);
    WriteSet("Test", {winding, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    game.OnKey('h', 0, 0);
    Play(game, kBallRight);
    EXPECT_FALSE(game.hintShown);
    EXPECT_EQ(game.board.flameCount, 51);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.verdict != cGame::eVerdict::unknown; }));
    EXPECT_EQ(game.verdict, cGame::eVerdict::solvable);
    EXPECT_EQ(game.par, -1);
    game.OnKey('h', 0, 0);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.hintShown; }));
    EXPECT_EQ(MoveName(game.hint), "BD");
}

TEST_F(GameAssistTest, HintsFollowedSolveTheLevelButRecordNothing)
{
    WriteSet("Test", {kSpoilable, kOneSlide});
    {
        cGame game("Test", 0, device, 1.0f);
        // A first move off the shortest path, then hints all the way.
        Play(game, kBallRight);
        Play(game, kBallUp);
        int hints = 0;
        while (game.level == 0 && hints < 10) {
            game.OnKey('h', 0, 0);
            ASSERT_TRUE(FramesUntil(game, [&] { return game.hintShown; }));
            const cSolveResult expected = SolveBoard(game);
            ASSERT_EQ(expected.status, eSolveStatus::solved);
            EXPECT_EQ(MoveName(game.hint), MoveName(expected.moves.front()));
            Play(game, game.hint);
            EXPECT_FALSE(game.hintShown);
            ++hints;
            Frame(game, 16);
        }
        EXPECT_EQ(game.level, 1);
        EXPECT_GE(hints, 2);
        EXPECT_EQ(game.moveCount, 0);
    }
    EXPECT_EQ(ReadBest("Test", 0), -1);
}

TEST_F(GameAssistTest, TheFewestMovesAreRecorded)
{
    WriteSet("Test", {kSpoilable, kOneSlide});
    struct {
        const char* what;
        std::vector<cSolverMove> moves;  // an empty move stands for an undo
        int best;
    } plays[] = {
        {"a detour of five", {kBallRight, kBallLeft, kBallRight, kBallLeft, kBallDown}, 5},
        {"the par, after a spoiling move undone", {kBallUp, {true, 0, 0}, kBallRight, kBallLeft, kBallDown}, 3},
        {"a longer one keeps the record", {kBallRight, kBallRight, kBallLeft, kBallLeft, kBallDown}, 3},
    };
    for (const auto& play : plays) {
        SCOPED_TRACE(play.what);
        cGame game("Test", 0, device, 1.0f);
        Frame(game, 16);
        for (const cSolverMove& step : play.moves) {
            if (step.dx == 0 && step.dy == 0) {
                game.OnKey(8, 0, 0);
            } else {
                Play(game, step);
            }
        }
        Frame(game, 16);
        EXPECT_EQ(game.level, 1);
        EXPECT_EQ(ReadBest("Test", 0), play.best);
    }
}

}  // namespace

// The hint's arrow, read back in the floor's units: a gold arrow nearly two
// cells long, pointing the way from the piece's edge (hiding none of it), on a
// dark rim that shows round it on every side, so that it stands out on the
// light floors as on the dark ones.
TEST_F(GameAssistTest, TheHintArrowIsLargeAndRimmed)
{
    const std::vector<std::string> middle = {"", "", "", "", "", "VVVVBVVVVFVVVVVC"};
    WriteSet("Test", {middle, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    game.OnKey('h', 0, 0);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.hintShown; }));
    ASSERT_EQ(MoveName(game.hint), "BR");
    // The game's camera, as the frame set it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(game.eye[0], game.eye[1], game.eye[2], game.centre[0], game.centre[1], game.centre[2], 0, 1, 0);
    const std::vector<cPolygon> polygons = CapturePolygons([&] { game.DrawHintArrow(); });
    glMatrixMode(GL_PROJECTION);
    struct cBox {
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
        int polygons = 0;
    };
    // The polygons of one flat colour: the arrow is drawn unlit and untextured.
    const auto boxOf = [&](double r, double g, double b) {
        cBox box;
        for (const cPolygon& p : polygons) {
            bool same = true;
            for (const auto& v : p.vertices)
                same = same && std::fabs(v.r - r) < 0.01 && std::fabs(v.g - g) < 0.01 && std::fabs(v.b - b) < 0.01;
            if (!same)
                continue;
            ++box.polygons;
            for (const auto& v : p.vertices) {
                box.x0 = std::min(box.x0, v.x), box.x1 = std::max(box.x1, v.x);
                box.z0 = std::min(box.z0, v.z), box.z1 = std::max(box.z1, v.z);
            }
        }
        return box;
    };
    const cBox gold = boxOf(1.0, 0.88, 0.25);
    const cBox rim = boxOf(0.18, 0.08, 0.02);
    ASSERT_GT(gold.polygons, 0);
    ASSERT_GT(rim.polygons, 0);
    // Along the way to go (+x, from the ball's cell at x 4..5), long and wide.
    EXPECT_GE(gold.x1 - gold.x0, 1.6);
    EXPECT_GE(gold.z1 - gold.z0, 1.2);
    EXPECT_GT(gold.x0, 4.75) << "the tail lies beside the ball, not over it";
    EXPECT_GT(gold.x1, 6.0) << "the point lies ahead of the ball";
    for (const auto& [inner, outer] : {std::pair{gold.x0, rim.x0}, {gold.z0, rim.z0}})
        EXPECT_LT(outer, inner - 0.08);
    for (const auto& [inner, outer] : {std::pair{gold.x1, rim.x1}, {gold.z1, rim.z1}})
        EXPECT_GT(outer, inner + 0.08);
}
