// The board scene: which faces the wall list draws, read back through GL's
// feedback mode; how the two particle effects are advanced and drawn, read
// from the program's random generator (every advance of an effect draws its
// emission rate, every particle born draws 17 numbers, every glow 4); where the
// pieces and the glows stand on the board; that smoke darkens it; the copied
// backdrop and floor; and the hint's arrow.

#include "play/BoardScene.h"
#include "tests/play/GameTestSupport.h"
#include "tests/services/Fixtures.h"

#include "platform/Random.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace gametest;

constexpr int kDrawsPerParticle = 17;
constexpr int kDrawsPerGlow = 4;

using BoardSceneTest = PlayScreenTest;

// Ball at the left, one flame to its right, the cube far away.
const std::vector<std::string> kOneSlide = {"BVVFVVVVVVVVVVVC"};

// How many numbers the generator gave since SeedRandom(seed), given its next one.
int DrawsSince(unsigned int seed, int next)
{
    SeedRandom(seed);
    for (int k = 0; k < 100000; ++k)
        if (NextRandom() == next)
            return k;
    return -1;
}

// "x,z side kind" for every face of a wall list: side L, R, N (near), F (far),
// T (top); kind t (the wall picture) or s (the darkening pass, whose picture
// covers the whole face). The cell is found from the side the face looks to.
std::set<std::string> WallFaces(const std::vector<cPolygon>& polygons)
{
    std::set<std::string> faces;
    for (const cPolygon& p : polygons) {
        double nx, ny, nz;
        p.Normal(nx, ny, nz);
        double x0 = 1e9, z0 = 1e9, s0 = 1e9, s1 = -1e9, t0 = 1e9, t1 = -1e9;
        for (const auto& v : p.vertices) {
            x0 = std::min(x0, v.x), z0 = std::min(z0, v.z);
            s0 = std::min(s0, v.s), s1 = std::max(s1, v.s), t0 = std::min(t0, v.t), t1 = std::max(t1, v.t);
        }
        int column = static_cast<int>(std::lround(x0)), row = static_cast<int>(std::lround(z0));
        char side;
        if (std::fabs(ny) > std::fabs(nx) && std::fabs(ny) > std::fabs(nz)) {
            side = ny > 0 ? 'T' : 'B';
        } else if (std::fabs(nx) > std::fabs(nz)) {
            side = nx < 0 ? 'L' : 'R';
            column = static_cast<int>(std::lround(x0)) - (nx > 0 ? 1 : 0);
        } else {
            side = nz < 0 ? 'F' : 'N';
            row = static_cast<int>(std::lround(z0)) - (nz > 0 ? 1 : 0);
        }
        const char kind = (s1 - s0 > 0.99 && t1 - t0 > 0.99) ? 's' : 't';
        faces.insert(std::to_string(column) + "," + std::to_string(row) + " " + side + kind);
    }
    return faces;
}

TEST_F(BoardSceneTest, WallBlocksDrawTheirOpenSidesFacingOutward)
{
    // A lone wall in row 3 and one in row 6, a wall at column 0, two walls side
    // by side in row 10.
    WriteSet("Test",
             {{"BVVVVVVVVVVVVVVC", "", "", "VVVW", "", "", "VVVVVW", "", "WVVVVVVVVVVVVVVF", "", "VVVVVVVVWWVVVVVV"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.Scene().wallList, 0u);
    // From high up and to the side, so that the whole board is in view and no
    // face is seen edge-on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-6, 30, 34, 8, 0, 6, 0, 1, 0);
    const std::set<std::string> faces = WallFaces(CapturePolygons([&] { glCallList(game.Scene().wallList); }));
    glMatrixMode(GL_PROJECTION);

    const std::map<std::string, std::string> expected = {
        // Row 3: no textured far side, but its darkening (never seen) is there.
        {"3,3", "Nt Lt Rt Tt Ns Fs Ls Rs"},
        // From row 6 on, the far side has its picture.
        {"5,6", "Ft Nt Lt Rt Tt Ns Fs Ls Rs"},
        // Column 0: the side against the grid's edge is drawn.
        {"0,8", "Ft Nt Lt Rt Tt Ns Fs Ls Rs"},
        // Side by side: nothing between them.
        {"8,10", "Ft Nt Lt Tt Ns Fs Ls"},
        {"9,10", "Ft Nt Rt Tt Ns Fs Rs"},
    };
    std::set<std::string> want;
    for (const auto& [cell, list] : expected)
        for (size_t at = 0; at < list.size(); at += 3)
            want.insert(cell + " " + list.substr(at, 2));
    EXPECT_EQ(faces, want);
}

TEST_F(BoardSceneTest, SmokeWithoutFlamesIsAdvancedAndNoFlameNorGlowIs)
{
    // The ball puts the only flame out and rolls on toward the wall.
    WriteSet("Test", {{"BVFVVVVVVVVVVVVW", "C"}, {"BVFVVVVVVVVVVVVW", "C"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.Scene().flameEmitter, nullptr);
    ASSERT_NE(game.Scene().smokeEmitter, nullptr);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    Frame(game, 100);
    ASSERT_TRUE(game.Session().Moving());
    ASSERT_EQ(game.Session().Board().FlameCount(), 0);
    ASSERT_FALSE(game.Session().Board().smokes.empty());

    const int32_t flameTime = game.Scene().flameEmitter->lastTime;
    const int32_t flameCount = game.Scene().flameEmitter->liveCount;
    const int32_t smokeCount = game.Scene().smokeEmitter->liveCount;
    SeedRandom(77);
    Frame(game, 100);
    const int draws = DrawsSince(77, NextRandom());
    ASSERT_TRUE(game.Session().Moving());
    EXPECT_EQ(game.Scene().flameEmitter->lastTime, flameTime);
    EXPECT_EQ(game.Scene().flameEmitter->liveCount, flameCount);
    EXPECT_EQ(game.Scene().smokeEmitter->lastTime, game.LastFrameTime());
    // One advance of the smoke (its rate and its new particles), no glow.
    const int born = game.Scene().smokeEmitter->liveCount - smokeCount;
    EXPECT_GT(born, 0);
    EXPECT_EQ(draws, 1 + kDrawsPerParticle * born);
}

// Flame particles are the only yellow polygons.
bool IsFlameYellow(const cPolygon::cVertex& v)
{
    return v.g > 0.4 && v.g < 0.95 && v.b < 0.2 && v.r > 0.95;
}

// Every flame shows the same particles, advanced once a frame: drawn once into
// the flame's picture, which stands at each burning cell on a board of enough
// flames, or, on a board of fewer, drawn at each cell.
TEST_F(BoardSceneTest, TwoFlamesInARowShareOneAdvanceAndTheSameParticles)
{
    WriteSet("Test", {{"BVVVVVVVVVVVVVVC", "", "", "", "", "VVFVVVVFV"}});
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "the flame's picture" : "the tongues at each cell");
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        // Two flames: just enough for the picture, or far too few as shipped.
        if (picture)
            game.Scene().flamePictureFrom = 2;
        // Tongues born well above the floor: none is cut at its plane, so each
        // stays one polygon (or two triangles) to count.
        game.Scene().flameEmitter->pos.y = 0.6;
        game.OnKey('4', 0, 0);
        ASSERT_EQ(game.Scene().flameEmitter->liveCount, 0);

        SeedRandom(91);
        Frame(game, 40);
        const int draws = DrawsSince(91, NextRandom());
        const int born = game.Scene().flameEmitter->liveCount;
        ASSERT_GT(born, 0);
        EXPECT_EQ(draws, 2 * kDrawsPerGlow + 1 + kDrawsPerParticle * born);

        Frame(game, 40);
        LookThrough(game);
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawSceneOf(game);
        });
        glMatrixMode(GL_PROJECTION);
        // Each polygon's middle, by the cell it stands at, moved to the first
        // one (the cells are five columns apart).
        std::vector<std::vector<double>> at[2];
        int yellow = 0;
        for (const cPolygon& p : polygons) {
            double cx = 0, cy = 0, cz = 0;
            for (const auto& w : p.vertices)
                cx += w.x, cy += w.y, cz += w.z;
            const double n = static_cast<double>(p.vertices.size());
            cx /= n, cy /= n, cz /= n;
            const int cell = cx < 5.0 ? 0 : 1;
            const auto& v = p.vertices[0];
            if (IsFlameYellow(v))
                ++yellow;
            // The pictures: white quads about the flames' middles, above the
            // glows; the tongues: yellow, at each cell.
            const bool pictureQuad = v.r > 0.99 && v.g > 0.99 && v.b > 0.99 && cy > 0.2 && cy < 0.9 &&
                                     std::fabs(cx - (cell == 0 ? 2.5 : 7.5)) < 0.7 && std::fabs(cz - 5.5) < 0.7;
            if (picture ? pictureQuad : IsFlameYellow(v))
                at[cell].push_back(
                    {std::round((cx - 5.0 * cell) * 1000), std::round(cy * 1000), std::round(cz * 1000)});
        }
        ASSERT_FALSE(at[0].empty());
        std::sort(at[0].begin(), at[0].end());
        std::sort(at[1].begin(), at[1].end());
        EXPECT_EQ(at[0], at[1]);
        // Into the picture, each tongue once (as one quad, or two triangles).
        const int live = game.Scene().flameEmitter->liveCount;
        if (picture)
            EXPECT_TRUE(yellow == live || yellow == 2 * live) << yellow << " of " << live;
        else
            EXPECT_TRUE(yellow == 2 * live || yellow == 4 * live) << yellow << " of " << live;
    }
}

// All smoke spots share one budget of puffs: a few spots each draw the whole
// plume, many draw a share each (darker, standing in for the rest), so that a
// board of many spots draws no more puffs than the budget of 400 allows.
TEST_F(BoardSceneTest, SmokeSpotsShareOneBudgetOfPuffs)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int spots;
        bool shared;
    } cases[] = {
        {"four spots, whole plumes",
         {"BFFFFWVVVVVVVVVV", "C", "", "", "", "", "", "", "", "", "", "VVVVVVVVVVF"},
         4,
         false},
        {"fourteen spots, a share each",
         {"BFFFFFFFFFFFFFFW", "C", "", "", "", "", "", "", "", "", "", "VVVVVVVVVVF"},
         14,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSet("Test", {c.rows});
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        game.OnKey('4', 0, 0);
        game.OnSpecialKey(keys::kRight, 0, 0);
        FramesUntilRest(game, 16);
        ASSERT_EQ(static_cast<int>(game.Session().Board().smokes.size()), c.spots);
        for (int k = 0; k < 250; ++k)
            Frame(game, 16);
        ASSERT_GT(game.Scene().smokeEmitter->liveCount, 30) << "the plume at its full height";
        LookThrough(game);
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawSceneOf(game);
        });
        glMatrixMode(GL_PROJECTION);
        // The puffs as that frame left them, advanced once.
        const int live = game.Scene().smokeEmitter->liveCount;
        // Puffs are the only grey polygons (the darkening colour, each of red,
        // green and blue drawn between 0.28 and 0.34 and fading to 0).
        // Each puff is one quad, or two triangles. The flame left burning on
        // the last row draws its tongues there, some of them fading to grey.
        int corners = 0;
        for (const cPolygon& p : polygons) {
            const auto& v = p.vertices[0];
            const double high = std::max({v.r, v.g, v.b}), low = std::min({v.r, v.g, v.b});
            if (high < 0.7 && high - low < 0.1 && v.z < 6.0)
                corners += p.vertices.size() == 4 ? 6 : 3;
        }
        const int quads = corners / 6;
        if (!c.shared) {
            EXPECT_EQ(quads, c.spots * live);
        } else {
            EXPECT_LE(quads, 400 + 2 * c.spots);
            EXPECT_GE(quads, c.spots * live / 2 - 2 * c.spots);
            EXPECT_LT(quads, c.spots * live);
        }
    }
}

// A level without the ball (or the cube) leaves that piece without a place:
// nothing of it is drawn, not even at the cell (0, 0) its position starts at.
TEST_F(BoardSceneTest, APieceTheLevelLacksIsNotDrawn)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool drawnAtOrigin;
    } cases[] = {
        {"no ball", {"", "", "", "", "", "VVVVVVVVVVFV", "", "", "VVVVVVVVVVVVC"}, false},
        {"no cube", {"", "", "", "", "", "VVVVVVVVVVFV", "", "", "VVVVVVVVVVVVB"}, false},
        {"the ball at the origin", {"BVVVVVVVVVVVVVVC", "", "", "", "", "VVVVVVVVVVFV"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSet("Test", {c.rows});
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        LookThrough(game);
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawSceneOf(game);
        });
        glMatrixMode(GL_PROJECTION);
        // Above the floor of cell (0, 0): only a piece stands there.
        int above = 0;
        for (const cPolygon& p : polygons)
            for (const auto& v : p.vertices)
                above += v.x > 0.02 && v.x < 0.98 && v.z > 0.02 && v.z < 0.98 && v.y > 0.05 && v.y < 1.05;
        EXPECT_EQ(above > 0, c.drawnAtOrigin) << above << " vertices";
    }
}

// The last frame's pixel where the game's camera sees the board's point (x, y, z).
gltest::Rgb PixelSeenAt(const cGame& game, double x, double y, double z)
{
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    LookThrough(game);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return stagetest::ReadFrame().At(static_cast<int>(wx), static_cast<int>(wy));
}

// The backdrop and the floor are copied into the frame while the camera holds
// still, and the copy is never the last level's: once every floor picture is
// green, the next level's floor shows green in its very first frame.
TEST_F(BoardSceneTest, AStillCameraCopiesTheFloorOfTheLevelBeingPlayed)
{
    // Level 0: the ball rolls over the flame to the wall, and the level is won.
    WriteSet("Test", {{"BVVFW"}, {"BVVVVVVVVVVVVVVF"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    auto floorAt = [&](int column, int row, gltest::Rgb& colour) {
        colour = PixelSeenAt(game, column + 0.5, 0.0, row + 0.5);
    };
    game.OnKey('4', 0, 0);  // the overview, which does not follow the ball
    Frame(game, 16);
    EXPECT_FALSE(game.Scene().sceneCache.LastCopied());
    gltest::Rgb drawn{}, copied{};
    floorAt(9, 8, drawn);
    Frame(game, 16);
    Frame(game, 16);
    EXPECT_TRUE(game.Scene().sceneCache.LastCopied());
    floorAt(9, 8, copied);
    EXPECT_NEAR(copied.r, drawn.r, 2);
    EXPECT_NEAR(copied.g, drawn.g, 2);
    EXPECT_NEAR(copied.b, drawn.b, 2);

    const FixtureRows green(8, std::vector<FixturePixel>(8, FixturePixel{0, 200, 0}));
    for (int k = 0; k < 6; ++k)
        WriteJpeg("F/T/Floor" + std::to_string(k) + ".jpg", green);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    Frame(game, 16);  // the solved level gives way to the next
    ASSERT_EQ(game.Level(), 1);
    game.OnKey('4', 0, 0);
    for (int k = 0; k < 3; ++k) {
        Frame(game, 16);
        gltest::Rgb floor{};
        floorAt(9, 8, floor);
        EXPECT_GT(floor.g, floor.r + 60) << "frame " << k;
    }
    EXPECT_TRUE(game.Scene().sceneCache.LastCopied());
}

// The walls lie in the copied layer with the floor: copied, their depth is
// drawn again, so a ball behind a row of walls is hidden by them as in the
// frame that drew them. Frame 0 draws; frame 2 copies.
TEST_F(BoardSceneTest, ACopiedFrameHidesWhatItsWallsHide)
{
    WriteSet("Test", {{"", "", "", "", "", "VVVVVVVBVVVVVVVC", "VVVVVWWWWWWVVVVV"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    game.OnKey('4', 0, 0);  // the overview: the walls stand between the eye and the ball
    std::vector<stagetest::cFrame> frames;
    for (int k = 0; k < 3; ++k) {
        Frame(game, 0);
        frames.push_back(stagetest::ReadFrame());
    }
    ASSERT_TRUE(game.Scene().sceneCache.LastCopied());
    // Below the texts and the turning piece of the top corners.
    const stagetest::cFrame& drawn = frames[0];
    const stagetest::cFrame& copied = frames[2];
    int differing = 0;
    for (int y = 0; y < drawn.height * 3 / 4; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const gltest::Rgb a = drawn.At(x, y), b = copied.At(x, y);
            differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
        }
    EXPECT_EQ(differing, 0);
}

// The workshop's edits build the walls' lists again: the copied layer that
// holds the walls is drawn again, so a new wall shows at once.
TEST_F(BoardSceneTest, WallsBuiltAgainShowInTheNextCopiedFrame)
{
    WriteSet("Test", {{"", "", "", "", "", "", "", "", "", "BVVVVVVVVVVVVVVC"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    game.OnKey('4', 0, 0);
    const auto topOfCell = [&](int column, int row) { return PixelSeenAt(game, column + 0.5, 0.5, row + 0.5); };
    for (int k = 0; k < 3; ++k)
        Frame(game, 0);
    ASSERT_TRUE(game.Scene().sceneCache.LastCopied());
    const gltest::Rgb floor = topOfCell(8, 4);

    cBoard walled = game.Session().Board();
    for (int column = 6; column <= 10; ++column)
        walled.cells[4 * kBoardColumns + column] = kCellWall;
    RebuildWalls(game.Scene(), walled);
    Frame(game, 0);
    const gltest::Rgb wall = topOfCell(8, 4);
    EXPECT_GT(std::abs(wall.r - floor.r) + std::abs(wall.g - floor.g) + std::abs(wall.b - floor.b), 30);
    Frame(game, 0);
    Frame(game, 0);
    EXPECT_TRUE(game.Scene().sceneCache.LastCopied());
    const gltest::Rgb copied = topOfCell(8, 4);
    EXPECT_NEAR(copied.r, wall.r, 2);
    EXPECT_NEAR(copied.g, wall.g, 2);
    EXPECT_NEAR(copied.b, wall.b, 2);
}

// From high above the middle of the board, so that no cell is cut off at the
// frame's edge: what is read back is the world, whatever the camera.
void LookFromAbove()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(8, 40, 6, 8, 0, 6, 0, 0, -1);
}

// A piece at column x, row y covers the square from (x, y) to (x + 1, y + 1) of
// the floor, x along the world's x and rows along its z; the glow under a
// flame covers two by two cells around the flame's cell.
TEST_F(BoardSceneTest, TheBallAndTheGlowsStandOnTheirCells)
{
    const struct {
        int ballColumn, ballRow, flameColumn, flameRow;
    } cases[] = {{3, 4, 12, 9}, {10, 2, 2, 9}, {0, 11, 14, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ballColumn) + "," + std::to_string(c.ballRow));
        std::vector<std::string> rows(12, std::string(16, 'V'));
        rows[c.ballRow][c.ballColumn] = 'B';
        rows[c.flameRow][c.flameColumn] = 'F';
        WriteSet("Test", {rows});
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        LookFromAbove();
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawSceneOf(game);
        });
        glMatrixMode(GL_PROJECTION);

        const double flameX = c.flameColumn + 0.5, flameZ = c.flameRow + 0.5;
        std::set<std::pair<long, long>> glows;  // centres in thousandths of a cell
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
        for (const cPolygon& p : polygons) {
            bool flat = p.vertices.size() >= 3;
            double px0 = 1e9, px1 = -1e9, pz0 = 1e9, pz1 = -1e9;
            for (const auto& v : p.vertices) {
                flat = flat && std::fabs(v.y - 0.1) < 1e-3;
                px0 = std::min(px0, v.x), px1 = std::max(px1, v.x), pz0 = std::min(pz0, v.z), pz1 = std::max(pz1, v.z);
            }
            if (flat && std::fabs(px1 - px0 - 2) < 1e-3 && std::fabs(pz1 - pz0 - 2) < 1e-3) {
                glows.insert({std::lround((px0 + px1) * 500), std::lround((pz0 + pz1) * 500)});
                continue;
            }
            // Above the floor, on the board and away from the flame's effect:
            // the ball.
            for (const auto& v : p.vertices) {
                if (v.y < 0.02 || v.y > 1.2 || v.x < 0 || v.x > 16 || v.z < 0 || v.z > 12 ||
                    std::hypot(v.x - flameX, v.z - flameZ) < 2.5)
                    continue;
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
            }
        }
        const std::set<std::pair<long, long>> glow = {{std::lround(flameX * 1000), std::lround(flameZ * 1000)}};
        EXPECT_EQ(glows, glow) << "the glow's centre, in thousandths of a cell";
        ASSERT_LT(x0, x1) << "no ball drawn";
        EXPECT_NEAR((x0 + x1) / 2, c.ballColumn + 0.5, 0.05);
        EXPECT_NEAR((z0 + z1) / 2, c.ballRow + 0.5, 0.05);
        EXPECT_NEAR((y0 + y1) / 2, 0.5, 0.1);
        EXPECT_LT(x1 - x0, 1.05) << "the ball fits in its cell";
    }
}

// Smoke darkens what lies behind it: the frame around a smoking cell is darker
// with its smoke than the same frame without.
TEST_F(BoardSceneTest, SmokeDarkensTheBoard)
{
    // The ball puts out the flame at column 3 and stops at the wall; the flame
    // in the far corner keeps the level going.
    WriteSet("Test", {{"VVVVVVVVVVVVVVVF", "", "", "", "", "BVVFVVVVW", "", "", "", "", "", "VVVVVVVVVVVVVVVC"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.Scene().smokeEmitter, nullptr);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    ASSERT_FALSE(game.Session().Board().smokes.empty());
    for (int k = 0; k < 40; ++k)
        Frame(game, 16);  // the smoke builds up
    ASSERT_GT(game.Scene().smokeEmitter->liveCount, 0);

    // Where the smoke stands in the frame: over its cell, half a cell up.
    const cPlayPosition& position = game.Session().Position();
    const cCell spot = position.board.smokes.front();
    GLdouble model[16], projection[16], x, y, z;
    GLint viewport[4];
    LookThrough(game);
    glMatrixMode(GL_MODELVIEW);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(spot.column + 0.5, 0.5, spot.row + 0.5, model, projection, viewport, &x, &y, &z);
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    ASSERT_TRUE(cx > 12 && cx < 244 && cy > 12 && cy < 244) << cx << "," << cy;

    // The scene of the position in play, and the same without its smoke.
    const auto luma = [&](const cPlayPosition& shown) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LookThrough(game);
        glMatrixMode(GL_MODELVIEW);
        DrawScene(game.Scene(), shown, game.Session().BallOrientation(), game.particles->freeList);
        glMatrixMode(GL_PROJECTION);
        return stagetest::ReadFrame().MeanLuma(cx - 12, cy - 12, cx + 12, cy + 12);
    };
    const double smoked = luma(position);
    cPlayPosition withoutSmoke = position;
    withoutSmoke.board.smokes.clear();
    const double clear = luma(withoutSmoke);
    EXPECT_LT(smoked, clear - 2.0) << "with smoke " << smoked << ", without " << clear;
}

// The hint's arrow, read back in the floor's units: a gold arrow nearly two
// cells long, pointing the way from the piece's edge (hiding none of it), on a
// dark rim that shows round it on every side, so that it stands out on the
// light floors as on the dark ones.
TEST_F(BoardSceneTest, TheHintArrowIsLargeAndRimmed)
{
    const std::vector<std::string> middle = {"", "", "", "", "", "VVVVBVVVVFVVVVVC"};
    WriteSet("Test", {middle, kOneSlide});
    cGame game("Test", 0, device, 1.0f);
    game.OnKey('h', 0, 0);
    ASSERT_TRUE(FramesUntil(game, [&] { return game.Session().HintShown(); }));
    ASSERT_EQ(MoveName(game.Session().Hint()), "BR");
    LookThrough(game);
    const std::vector<cPolygon> polygons = CapturePolygons([&] {
        glMatrixMode(GL_MODELVIEW);
        DrawHintArrow(game.Session().Hint(), game.Session().BallPos(), game.LastFrameTime());
    });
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

}  // namespace
