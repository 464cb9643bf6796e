// picture_review OUTDIR: draws the generated pictures the way the screens show
// them (menu box over its background, level-set choice, help sheet, texts of
// both glyph sets, the board with every floor and wall) and writes each view
// as a PNG, for looking at the pictures in place. Run from anywhere on a
// display; reads the game folder of the build. The boards-floorN sheets show
// every floor with every wall, ball and cube.

#include "Font.h"
#include "PictureFile.h"
#include "Texture.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Draws fixed scenes with fixed-function OpenGL into the back buffer of a GLUT window and stores
// what it reads back as PNG files. The entry point creates the window, enters the game folder and
// loads the font, and only then do scenes run, since they need a GL context and relative picture
// names. A scene starts by resetting the GL state and placing its camera, and must be saved before
// the next one clears the buffer. The scenes share that GL state, so they put back what the reset
// does not cover. The board sheets read the buffer themselves, because they combine eight drawings
// into one picture.
constexpr int kW = 800, kH = 600;
std::string outDir;

// Leaves an identity modelview matrix current, so the caller sets its camera next. The depth mask
// is not reset here: a scene that turns it off has to turn it on again, or glClear would leave the
// old depths in place.
void Frame()
{
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kW) / kH, 0.95, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Lets a second pass over the same surface through at equal depth. The ball's reflection and
    // the shading of the walls rely on it; with GL_LESS they would be rejected.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    // Additive blending: black adds nothing and brighter texels lighten what is behind. It is set
    // while blending is off, so a scene only has to enable it; one that picks another function
    // must restore this one.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

// Reads the back buffer without a swap, so it must run after the scene is drawn and before the
// next one clears it.
void Save(const char* name)
{
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kW) * kH * 3), flipped(pixels.size());
    // Rows are packed without padding, which is what the buffer size of width x height x 3
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first and the image is written top row first, so output row 0
    // is taken from row 599 and row 599 from row 0.
    for (int y = 0; y < kH; ++y)
        std::copy_n(&pixels[static_cast<size_t>(kH - 1 - y) * kW * 3], kW * 3, &flipped[static_cast<size_t>(y) * kW * 3]);
    WritePng(outDir + "/" + name, flipped, kW, kH);
    std::printf("%s/%s\n", outDir.c_str(), name);
}

// Multiplies the camera onto the current matrix, so it belongs right after Frame. From 4.375 the
// plane z = 0 shows about 4.8 by 3.6 units.
void Look(double z) { gluLookAt(0, 0, z, 0, 0, 0, 0, 1, 0); }

// The common background of the menus, 7 x 7 behind the scene.
void Background()
{
    // With the eye at 4.375 this plane is 6.175 away, where the view spans about 6.8 by 5.1 units.
    // A quad of 7 has little to spare in width, so moving it or the camera back would bring its
    // edges into sight.
    glPushMatrix();
    glTranslatef(0, 0, -1.8f);
    glCallList(MakeQuadList(LoadTexture("F/T/Mousse.jpg", false, false), 7, 7));
    glPopMatrix();
}

// The menu box is four upright faces with no top or bottom, turned by the given angle in degrees
// about the vertical before it is tilted.
void Menu(double angle)
{
    Frame();
    Look(4.375);
    const char* faces[] = {"F/T/Partie.jpg", "F/T/Options.jpg", "F/T/Aide.jpg", "F/T/Quitter.jpg"};
    Background();
    glPushMatrix();
    glTranslatef(0, 0.2f, 0);
    glRotated(angle, 0, 1, 0);
    // The box is open and tilted, so the inner side of a far face can be seen over the near one;
    // culling would remove it.
    glDisable(GL_CULL_FACE);
    glRotatef(15, 1, 0, 0.8f);
    for (const char* face : faces) {
        glBindTexture(GL_TEXTURE_2D, LoadTexture(face, true, false));
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex3f(-1, -0.65f, 1);
        glTexCoord2f(1, 0); glVertex3f(1, -0.65f, 1);
        glTexCoord2f(1, 1); glVertex3f(1, 0.35f, 1);
        glTexCoord2f(0, 1); glVertex3f(-1, 0.35f, 1);
        glEnd();
        // The turns add up: the same quad at z = 1 is drawn at 0, 90, 180 and 270 degrees, the
        // second face landing on the right. The glPopMatrix below discards the sum.
        glRotatef(90, 0, 1, 0);
    }
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

void Choice(const cFont& font)
{
    Frame();
    Look(4.375);
    // Draws an opaque picture in the plane z = 0 and leaves the matrix as it was, so the positions
    // passed in do not add up.
    auto quad = [](const char* name, double w, double h, float x, float y) {
        const unsigned int list = MakeQuadList(LoadTexture(name, false, false), w, h);
        glPushMatrix();
        glTranslatef(x, y, 0);
        glCallList(list);
        glPopMatrix();
    };
    Background();
    quad("F/T/ChoixPartie.jpg", 2, 1, 0, 1);
    quad("F/T/LeftArrow.jpg", 0.75, 0.375, -1.9f, -0.7f);
    quad("F/T/RightArrow.jpg", 0.75, 0.375, 1.9f, -0.7f);
    glPushMatrix();
    glColor4f(1, 0.2f, 0.2f, 1);
    glTranslatef(0, -0.7f, 0);
    glRotatef(30, 0, 0, 1);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Scaling comes after the turn, so the offsets below are in tilted text units: 0.5 up is 0.2
    // in the scene. The two lines end up at +0.5 and -0.5 around the pivot at (0, -0.7).
    glScalef(0.4f, 0.4f, 0.4f);
    glTranslatef(0, 0.5f, 0);
    font.Print("Classique", 0, true);
    glTranslatef(0, -1, 0);
    font.Print("12 niveaux", 0, true);
    glPopMatrix();
    glPushMatrix();
    // The panel is plain colour, so texturing has to be off. Blending is still on from the text:
    // white at alpha 0.25 adds about 64 of 255 to each channel behind it.
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 0.25f);
    glBegin(GL_QUADS);
    glVertex3f(-1.25f, -1.7f, 0); glVertex3f(1.25f, -1.7f, 0); glVertex3f(1.25f, 0.3f, 0); glVertex3f(-1.25f, 0.3f, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The current colour tints textures, so it goes back to opaque white before the pictures on
    // the panel are drawn.
    glColor4f(1, 1, 1, 1);
    quad("F/T/Niveau.jpg", 1, 0.5, 0, 0);
    quad("F/T/LeftArrow.jpg", 0.5, 0.25, -0.9f, -0.9f);
    quad("F/T/RightArrow.jpg", 0.5, 0.25, 0.9f, -0.9f);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glTranslatef(-0.13f, -0.9f, 0);
    glScalef(0.7f, 0.7f, 0.7f);
    font.Print("3", 0, true);
    glPopMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// The options screen's texts over the background: both glyph sets, both colours.
void Texts(const cFont& font)
{
    Frame();
    Look(4.375);
    Background();
    glEnable(GL_BLEND);
    // The texts are tested against depth but write none. The mask is turned on again at the end
    // because the next glClear depends on it.
    glDepthMask(GL_FALSE);
    const char* lines[] = {"Volume de la musique", "Volume des sons", "Effacer les records", "Retour au menu"};
    for (int i = 0; i < 6; ++i) {
        glPushMatrix();
        glTranslatef(0, i < 4 ? 1.7f - 0.55f * (i == 0 ? 0 : i == 1 ? 2 : i == 2 ? 4 : 5) : 1.2f - 1.1f * (i - 4) - 0.2f, 0);
        // The first volume line and its number row are shown as selected: red, and one and a half
        // times the size of the others.
        const bool selected = i == 0 || i == 4;
        if (selected) {
            glColor4f(1, 0, 0, 1);
            glScalef(0.25f, 0.25f, 0.25f);
        } else {
            glColor4f(1, 1, 1, 1);
            glScalef(0.1667f, 0.1667f, 0.1667f);
        }
        if (i < 4) {
            font.Print(lines[i], 0, true);
        } else {
            // Multiplies the scale set above: 0.325 for the selected number row, about 0.217 for
            // the other.
            glScalef(1.3f, 1.3f, 1.3f);
            font.Print("0 1 2 3 4 5 6 7 8 9 10", 1, true);
        }
        glPopMatrix();
    }
    glColor4f(1, 0.4f, 0.6f, 1);
    glPushMatrix();
    glTranslatef(0, -1.75f, 0);
    glScalef(0.15f, 0.15f, 0.15f);
    font.Print("Appuyez sur espace", 1, true);
    glTranslatef(0, -1.2f, 0);
    font.Print("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", 0, true);
    glTranslatef(0, -1.2f, 0);
    font.Print("abcdefghijklmnopqrstuvwxyz !?.,;:()[]{}<>@#%&*+-=/", 1, true);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The help sheet is a unit square cut into 89 x 89 cells and bent into a wave along its width.
void Help()
{
    Frame();
    Look(4.375);
    Background();
    glBindTexture(GL_TEXTURE_2D, LoadTexture("F/T/Texte.jpg", false, false));
    // Puts the sheet 1.2 units in front of the eye at 4.375 and leans its top away by 20 degrees.
    // The last shift is applied to the vertices first and centres the square on the point it turns
    // about.
    glTranslatef(0, 0, 3.175f);
    glRotatef(-20, 1, 0, 0);
    glTranslatef(-0.5f, -0.5f, 0);
    const double d = 1.0 / 89;
    glBegin(GL_QUADS);
    for (int c = 0; c < 89; ++c)
        for (int r = 0; r < 89; ++r) {
            const double x0 = c * d, x1 = x0 + d, y0 = r * d, y1 = y0 + d;
            // Height depends on the column alone, with 90 steps to a full wave. The right edge of
            // column c uses the same value as the left edge of column c + 1 (12 / 90 for c = 0),
            // so the strips meet without cracks.
            const double z0 = 0.1 * std::sin((c + 10 + 1) / 90.0 * 6.283185308);
            const double z1 = 0.1 * std::sin((c + 11 + 1) / 90.0 * 6.283185308);
            glTexCoord2d(x0, y0); glVertex3d(x0, y0, z0);
            glTexCoord2d(x1, y0); glVertex3d(x1, y0, z1);
            glTexCoord2d(x1, y1); glVertex3d(x1, y1, z1);
            glTexCoord2d(x0, y1); glVertex3d(x0, y1, z0);
        }
    glEnd();
}

void Intro(const char* name)
{
    Frame();
    gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Adding the picture to a black ground at alpha 1 gives the picture itself.
    glCallList(MakeQuadList(LoadTexture(name, false, false), 2, 1));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The board: backdrop, floor and border, a few walls, a glow, the ball and the cube.
bool Wall(int x, int z)
{
    // One string per row of z, one character per column of x: 12 strings of 16. Changing the size
    // means changing the limits below and the loops of the board too.
    static const char* rows[] = {"................", ".WWW......W.....", ".W........W..WW.", ".W...WW...W..WW.",
                                 "......W.........", "..........WWWW..", "...WW...........", "...W.......W....",
                                 "...W..WW...W....", "...........W....", "WW..........WWW.", "................"};
    // The limits are tested before the index is used, so callers may ask about neighbours off the
    // board. They count as open: the wall at (0, 10) gets its left side because (-1, 10) is no
    // wall.
    return x >= 0 && z >= 0 && x < 16 && z < 12 && rows[z][x] == 'W';
}

// Draws one side of the unit cell at the current origin, h units high, with the bound texture
// stretched over it whole. Corners run counter-clockwise seen from outside the cell, as face
// culling requires. Walls use it at height 0.5 for their shading, cubes at height 1.
void Side(int face, double h)
{
    glBegin(GL_QUADS);
    switch (face) {
    case 0:  // left
        glTexCoord2d(0, 0); glVertex3d(0, h, 1); glTexCoord2d(1, 0); glVertex3d(0, h, 0);
        glTexCoord2d(1, 1); glVertex3d(0, 0, 0); glTexCoord2d(0, 1); glVertex3d(0, 0, 1);
        break;
    case 1:  // right
        glTexCoord2d(0, 0); glVertex3d(1, h, 0); glTexCoord2d(1, 0); glVertex3d(1, h, 1);
        glTexCoord2d(1, 1); glVertex3d(1, 0, 1); glTexCoord2d(0, 1); glVertex3d(1, 0, 0);
        break;
    case 2:  // near
        glTexCoord2d(1, 0); glVertex3d(1, h, 1); glTexCoord2d(0, 0); glVertex3d(0, h, 1);
        glTexCoord2d(0, 1); glVertex3d(0, 0, 1); glTexCoord2d(1, 1); glVertex3d(1, 0, 1);
        break;
    default:  // far
        glTexCoord2d(1, 0); glVertex3d(0, h, 0); glTexCoord2d(0, 0); glVertex3d(1, h, 0);
        glTexCoord2d(0, 1); glVertex3d(1, 0, 0); glTexCoord2d(1, 1); glVertex3d(0, 0, 0);
    }
    glEnd();
}

// The picture number goes into the file name, Ball0.jpg to Ball3.jpg or Cube0.jpg to Cube3.jpg.
// The position is the cell's low corner: a cube fills x to x + 1, a ball is centred at + 0.5.
struct cPiece {
    int picture;
    int x, z;
};

// The flames' glow colour: the middle of the flame effect's end colour range.
constexpr float kGlow[4] = {0.925f, 0.225f, 0.025f, 0.325f};

// Draws from back to front in stages: backdrop, floor and border, glow, walls, then balls and
// cubes. Several stages rely on what the earlier ones left out of the depth buffer, so the order
// matters. The result stays in the back buffer for the caller to read.
void DrawBoard(int floor, int wall, const std::vector<cPiece>& balls, const std::vector<cPiece>& cubes)
{
    Frame();
    gluLookAt(8, 12, 18, 8, 0.5, 6, 0, 1, 0);
    // Backdrop.
    const char* roomNames[] = {"F/T/left.jpg", "F/T/right.jpg", "F/T/down.jpg", "F/T/front.jpg"};
    unsigned int room[4];
    for (int i = 0; i < 4; ++i)
        room[i] = LoadTexture(roomNames[i], false, true);
    // Turning the depth test off also stops depth writes, so the backdrop leaves no trace there
    // and whatever is drawn later covers it.
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glRotatef(-25, 1, 0, 0);
    // The box runs from 0 to 400 on each axis; this centres it on the origin before the tilt above
    // is applied, so the camera stands inside it.
    glTranslatef(-200, -200, -200);
    // Each row of v holds one corner: two texture coordinates, then x, y and z.
    auto face = [](unsigned int t, const double (*v)[5]) {
        glBindTexture(GL_TEXTURE_2D, t);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2d(v[i][0], v[i][1]);
            glVertex3d(v[i][2], v[i][3], v[i][4]);
        }
        glEnd();
    };
    const double front[4][5] = {{1, 1, 0, 400, 0}, {1, 0, 0, 0, 0}, {0, 0, 400, 0, 0}, {0, 1, 400, 400, 0}};
    const double left[4][5] = {{1, 0, 0, 0, 400}, {0, 0, 0, 0, 0}, {0, 1, 0, 400, 0}, {1, 1, 0, 400, 400}};
    const double right[4][5] = {{1, 0, 400, 0, 0}, {0, 0, 400, 0, 400}, {0, 1, 400, 400, 400}, {1, 1, 400, 400, 0}};
    const double down[4][5] = {{0, 1, 400, 0, 400}, {1, 1, 400, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 400}};
    face(room[3], front);
    face(room[0], left);
    face(room[1], right);
    face(room[2], down);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);

    char name[64];
    std::snprintf(name, sizeof name, "F/T/Floor%d.jpg", floor);
    glBindTexture(GL_TEXTURE_2D, LoadTexture(name, true, false));
    glBegin(GL_QUADS);
    // One repeat of the picture covers 4 x 4 cells: 4 repeats over 16 and 3 over 12. The border
    // below keeps the same 4 units to a repeat along its length.
    glTexCoord2d(0, 0); glVertex3d(16, 0, 0); glTexCoord2d(4, 0); glVertex3d(0, 0, 0);
    glTexCoord2d(4, 3); glVertex3d(0, 0, 12); glTexCoord2d(0, 3); glVertex3d(16, 0, 12);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, LoadTexture("F/T/Brick.jpg", true, false));
    glBegin(GL_QUADS);
    glTexCoord2d(0, 1); glVertex3d(0, -0.5, 0); glTexCoord2d(3, 1); glVertex3d(0, -0.5, 12);
    glTexCoord2d(3, 0); glVertex3d(0, 0.01, 12); glTexCoord2d(0, 0); glVertex3d(0, 0.01, 0);
    glTexCoord2d(0, 1); glVertex3d(0, -0.5, 12); glTexCoord2d(4, 1); glVertex3d(16, -0.5, 12);
    glTexCoord2d(4, 0); glVertex3d(16, 0.01, 12); glTexCoord2d(0, 0); glVertex3d(0, 0.01, 12);
    glTexCoord2d(0, 1); glVertex3d(16, -0.5, 12); glTexCoord2d(3, 1); glVertex3d(16, -0.5, 0);
    glTexCoord2d(3, 0); glVertex3d(16, 0.01, 0); glTexCoord2d(0, 0); glVertex3d(16, 0.01, 12);
    glEnd();

    // Glow under two flames.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, LoadTexture("F/T/lightmap.jpg", true, false));
    for (auto [fx, fz] : {std::pair<int, int>{7, 4}, {12, 8}}) {
        glPushMatrix();
        glTranslated(fx, 0, fz);
        glColor4f(kGlow[0], kGlow[1], kGlow[2], kGlow[3]);
        // The glow goes over the floor without a depth test and writes no depth, so the walls and
        // pieces drawn later cover it. Its quad reaches half a cell beyond the flame's cell on
        // each side.
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glTexCoord2d(1, 0); glVertex3d(1.5, 0.1, -0.5); glTexCoord2d(0, 0); glVertex3d(-0.5, 0.1, -0.5);
        glTexCoord2d(0, 1); glVertex3d(-0.5, 0.1, 1.5); glTexCoord2d(1, 1); glVertex3d(1.5, 0.1, 1.5);
        glEnd();
        glEnable(GL_DEPTH_TEST);
        glPopMatrix();
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);

    std::snprintf(name, sizeof name, "F/T/Wall%d.jpg", wall);
    const unsigned int wallTexture = LoadTexture(name, true, false);
    const unsigned int shade = LoadTexture("F/T/Smoke.jpg", true, false);
    // Start of a cell's quarter of the wall picture, which spans four cells. The extra + 4 is for
    // negative input, as % keeps the sign: -1 gives 0.75, 5 gives 0.25.
    auto mod4 = [](int v) { return ((v % 4) + 4) % 4 / 4.0; };
    for (int z = 0; z < 12; ++z)
        for (int x = 0; x < 16; ++x) {
            if (!Wall(x, z))
                continue;
            glPushMatrix();
            glTranslated(x, 0, z);
            const double s0 = mod4(x), s1 = s0 + 0.25, t0 = mod4(z), t1 = t0 + 0.25;
            glColor4f(1, 1, 1, 1);
            glBindTexture(GL_TEXTURE_2D, wallTexture);
            glBegin(GL_QUADS);
            if (z >= 6 && !Wall(x, z - 1)) {
                const double u = mod4(z - 1);
                glTexCoord2d(s0, u + 0.125); glVertex3d(0, 0, 0); glTexCoord2d(s0, u + 0.25); glVertex3d(0, 0.5, 0);
                glTexCoord2d(s1, u + 0.25); glVertex3d(1, 0.5, 0); glTexCoord2d(s1, u + 0.125); glVertex3d(1, 0, 0);
            }
            // Sides touching another wall are hidden and left out. The picture runs on from the
            // top over this edge at the same scale: half a unit of height is 0.125 of it. For z =
            // 2 the edge is at 0.75 and the foot at 0.875.
            if (!Wall(x, z + 1)) {
                glTexCoord2d(s1, t1); glVertex3d(1, 0.5, 1); glTexCoord2d(s0, t1); glVertex3d(0, 0.5, 1);
                glTexCoord2d(s0, t1 + 0.125); glVertex3d(0, 0, 1); glTexCoord2d(s1, t1 + 0.125); glVertex3d(1, 0, 1);
            }
            if (!Wall(x - 1, z)) {
                const double v = mod4(x - 1);
                glTexCoord2d(v + 1, t1); glVertex3d(0, 0.5, 1); glTexCoord2d(v + 1, t0); glVertex3d(0, 0.5, 0);
                glTexCoord2d(v + 0.875, t0); glVertex3d(0, 0, 0); glTexCoord2d(v + 0.875, t1); glVertex3d(0, 0, 1);
            }
            if (!Wall(x + 1, z)) {
                const double w = mod4(x + 1);
                glTexCoord2d(w, t0); glVertex3d(1, 0.5, 0); glTexCoord2d(w, t1); glVertex3d(1, 0.5, 1);
                glTexCoord2d(w + 0.125, t1); glVertex3d(1, 0, 1); glTexCoord2d(w + 0.125, t0); glVertex3d(1, 0, 0);
            }
            glEnd();
            // Darkens instead of adding: what is there is multiplied by one minus the shade, so
            // black leaves it alone and a quarter grey keeps 75 percent. The shade lies exactly on
            // the sides just drawn.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            glBindTexture(GL_TEXTURE_2D, shade);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            if (!Wall(x, z + 1)) Side(2, 0.5);
            if (!Wall(x, z - 1)) Side(3, 0.5);
            if (!Wall(x - 1, z)) Side(0, 0.5);
            if (!Wall(x + 1, z)) Side(1, 0.5);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            // Puts back the additive function that the ball's reflection needs.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            // The top is drawn after the shading and so stays unshaded; the shade picture is still
            // bound and has to be replaced first.
            glBindTexture(GL_TEXTURE_2D, wallTexture);
            glBegin(GL_QUADS);
            glTexCoord2d(s1, t0); glVertex3d(1, 0.5, 0); glTexCoord2d(s0, t0); glVertex3d(0, 0.5, 0);
            glTexCoord2d(s0, t1); glVertex3d(0, 0.5, 1); glTexCoord2d(s1, t1); glVertex3d(1, 0.5, 1);
            glEnd();
            glPopMatrix();
        }

    // Ball with its reflection, and the cube.
    GLUquadric* q = gluNewQuadric();
    // Sphere mapping works out its coordinates from the normals, so the reflection needs them. The
    // quadric's own texture coordinates serve the first pass, in which generation is off.
    gluQuadricNormals(q, GLU_SMOOTH);
    gluQuadricTexture(q, GL_TRUE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    for (const cPiece& ball : balls) {
        glPushMatrix();
        glTranslated(ball.x + 0.5, 0.5, ball.z + 0.5);
        // Turns each ball by a different angle, 70, 110, 150 or 190 degrees, so that more than the
        // pole of its picture shows.
        glRotated(70 + 40 * ball.picture, 0.3, 0.8, 0.2);
        std::snprintf(name, sizeof name, "F/T/Ball%d.jpg", ball.picture);
        glBindTexture(GL_TEXTURE_2D, LoadTexture(name, true, false));
        gluSphere(q, 0.5, 20, 10);
        glBindTexture(GL_TEXTURE_2D, LoadTexture("F/T/Envroll.jpg", true, false));
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        // Same radius and same 20 x 10 division as the first pass, so the depths agree and the
        // reflection passes the depth test. Change both calls together.
        gluSphere(q, 0.5, 20, 10);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glPopMatrix();
    }
    gluDeleteQuadric(q);

    for (const cPiece& cube : cubes) {
        glPushMatrix();
        glTranslated(cube.x, 0, cube.z);
        std::snprintf(name, sizeof name, "F/T/Cube%d.jpg", cube.picture);
        glBindTexture(GL_TEXTURE_2D, LoadTexture(name, true, false));
        // Four sides and then the top; the cube stands on the floor, so its underside is not
        // drawn.
        for (int s = 0; s < 4; ++s)
            Side(s, 1);
        glBegin(GL_QUADS);
        glTexCoord2d(1, 0); glVertex3d(1, 1, 0); glTexCoord2d(0, 0); glVertex3d(0, 1, 0);
        glTexCoord2d(0, 1); glVertex3d(0, 1, 1); glTexCoord2d(1, 1); glVertex3d(1, 1, 1);
        glEnd();
        glPopMatrix();
    }
}

// One board as the play screen shows it: one ball, one cube.
void Board(int floor, int wall, int ball, int cube, const char* file)
{
    DrawBoard(floor, wall, {{ball, 5, 9}}, {{cube, 9, 7}});
    Save(file);
}

// Every pairing the play screen may draw: one sheet per floor with the eight
// walls, each board holding all four balls and all four cubes (beside walls,
// beside a flame's glow, in the open, near the border), at half size so that
// what reads at a glance shows.
void BoardSheets()
{
    // Nothing checks these cells against the walls, so a changed position or wall layout has to be
    // compared with the rows above by hand.
    const std::vector<cPiece> balls{{0, 5, 9}, {1, 9, 2}, {2, 14, 8}, {3, 7, 5}};
    const std::vector<cPiece> cubes{{0, 9, 7}, {1, 13, 1}, {2, 4, 8}, {3, 2, 11}};
    // Tiles are 400 x 300 and the sheet 1600 x 600. Halving needs an even window size, and the
    // grid must hold all eight walls.
    constexpr int kCols = 4, kRows = 2, kTileW = kW / 2, kTileH = kH / 2;
    const int sheetW = kTileW * kCols, sheetH = kTileH * kRows;
    std::vector<unsigned char> pixels(static_cast<size_t>(kW) * kH * 3);
    for (int floor = 0; floor < 6; ++floor) {
        std::vector<unsigned char> sheet(static_cast<size_t>(sheetW) * sheetH * 3);
        for (int wall = 0; wall < 8; ++wall) {
            DrawBoard(floor, wall, balls, cubes);
            glFinish();
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            // Tiles fill the sheet row by row: wall 5 goes to column 1 of row 1, at (400, 300).
            const int ox = (wall % kCols) * kTileW, oy = (wall / kCols) * kTileH;
            for (int y = 0; y < kTileH; ++y)
                for (int x = 0; x < kTileW; ++x)
                    for (int k = 0; k < 3; ++k) {
                        int sum = 0;
                        // Averages 2 x 2 pixels and turns the picture upright in the same step:
                        // tile row 0 takes rows 599 and 598 of the buffer, tile row 299 takes rows
                        // 1 and 0.
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum += pixels[(static_cast<size_t>(kH - 1 - (2 * y + dy)) * kW + 2 * x + dx) * 3 + k];
                        // Adding 2 rounds to nearest: a sum of 42 gives 11. The largest sum, 1020,
                        // gives 255 and still fits a byte.
                        sheet[(static_cast<size_t>(oy + y) * sheetW + ox + x) * 3 + k] = static_cast<unsigned char>((sum + 2) / 4);
                    }
        }
        char file[32];
        std::snprintf(file, sizeof file, "boards-floor%d.png", floor);
        WritePng(outDir + "/" + file, sheet, sheetW, sheetH);
        std::printf("%s/%s\n", outDir.c_str(), file);
    }
}

void Congratulations()
{
    Frame();
    gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
    const unsigned int floor = LoadTexture("F/T/Floor2.jpg", false, false);
    glBindTexture(GL_TEXTURE_2D, floor);
    glBegin(GL_QUADS);
    glTexCoord2d(1, 0); glVertex3d(-0.6, -0.6, 0); glTexCoord2d(0, 0); glVertex3d(0.6, -0.6, 0);
    glTexCoord2d(0, 1); glVertex3d(0.6, 0.6, 0); glTexCoord2d(1, 1); glVertex3d(-0.6, 0.6, 0);
    glEnd();
    // The title turns about the viewing axis, so it stays in the plane of the floor picture and
    // passes the depth test at equal depth.
    glRotatef(-20, 0, 0, 1);
    // The name holds the single byte E9, é in Latin-1; typed as é in a UTF-8 source it would be
    // two bytes and name another file. The escape ends by itself because l is not a hex digit.
    glCallList(MakeQuadList(LoadTexture("F/T/F\xE9licitations.jpg", false, false), 1, 0.5));
}

} // namespace

// Returns 2 when the output folder is not given, 1 when the game folder cannot be entered and 0 at
// the end.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_review OUTDIR\n");
        return 2;
    }
    // Copied before glutInit, which removes the options it knows from argv.
    outDir = argv[1];
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kW, kH);
    glutCreateWindow("picture review");
    // Picture names are relative to the game folder, so this comes before the first load, that of
    // the font.
    if (chdir(TORVANE_GAME_DIR) != 0)
        return 1;
    // Drawing and reading both use the back buffer, so no swap or GLUT main loop is needed.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    cFont font("F/T/Font.jpg", true);

    Menu(0);
    Save("menu.png");
    // A negative angle swings the right-hand face, Options, towards the viewer.
    Menu(-35);
    Save("menu-turning.png");
    Choice(font);
    Save("choice.png");
    Texts(font);
    Save("texts.png");
    Help();
    Save("help.png");
    Intro("F/T/Orlen.jpg");
    Save("intro-studio.png");
    Intro("F/T/Torvane.jpg");
    Save("intro-title.png");
    Congratulations();
    Save("congratulations.png");
    for (int i = 0; i < 8; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "board-%d.png", i);
        // Walls run through all eight while floors start again after six; ball and cube numbers
        // differ on each board. Board 7 has floor 1, wall 7, ball 3 and cube 0.
        Board(i % 6, i, i % 4, (i + 1) % 4, file);
    }
    BoardSheets();
    return 0;
}
