// The board scene of the play screen (BoardScene.h): the resources it builds
// for the whole screen and for each level, and the drawing of one frame.
//
// Everything that does not move lives in display lists (backdrop, floor and
// border, every wall block, ball, cube, the glow quad), so a frame only calls
// lists and draws the two particle effects. Each effect is one emitter,
// simulated once per frame and drawn at every cell that shows it, so the cost
// of the simulation does not grow with the number of flames or smoke spots.

#include "play/BoardScene.h"

#include "particles/Emitter.h"
#include "particles/RandomBetween.h"
#include "platform/Random.h"
#include "play/Slide.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

namespace {

// Side of the backdrop box, centred on the origin around the whole scene.
constexpr float kRoomSide = 400.0f;

// Height of the wall blocks.
constexpr float kWallHeight = 0.5f;

// How many pictures of each kind the game folder offers.
constexpr int kFloorPictures = 6;
constexpr int kWallPictures = 8;
constexpr int kBallPictures = 4;
constexpr int kCubePictures = 4;

// A picture number from 0 to count - 1, each equally likely.
int RandomDigit(int count)
{
    return RandomIndex(count);
}

// Loads "F/T/" + stem + a random digit + ".jpg", with mipmaps, repeating.
cTexture LoadRandomPicture(const char* stem, int count)
{
    char name[32];
    std::snprintf(name, sizeof name, "F/T/%s%d.jpg", stem, RandomDigit(count));
    return cTexture::Load(name, true, false);
}

// The non-negative remainder of value / 4, as a quarter: which part of a
// picture spread over four cells a cell shows.
float Quarter(int value)
{
    return static_cast<float>(((value % 4) + 4) % 4) / 4.0f;
}

void Vertex(float s, float t, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

// The rotation by angle degrees about (a, b, c), normalised as OpenGL does, in
// OpenGL's column order. An axis of no length gives no rotation.
void RotationMatrix(double angle, double a, double b, double c, float matrix[16])
{
    SetIdentity(matrix);
    const double length = std::sqrt(a * a + b * b + c * c);
    if (length <= 0.0)
        return;
    a /= length;
    b /= length;
    c /= length;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians), k = 1.0 - cs;
    const double r[3][3] = {{a * a * k + cs, a * b * k - c * sn, a * c * k + b * sn},
                            {b * a * k + c * sn, b * b * k + cs, b * c * k - a * sn},
                            {c * a * k - b * sn, c * b * k + a * sn, c * c * k + cs}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix[column * 4 + row] = static_cast<float>(r[row][column]);
}

// A vertex of the cell whose corner is at (ox, 0, oz).
void CellVertex(float s, float t, float ox, float oz, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(ox + x, y, oz + z);
}

// The four vertical faces of a cell, from height 0 to h, in their drawing order.
void LeftSide(float h, float ox, float oz)
{
    CellVertex(0, 0, ox, oz, 0, h, 1);
    CellVertex(1, 0, ox, oz, 0, h, 0);
    CellVertex(1, 1, ox, oz, 0, 0, 0);
    CellVertex(0, 1, ox, oz, 0, 0, 1);
}

void RightSide(float h, float ox, float oz)
{
    CellVertex(0, 0, ox, oz, 1, h, 0);
    CellVertex(1, 0, ox, oz, 1, h, 1);
    CellVertex(1, 1, ox, oz, 1, 0, 1);
    CellVertex(0, 1, ox, oz, 1, 0, 0);
}

void NearSide(float h, float ox, float oz)
{
    CellVertex(1, 0, ox, oz, 1, h, 1);
    CellVertex(0, 0, ox, oz, 0, h, 1);
    CellVertex(0, 1, ox, oz, 0, 0, 1);
    CellVertex(1, 1, ox, oz, 1, 0, 1);
}

void FarSide(float h, float ox, float oz)
{
    CellVertex(1, 0, ox, oz, 0, h, 0);
    CellVertex(0, 0, ox, oz, 1, h, 0);
    CellVertex(0, 1, ox, oz, 1, 0, 0);
    CellVertex(1, 1, ox, oz, 0, 0, 0);
}

// Which sides of the wall block at (x, z) are open: a side that touches another
// wall is neither drawn nor darkened. A cell off the grid is never a wall.
struct cOpenSides {
    bool far, near, left, right;
};

cOpenSides OpenSides(const cBoard& board, int x, int z)
{
    auto isWall = [&](int column, int row) { return board.GetCell(column, row) == kCellWall; };
    return {!isWall(x, z - 1), !isWall(x, z + 1), !isWall(x - 1, z), !isWall(x + 1, z)};
}

// The textured sides of the wall block at column x, row z. The wall picture is
// spread over four by four cells, so neighbouring blocks join up.
void WallSides(const cBoard& board, int x, int z)
{
    const cOpenSides open = OpenSides(board, x, z);
    const float h = kWallHeight;
    const float ox = static_cast<float>(x), oz = static_cast<float>(z);
    const float s0 = Quarter(x), s1 = s0 + 0.25f;
    const float t0 = Quarter(z), t1 = t0 + 0.25f;
    // The far side faces away from every camera but the one from above, which
    // sees it only on the near half of the board.
    if (z >= 6 && open.far) {
        const float u = Quarter(z - 1);
        CellVertex(s0, u + 0.125f, ox, oz, 0, 0, 0);
        CellVertex(s0, u + 0.25f, ox, oz, 0, h, 0);
        CellVertex(s1, u + 0.25f, ox, oz, 1, h, 0);
        CellVertex(s1, u + 0.125f, ox, oz, 1, 0, 0);
    }
    if (open.near) {
        CellVertex(s1, t1, ox, oz, 1, h, 1);
        CellVertex(s0, t1, ox, oz, 0, h, 1);
        CellVertex(s0, t1 + 0.125f, ox, oz, 0, 0, 1);
        CellVertex(s1, t1 + 0.125f, ox, oz, 1, 0, 1);
    }
    if (open.left) {
        const float v = Quarter(x - 1);
        CellVertex(v + 1.0f, t1, ox, oz, 0, h, 1);
        CellVertex(v + 1.0f, t0, ox, oz, 0, h, 0);
        CellVertex(v + 0.875f, t0, ox, oz, 0, 0, 0);
        CellVertex(v + 0.875f, t1, ox, oz, 0, 0, 1);
    }
    if (open.right) {
        const float w = Quarter(x + 1);
        CellVertex(w, t0, ox, oz, 1, h, 0);
        CellVertex(w, t1, ox, oz, 1, h, 1);
        CellVertex(w + 0.125f, t1, ox, oz, 1, 0, 1);
        CellVertex(w + 0.125f, t0, ox, oz, 1, 0, 0);
    }
}

// The darkening of the open sides (the far one in every row).
void WallShade(const cBoard& board, int x, int z)
{
    const cOpenSides open = OpenSides(board, x, z);
    const float ox = static_cast<float>(x), oz = static_cast<float>(z);
    if (open.near)
        NearSide(kWallHeight, ox, oz);
    if (open.far)
        FarSide(kWallHeight, ox, oz);
    if (open.left)
        LeftSide(kWallHeight, ox, oz);
    if (open.right)
        RightSide(kWallHeight, ox, oz);
}

void WallTop(int x, int z)
{
    const float h = kWallHeight;
    const float ox = static_cast<float>(x), oz = static_cast<float>(z);
    const float s0 = Quarter(x), s1 = s0 + 0.25f;
    const float t0 = Quarter(z), t1 = t0 + 0.25f;
    CellVertex(s1, t0, ox, oz, 1, h, 0);
    CellVertex(s0, t0, ox, oz, 0, h, 0);
    CellVertex(s0, t1, ox, oz, 0, h, 1);
    CellVertex(s1, t1, ox, oz, 1, h, 1);
}

// One face of every wall block of the board, in one batch of quads.
void EachWall(const cBoard& board, void (*face)(const cBoard&, int, int))
{
    glBegin(GL_QUADS);
    for (int z = 0; z < kBoardRows; ++z)
        for (int x = 0; x < kBoardColumns; ++x)
            if (board.GetCell(x, z) == kCellWall)
                face(board, x, z);
    glEnd();
}

// Every wall block of the board: first all textured sides, then the darkening
// of those sides, then all tops. Each face is depth-tested against the others,
// so the picture is the one block after block would give, with three batches
// instead of a change of texture and blending for every block.
void DrawWalls(const cBoard& board, unsigned int wallTexture, unsigned int shadeTexture)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, wallTexture);
    EachWall(board, WallSides);

    // The frame is multiplied by one minus the shade picture: the sides darken
    // toward the floor.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glBindTexture(GL_TEXTURE_2D, shadeTexture);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    EachWall(board, WallShade);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    glBindTexture(GL_TEXTURE_2D, wallTexture);
    EachWall(board, [](const cBoard&, int x, int z) { WallTop(x, z); });
}

// The faces of every wall block that hide what lies behind them, sides and
// tops, as DrawWalls draws them but in one batch: their depth, for a frame
// that copies the walls' colour.
void DrawWallDepth(const cBoard& board)
{
    EachWall(board, WallSides);
    EachWall(board, [](const cBoard&, int x, int z) { WallTop(x, z); });
}

// Both lists of the walls: what they look like and the depth they leave.
void CompileWalls(cBoardScene& scene, const cBoard& board)
{
    scene.wallList = cDisplayLists::Generate(1);
    glNewList(scene.wallList, GL_COMPILE);
    DrawWalls(board, scene.wallTexture, scene.shadeTexture);
    glEndList();
    scene.wallDepthList = cDisplayLists::Generate(1);
    glNewList(scene.wallDepthList, GL_COMPILE);
    DrawWallDepth(board);
    glEndList();
}

// One quad of the backdrop box, with its picture.
void RoomFace(unsigned int texture, const float (&corners)[4][5])
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (const auto& c : corners)
        Vertex(c[0], c[1], c[2], c[3], c[4]);
    glEnd();
}

// The vertical faces of a unit cell for the cube, each one quad of the cell
// whose corner is the model-view origin, from height 0 to height h, with t = 0
// along the top edge and t = 1 along the bottom. The vertices run
// counter-clockwise seen from outside the cell, so the face is culled when seen
// from inside.
void DrawLeftSide(float h)
{
    glBegin(GL_QUADS);
    LeftSide(h, 0, 0);
    glEnd();
}

void DrawRightSide(float h)
{
    glBegin(GL_QUADS);
    RightSide(h, 0, 0);
    glEnd();
}

void DrawNearSide(float h)
{
    glBegin(GL_QUADS);
    NearSide(h, 0, 0);
    glEnd();
}

void DrawFarSide(float h)
{
    glBegin(GL_QUADS);
    FarSide(h, 0, 0);
    glEnd();
}

// All smoke spots share one budget of puffs: a board of many spots, each a
// plume of the whole effect, would otherwise ask for as many plumes of large,
// blended squares, most of them over each other. Within the budget every
// spot draws every puff; beyond it each spot draws one puff in `stride`, each
// darker for those it stands in for, and each spot a different share, so the
// haze over the board keeps its depth. The shipped levels, of six flames at
// most, stay within it.
constexpr int kSmokePuffBudget = 400;

cParticleShare SmokeShare(const cEmitter* smoke, int spots)
{
    cParticleShare share;
    share.darkening = true;
    if (smoke != nullptr && spots > 0 && smoke->totalParticles > 0) {
        const long long wanted = static_cast<long long>(spots) * smoke->totalParticles;
        share.stride = static_cast<int>((wanted + kSmokePuffBudget - 1) / kSmokePuffBudget);
    }
    return share;
}

// The flame as one picture. Every burning cell shows the same tongues, so
// they are drawn once a frame into a texture, seen as the camera sees them
// (orthographically, about the flame's middle), and the texture is shown at
// each cell as one quad facing the viewer, added to the frame as the tongues
// would be. The floor's depth is drawn into it first, so the tongues sink into
// the floor there as in the frame. The texture has the pixels a unit spans at
// the nearest flame, so no flame shows it enlarged.
class cFlamePicture {
public:
    // Draws the picture (advancing the effect): false when it cannot be, and
    // the tongues are to be drawn at each cell.
    bool Prepare(cBoardScene& scene, const cBoard& board, cParticle*& freeList)
    {
        if (scene.flameEmitter == nullptr || board.flames.empty() ||
            board.flames.size() < std::max<std::size_t>(1, scene.flamePictureFrom))
            return false;
        double modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The viewer's right and up, and the way it looks, in the board's frame.
        for (int k = 0; k < 3; ++k) {
            right[k] = modelView[k * 4 + 0];
            up[k] = modelView[k * 4 + 1];
            back[k] = modelView[k * 4 + 2];
        }
        // The room the tongues take about the flame's middle: each one's square
        // as the last frame left it, and where new ones start, with a margin
        // for this frame's motion.
        const cEmitter& effect = *scene.flameEmitter;
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        const auto take = [&](double x, double y, double z, double size) {
            const double d[3] = {x - 0.5, y - kMiddle, z - 0.5};
            const double along[3] = {Dot(right, d), Dot(up, d), Dot(back, d)};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], along[k] - size);
                high[k] = std::max(high[k], along[k] + size);
            }
        };
        const double birthSize = std::max(effect.startSizeMin, effect.startSizeMax) + kMargin;
        const double birthRadius = std::max(std::fabs(effect.rMin), std::fabs(effect.rMax)) * std::sqrt(3.0);
        take(effect.pos.x, effect.pos.y, effect.pos.z, birthRadius + birthSize);
        for (const cParticle* p = effect.liveParticles; p != nullptr; p = p->next)
            take(p->position.x, p->position.y, p->position.z, std::fabs(p->size) * std::sqrt(2.0) + kMargin);
        // The depths reach the floor drawn below, so that none of it is cut off.
        for (const double x : {-1.0, 2.0})
            for (const double z : {-1.0, 2.0}) {
                const double d[3] = {x - 0.5, -kMiddle, z - 0.5};
                low[2] = std::min(low[2], Dot(back, d));
                high[2] = std::max(high[2], Dot(back, d));
            }
        // The pixels a unit spans at the nearest flame.
        double pixels = 0.0;
        for (const cCell& flame : board.flames) {
            const double x = flame.column + 0.5, z = flame.row + 0.5;
            const double depth = -(modelView[2] * x + modelView[6] * kMiddle + modelView[10] * z + modelView[14]);
            if (depth > 0.0)
                pixels = std::max(pixels, viewport[3] / 2.0 * projection[5] / depth);
        }
        if (pixels <= 0.0)
            return false;
        width = std::clamp(static_cast<int>(std::ceil((high[0] - low[0]) * pixels)), 8, kSide);
        height = std::clamp(static_cast<int>(std::ceil((high[1] - low[1]) * pixels)), 8, kSide);
        if (!scene.flamePicture.Begin(kSide, width, height))
            return false;
        left = low[0];
        rightEdge = high[0];
        bottom = low[1];
        top = high[1];

        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(left, rightEdge, bottom, top, -high[2] - 0.01, -low[2] + 0.01);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // The viewer's turn, about the flame's middle.
        double turn[16] = {};
        for (int k = 0; k < 3; ++k) {
            turn[k * 4 + 0] = right[k];
            turn[k * 4 + 1] = up[k];
            turn[k * 4 + 2] = back[k];
        }
        turn[15] = 1.0;
        glLoadMatrixd(turn);
        glTranslated(-0.5, -kMiddle, -0.5);
        // The floor's depth, around the cell.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glVertex3d(2.0, 0.0, -1.0);
        glVertex3d(-1.0, 0.0, -1.0);
        glVertex3d(-1.0, 0.0, 2.0);
        glVertex3d(2.0, 0.0, 2.0);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The tongues, added as in the frame.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        scene.flameEmitter->Animate(freeList, true);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        scene.flamePicture.End();
        return true;
    }

    // The picture at the flame of cell (column, row), under the frame's
    // matrices, added to what the frame holds there.
    void Show(const cBoardScene& scene, int column, int row) const
    {
        const double middle[3] = {column + 0.5, kMiddle, row + 0.5};
        const double s = static_cast<double>(width) / scene.flamePicture.Side();
        const double t = static_cast<double>(height) / scene.flamePicture.Side();
        const auto corner = [&](double across, double upward, double ss, double tt) {
            glTexCoord2d(ss, tt);
            glVertex3d(middle[0] + right[0] * across + up[0] * upward, middle[1] + right[1] * across + up[1] * upward,
                       middle[2] + right[2] * across + up[2] * upward);
        };
        glBegin(GL_QUADS);
        corner(left, bottom, 0.0, 0.0);
        corner(rightEdge, bottom, s, 0.0);
        corner(rightEdge, top, s, t);
        corner(left, top, 0.0, t);
        glEnd();
    }

private:
    static double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

    static constexpr int kSide = 512;        // the texture's side, in pixels
    static constexpr double kMiddle = 0.45;  // the height the picture faces the viewer at
    static constexpr double kMargin = 0.05;  // what a tongue moves in a frame, and more

    double right[3] = {}, up[3] = {}, back[3] = {};
    double left = 0, rightEdge = 0, bottom = 0, top = 0;
    int width = 0, height = 0;
};

}  // namespace

void cQuadricDeleter::operator()(GLUquadric* quadric) const
{
    gluDeleteQuadric(quadric);
}

void cBoardScene::DeleteLevel()
{
    floorTexture.Reset();
    wallTexture.Reset();
    ballTexture.Reset();
    cubeTexture.Reset();
    wallList.Reset();
    wallDepthList.Reset();
    floorList.Reset();
    ballList.Reset();
    cubeList.Reset();
}

void SetUpScene(cBoardScene& scene)
{
    scene.shadeTexture = cTexture::Load("F/T/Smoke.jpg", true, false);
    scene.glowTexture = cTexture::Load("F/T/lightmap.jpg", true, false);
    scene.envTexture = cTexture::Load("F/T/Envroll.jpg", true, false);
    scene.brickTexture = cTexture::Load("F/T/Brick.jpg", true, false);
    BuildRoom(scene);

    // The glow under a flame: two by two cells around the cell, just above the
    // floor. Drawn after the walls and depth-tested, so that what a wall hides
    // costs nothing; nothing but the floor lies under it, so the picture is the
    // one drawing it first, over everything, would give.
    scene.glowList = cDisplayLists::Generate(1);
    glNewList(scene.glowList, GL_COMPILE);
    glBegin(GL_QUADS);
    Vertex(1, 0, 1.5f, 0.1f, -0.5f);
    Vertex(0, 0, -0.5f, 0.1f, -0.5f);
    Vertex(0, 1, -0.5f, 0.1f, 1.5f);
    Vertex(1, 1, 1.5f, 0.1f, 1.5f);
    glEnd();
    glEndList();

    // The ball: smooth normals and texture coordinates; its second, reflecting
    // pass generates them by sphere mapping, switched on inside ballList only.
    scene.quadric.reset(gluNewQuadric());
    if (scene.quadric) {
        gluQuadricNormals(scene.quadric.get(), GLU_SMOOTH);
        gluQuadricTexture(scene.quadric.get(), GL_TRUE);
    }
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void BuildRoom(cBoardScene& scene)
{
    static const char* const names[4] = {"F/T/left.jpg", "F/T/right.jpg", "F/T/down.jpg", "F/T/front.jpg"};
    for (int k = 0; k < 4; ++k)
        scene.roomTextures[k] = cTexture::Load(names[k], false, true);
    const float n = kRoomSide;
    // (s, t, x, y, z) of each face, seen from inside the box.
    const float front[4][5] = {{1, 1, 0, n, 0}, {1, 0, 0, 0, 0}, {0, 0, n, 0, 0}, {0, 1, n, n, 0}};
    const float left[4][5] = {{1, 0, 0, 0, n}, {0, 0, 0, 0, 0}, {0, 1, 0, n, 0}, {1, 1, 0, n, n}};
    const float right[4][5] = {{1, 0, n, 0, 0}, {0, 0, n, 0, n}, {0, 1, n, n, n}, {1, 1, n, n, 0}};
    const float down[4][5] = {{0, 1, n, 0, n}, {1, 1, n, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, n}};

    // The backdrop lies far behind everything else. It is drawn after the floor,
    // depth-tested but writing no depth, so the renderer skips the part the floor
    // hides; the picture is the one drawing it first would give.
    scene.roomList = cDisplayLists::Generate(1);
    glNewList(scene.roomList, GL_COMPILE);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glRotatef(-25.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(-n / 2.0f, -n / 2.0f, -n / 2.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    RoomFace(scene.roomTextures[3], front);
    RoomFace(scene.roomTextures[0], left);
    RoomFace(scene.roomTextures[1], right);
    RoomFace(scene.roomTextures[2], down);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glEndList();
}

void BuildLevelScene(cBoardScene& scene, const cBoard& board, float ballMatrix[16])
{
    const double angle = RandomBetween(0.0, 180.0);
    const double a = RandomBetween(-1.0, 1.0);
    const double b = RandomBetween(-1.0, 1.0);
    const double c = RandomBetween(-1.0, 1.0);
    RotationMatrix(angle, a, b, c, ballMatrix);

    // The floor picture repeats every four cells; a brick border runs down the
    // three sides the cameras see.
    scene.floorTexture = LoadRandomPicture("Floor", kFloorPictures);
    scene.floorList = cDisplayLists::Generate(1);
    glNewList(scene.floorList, GL_COMPILE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, scene.floorTexture);
    glBegin(GL_QUADS);
    Vertex(0, 0, 16, 0, 0);
    Vertex(4, 0, 0, 0, 0);
    Vertex(4, 3, 0, 0, 12);
    Vertex(0, 3, 16, 0, 12);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, scene.brickTexture);
    glBegin(GL_QUADS);
    Vertex(0, 1, 0, -0.5f, 0);  // left edge
    Vertex(3, 1, 0, -0.5f, 12);
    Vertex(3, 0, 0, 0.01f, 12);
    Vertex(0, 0, 0, 0.01f, 0);
    Vertex(0, 1, 0, -0.5f, 12);  // near edge
    Vertex(4, 1, 16, -0.5f, 12);
    Vertex(4, 0, 16, 0.01f, 12);
    Vertex(0, 0, 0, 0.01f, 12);
    Vertex(0, 1, 16, -0.5f, 12);  // right edge
    Vertex(3, 1, 16, -0.5f, 0);
    Vertex(3, 0, 16, 0.01f, 0);
    Vertex(0, 0, 16, 0.01f, 12);
    glEnd();
    glEndList();

    scene.wallTexture = LoadRandomPicture("Wall", kWallPictures);
    scene.ballTexture = LoadRandomPicture("Ball", kBallPictures);

    // The ball, then the same sphere again with the reflection picture mapped
    // on by the view direction and added on top (the blend function in force
    // when the list is called).
    scene.ballList = cDisplayLists::Generate(1);
    glNewList(scene.ballList, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, scene.ballTexture);
    if (scene.quadric)
        gluSphere(scene.quadric.get(), 0.5, 20, 10);
    glBindTexture(GL_TEXTURE_2D, scene.envTexture);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    if (scene.quadric)
        gluSphere(scene.quadric.get(), 0.5, 20, 10);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEndList();

    // The cube: four sides and a top, no bottom.
    scene.cubeTexture = LoadRandomPicture("Cube", kCubePictures);
    scene.cubeList = cDisplayLists::Generate(1);
    glNewList(scene.cubeList, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, scene.cubeTexture);
    DrawLeftSide(1.0f);
    DrawRightSide(1.0f);
    DrawFarSide(1.0f);
    DrawNearSide(1.0f);
    glBegin(GL_QUADS);
    Vertex(1, 0, 1, 1, 0);
    Vertex(0, 0, 0, 1, 0);
    Vertex(0, 1, 0, 1, 1);
    Vertex(1, 1, 1, 1, 1);
    glEnd();
    glEndList();

    scene.sceneCache.Invalidate();
    CompileWalls(scene, board);

    if (scene.flameEmitter != nullptr)
        scene.flameEmitter->Start(-1);
    if (scene.smokeEmitter != nullptr)
        scene.smokeEmitter->Start(-1);
}

void DrawScene(cBoardScene& scene, const cPlayPosition& position, const float ballMatrix[16], cParticle*& freeList)
{
    const cBoard& board = position.board;
    // The backdrop, the floor and the walls change only with the camera and
    // the level. Copied, the walls draw their depth again (the pieces, glows
    // and effects are tested against them), untextured and in one pass: far
    // cheaper than their three textured ones, and than copying the depth. The
    // floor's depth is not needed: nothing drawn after it lies below it but
    // the tongues and puffs that sink into it, and those are cut at its plane
    // instead (below), which hides just what the floor would hide.
    scene.sceneCache.Draw(
        {},
        [&] {
            glCallList(scene.floorList);
            glCallList(scene.roomList);
            glCallList(scene.wallList);
        },
        [&] { glCallList(scene.wallDepthList); });

    // A glow under every flame, in a colour between the flame's end colours
    // drawn anew each frame, so that it flickers.
    if (scene.flameEmitter != nullptr && !board.flames.empty()) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, scene.glowTexture);
        const cColor& low = scene.flameEmitter->endColorMin;
        const cColor& high = scene.flameEmitter->endColorMax;
        for (const cCell& flame : board.flames) {
            glPushMatrix();
            glTranslatef(flame.column, 0.0f, flame.row);
            const double r = RandomBetween(low.r, high.r);
            const double g = RandomBetween(low.g, high.g);
            const double bl = RandomBetween(low.b, high.b);
            const double al = RandomBetween(low.a, high.a);
            glColor4d(r, g, bl, al);
            glCallList(scene.glowList);
            glPopMatrix();
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // A piece the level lacks has no place on the board and is not drawn.
    if (board.hasBall) {
        glPushMatrix();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTranslatef(position.ballPos.x + 0.5f, 0.5f, position.ballPos.y + 0.5f);
        glMultMatrixf(ballMatrix);
        glCallList(scene.ballList);
        glPopMatrix();
    }

    if (board.hasCube) {
        glPushMatrix();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTranslatef(position.cubePos.x, 0.0f, position.cubePos.y);
        glCallList(scene.cubeList);
        glPopMatrix();
    }

    // The effects, far rows first, smoke under the flames of its row. Each
    // effect is advanced at the first cell that shows it in this frame and only
    // drawn again, moved, at the others.
    const cParticleShare smokeShare = SmokeShare(scene.smokeEmitter, static_cast<int>(board.smokes.size()));
    cFlamePicture flamePicture;
    const bool flameShown = flamePicture.Prepare(scene, board, freeList);
    // The floor's plane, under the board's own matrix: the effects show only
    // what lies above it.
    static const GLdouble aboveFloor[4] = {0.0, 1.0, 0.0, 0.0};
    glClipPlane(GL_CLIP_PLANE0, aboveFloor);
    glEnable(GL_CLIP_PLANE0);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    auto smoke = board.smokes.begin();
    auto flame = board.flames.begin();
    bool smokeAdvanced = false;
    bool flameAdvanced = flameShown;
    int smokeSpot = 0;
    for (int row = 0; row < kBoardRows; ++row) {
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
        for (; smoke != board.smokes.end() && smoke->row == row; ++smoke) {
            if (scene.smokeEmitter == nullptr)
                continue;
            glPushMatrix();
            glTranslatef(smoke->column, 0.0f, smoke->row);
            cParticleShare share = smokeShare;
            share.offset = smokeSpot++;
            scene.smokeEmitter->Animate(freeList, !smokeAdvanced, share);
            smokeAdvanced = true;
            glPopMatrix();
        }
        if (flameShown) {
            // The picture holds the tongues' light already added up.
            glBlendFunc(GL_ONE, GL_ONE);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBindTexture(GL_TEXTURE_2D, scene.flamePicture.Texture());
            for (; flame != board.flames.end() && flame->row == row; ++flame)
                flamePicture.Show(scene, flame->column, flame->row);
            continue;
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        for (; flame != board.flames.end() && flame->row == row; ++flame) {
            if (scene.flameEmitter == nullptr)
                continue;
            glPushMatrix();
            glTranslatef(flame->column, 0.0f, flame->row);
            scene.flameEmitter->Animate(freeList, !flameAdvanced);
            flameAdvanced = true;
            glPopMatrix();
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CLIP_PLANE0);
}

void DrawHintArrow(const cSolverMove& hint, const cPiecePos& piece, int32_t timeMs)
{
    // A flat arrow hovering beside the piece, its tail at the piece's edge so
    // that it hides none of it, bobbing along the way to go; nearly two cells
    // long and rimmed in dark brown, so that it stands out on light floors as
    // on dark ones.
    const float bob = 0.15f * std::sin(static_cast<float>(timeMs) * 0.006f);
    glPushMatrix();
    glTranslatef(piece.x + 0.5f, 1.3f, piece.y + 0.5f);
    glRotatef(hint.dx > 0 ? 0.0f : hint.dx < 0 ? 180.0f : hint.dy < 0 ? 90.0f : -90.0f, 0.0f, 1.0f, 0.0f);
    constexpr float kSize = 1.9f;
    glTranslatef(0.45f + 0.45f * kSize + bob, 0.0f, 0.0f);
    glScalef(kSize, kSize, kSize);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // The rim is the same arrow grown by `rim` on every side, under the gold one.
    const auto shape = [](float rim, float y) {
        // Pointing along +x, lying in the floor's plane.
        glBegin(GL_TRIANGLES);
        glVertex3f(0.45f + 1.6f * rim, y, 0.0f);
        glVertex3f(-rim, y, -0.35f - 1.9f * rim);
        glVertex3f(-rim, y, 0.35f + 1.9f * rim);
        glEnd();
        glBegin(GL_QUADS);
        glVertex3f(0.0f, y, -0.14f - rim);
        glVertex3f(0.0f, y, 0.14f + rim);
        glVertex3f(-0.45f - rim, y, 0.14f + rim);
        glVertex3f(-0.45f - rim, y, -0.14f - rim);
        glEnd();
    };
    glColor4f(0.18f, 0.08f, 0.02f, 1.0f);
    shape(0.06f, 0.0f);
    glColor4f(1.0f, 0.88f, 0.25f, 1.0f);
    shape(0.0f, 0.01f);
    glPopAttrib();
    glPopMatrix();
}

void RebuildWalls(cBoardScene& scene, const cBoard& board)
{
    // The copied layer holds the walls: drawn again with the new ones.
    scene.sceneCache.Invalidate();
    CompileWalls(scene, board);
}
