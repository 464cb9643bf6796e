// The play screen as a player sees it, at 1024 x 768 from the real game folder:
// every camera mode, a move under way, flames, smoke and glows, several random
// looks. The frames must show a board over the backdrop; with TORVANE_REVIEW_DIR
// set they are also written there as PNG files for looking at them.

#include "tests/play/GameTestSupport.h"

#include "platform/Random.h"
#include "play/Solver.h"

#include <cstdio>

namespace {

using namespace gametest;

class GameReviewTest : public PlayScreenTest {
protected:
    std::string dir = stagetest::ReviewDir();

    void Shot(const std::string& name)
    {
        const stagetest::cFrame frame = stagetest::ReadFrame();
        // The board fills the middle of the picture in every camera mode: it is
        // neither black nor one flat colour.
        const double middle = frame.MeanLuma(412, 284, 612, 484);
        EXPECT_GT(middle, 20.0) << name;
        const gltest::Rgb a = frame.At(300, 300), b = frame.At(700, 450), c = frame.At(512, 200);
        EXPECT_FALSE(a.r == b.r && b.r == c.r && a.g == b.g && b.g == c.g) << name;
        if (!dir.empty())
            stagetest::WritePng(frame, dir + "/" + name + ".png");
    }
};

TEST_F(GameReviewTest, EveryCameraModeWithFlamesSmokeAndAMove)
{
    stagetest::PrepareFrame(1024, 768);
    stagetest::SetTime(100000);
    // Level 5 of the expert set: many flames, so that a slide leaves smoke.
    cGame game("Expert", 5, cAudioDevice(), 0.0f);
    ASSERT_FALSE(game.finished);
    for (int k = 0; k < 40; ++k)
        Frame(game, 25);
    // Play the level's solution, short of its last move, until a few flames
    // are out, leaving smoke.
    const cBoard& board = game.Session().Board();
    const int flamesAtStart = board.FlameCount();
    const cSolveResult solution = SolveLevel(std::string(board.cells, kBoardCells));
    ASSERT_EQ(solution.status, eSolveStatus::solved);
    for (std::size_t m = 0; m + 1 < solution.moves.size(); ++m) {
        if (flamesAtStart - board.FlameCount() >= 4)
            break;
        Play(game, solution.moves[m], 20);
    }
    ASSERT_EQ(game.Level(), 5);
    EXPECT_LT(board.FlameCount(), flamesAtStart);
    for (int k = 0; k < 60; ++k)
        Frame(game, 25);
    for (char mode = '1'; mode <= '7'; ++mode) {
        game.OnKey(static_cast<unsigned char>(mode), 0, 0);
        for (int k = 0; k < 20; ++k)
            Frame(game, 50);
        Shot(std::string("play-camera") + mode);
    }
    // During a move: the ball half-way between two cells.
    game.OnKey('4', 0, 0);
    game.OnSpecialKey(keys::kF2, 0, 0);
    for (int key : {keys::kDown, keys::kRight, keys::kUp, keys::kLeft}) {
        game.OnSpecialKey(key, 0, 0);
        Frame(game, 30);
        if (game.Session().Moving())
            break;
    }
    Shot("play-moving");
    FramesUntilRest(game, 20);
}

TEST_F(GameReviewTest, SeveralRandomLooks)
{
    stagetest::PrepareFrame(1024, 768);
    const char* sets[] = {"Apprentissage", "Chambres", "Dédale", "Expert"};
    for (int look = 0; look < 4; ++look) {
        stagetest::SetTime(5000 + 7919 * look);
        cGame game(sets[look], 3 + look, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        for (int k = 0; k < 30; ++k)
            Frame(game, 30);
        char name[64];
        std::snprintf(name, sizeof name, "play-look%d-%s", look, sets[look]);
        Shot(name);
    }
}

}  // namespace
