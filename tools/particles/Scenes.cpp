/*
 * Draws a particle emitter within a simple version of the screen it belongs to, using
 * fixed-function OpenGL. ScreenOfFile turns an ini file name into one of the screen names that
 * MakeScene and the scenes compare against; MakeScene gives "game" its own scene and sends every
 * other name to cFrontScene. Each DrawFrame sets up the view again, draws the surroundings, then
 * animates the emitter with blending on and depth writes off. OpenGL state is shared between all
 * the helpers, so each step puts back what the next one expects. A front scene needs Prepare
 * before its first DrawFrame, because that places the emitter and copies the darken setting.
 */
#include "tools/particles/Scenes.h"

#include "platform/Clock.h"
#include "particles/Emitter.h"
#include "services/Font.h"
#include "platform/Random.h"
#include "particles/RandomBetween.h"
#include "tools/particles/StandIns.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cctype>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The game's fixed state and the projection its reshape callback sets.
void SetUpView(const cSceneSettings& s)
{
    glShadeModel(GL_SMOOTH);
    // Less-or-equal lets a quad drawn later at the same depth cover an earlier one, as the title
    // does over the background at z = 0.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, s.width, s.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Zoom divides the tangent of the half angle, not the angle, so the picture scales evenly.
    // Zoom 1 gives 45 degrees; zoom 2 gives 2 * atan(0.4142 / 2), about 23.4 degrees.
    const double fov = 2 * std::atan(std::tan(22.5 * kPi / 180) / s.zoom) * 180 / kPi;
    gluPerspective(fov, static_cast<double>(s.width) / s.height, 0.95, 1000.0);
    glMatrixMode(GL_MODELVIEW);
}

void LookAt(double ex, double ey, double ez, double cx, double cy, double cz)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(ex, ey, ez, cx, cy, cz, 0, 1, 0);
}

unsigned int TextureOrNone(const char* name)
{
    return LoadTexture(name, false, false);
}

// A quad in the plane z = 0 from (x0, y0) to (x1, y1), textured when texture is
// a real one, else in the current colour.
void FlatQuad(double x0, double y0, double x1, double y1, unsigned int texture)
{
    const bool textured = texture != kNoTexture;
    if (textured)
        glBindTexture(GL_TEXTURE_2D, texture);
    else
        glDisable(GL_TEXTURE_2D);
    // The corners run counter-clockwise seen from +z only while x0 < x1 and y0 < y1. With either
    // pair swapped, face culling would drop the quad.
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3d(x0, y0, 0);
    glTexCoord2d(1, 0);
    glVertex3d(x1, y0, 0);
    glTexCoord2d(1, 1);
    glVertex3d(x1, y1, 0);
    glTexCoord2d(0, 1);
    glVertex3d(x0, y1, 0);
    glEnd();
    // Texturing is turned back on in both cases, so callers can count on it after a plain quad.
    glEnable(GL_TEXTURE_2D);
}

void SetBlend(bool darken)
{
    // Darkening multiplies what is already there by one minus the source colour: a source of 0.25
    // leaves 75% of it. The other mode adds the source, weighted by its alpha, and can only
    // brighten.
    if (darken)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void AnimateTransparent(cEmitter& emitter, cParticle*& freeList, bool darken)
{
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    SetBlend(darken);
    emitter.Animate(freeList, true);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Depth writes must be on again before the next frame, since glClear leaves the depth buffer
    // untouched while the mask is off.
    glDepthMask(GL_TRUE);
}

// The play screen: the board seen from the default camera, the effect drawn at
// one cell, with the flickering glow under a flame.
class cGameScene : public cScene {
public:
    explicit cGameScene(const cSceneSettings& s)
        : settings(s)
    {
        floor = TextureOrNone("F/T/Floor0.jpg");
        glow = TextureOrNone("F/T/lightmap.jpg");
        // The floor may stay missing because DrawFrame tests for it, but the glow is bound without
        // a test and so needs a texture here.
        if (glow == kNoTexture)
            glow = MakeStandInTexture("spot");
    }
    void Prepare(cEmitter&) override {}
    void DrawFrame(cEmitter& e, cParticle*& freeList, bool) override
    {
        SetUpView(settings);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LookAt(8, 12, 18, 8, 0.5, 6);
        // Floor: the picture repeats every four cells.
        glColor4d(0.55, 0.5, 0.45, 1);
        if (floor != kNoTexture) {
            glColor4d(1, 1, 1, 1);
            glBindTexture(GL_TEXTURE_2D, floor);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Wound to face upwards, towards the camera; the reverse order would be culled. Texture
        // coordinates 4 by 3 over 16 by 12 units give one repeat per four units.
        glBegin(GL_QUADS);
        glTexCoord2d(0, 0);
        glVertex3d(16, 0, 0);
        glTexCoord2d(4, 0);
        glVertex3d(0, 0, 0);
        glTexCoord2d(4, 3);
        glVertex3d(0, 0, 12);
        glTexCoord2d(0, 3);
        glVertex3d(16, 0, 12);
        glEnd();
        glEnable(GL_TEXTURE_2D);

        glPushMatrix();
        glTranslated(kColumn, 0, kRow);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The glow is drawn only in the additive mode and relies on the blend function set by
        // SetUpView. A new colour between the emitter's end colour limits is picked each frame,
        // which makes it flicker.
        if (!settings.darken) {
            glColor4d(RandomBetween(e.endColorMin.r, e.endColorMax.r), RandomBetween(e.endColorMin.g, e.endColorMax.g),
                      RandomBetween(e.endColorMin.b, e.endColorMax.b), RandomBetween(e.endColorMin.a, e.endColorMax.a));
            glBindTexture(GL_TEXTURE_2D, glow);
            glDisable(GL_DEPTH_TEST);
            glBegin(GL_QUADS);
            glTexCoord2d(1, 0);
            // The quad is two units wide and centred on (0.5, 0.5), the middle of the cell whose
            // corner is the translated origin.
            glVertex3d(1.5, 0.1, -0.5);
            glTexCoord2d(0, 0);
            glVertex3d(-0.5, 0.1, -0.5);
            glTexCoord2d(0, 1);
            glVertex3d(-0.5, 0.1, 1.5);
            glTexCoord2d(1, 1);
            glVertex3d(1.5, 0.1, 1.5);
            glEnd();
            glEnable(GL_DEPTH_TEST);
        }
        glPopMatrix();
        glPushMatrix();
        glTranslated(kColumn, 0, kRow);
        // This call also turns blending off and depth writes on again, undoing the settings made
        // before the glow.
        AnimateTransparent(e, freeList, settings.darken);
        glPopMatrix();
    }

private:
    static constexpr double kColumn = 8, kRow = 6;
    cSceneSettings settings;
    unsigned int floor, glow;
};

// Screens that look at the origin along -z: the intro, the menus, the options
// and the congratulations.
class cFrontScene : public cScene {
public:
    explicit cFrontScene(const cSceneSettings& s)
        : settings(s)
    {
        if (s.screen == "menu") {
            background = TextureOrNone("F/T/Mousse.jpg");
        } else if (s.screen == "congratulations") {
            background = TextureOrNone("F/T/Floor2.jpg");
            // The hex escape ends at the l, which is not a hex digit, so the name holds the single
            // byte 0xE9 there.
            title = TextureOrNone("F/T/F\xE9licitations.jpg");
        } else if (s.screen == "options") {
            font.Load("F/T/Font.jpg", true);
        }
        toggles[0] = 0;
        toggles[1] = 1;
        toggles[2] = 0;
    }

    void Prepare(cEmitter& e) override { Place(e, settings.spot); }

    void DrawFrame(cEmitter& e, cParticle*& freeList, bool first) override
    {
        SetUpView(settings);
        const std::string& screen = settings.screen;
        const bool keepsColour = screen == "congratulations";
        glClearColor(0, 0, 0, 1);
        // After the first frame, congratulations clears depth only, so earlier colours stay
        // wherever nothing is drawn over them.
        glClear(keepsColour && !first ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // At zoom 1 the visible half height at the origin is the distance times 0.4142: about 1.24
        // from 3.0 and 1.81 from 4.375.
        const double eye = screen == "intro" || screen == "congratulations" ? 3.0 : 4.375;
        LookAt(0, 0, eye, 0, 0, 0);

        // Restarting comes before any drawing, so the new place and blend mode already apply to
        // this frame.
        if (settings.restart && !e.IsAlive() && !first)
            Restart(e);

        if (screen == "intro")
            DrawIntroContext();
        else if (screen == "menu")
            DrawMenuContext();
        else if (screen == "congratulations")
            DrawCongratulationsContext();

        if (screen == "options") {
            DrawOptions(e, freeList);
            return;
        }
        AnimateTransparent(e, freeList, darken);
    }

private:
    void Place(cEmitter& e, int spot)
    {
        const std::string& screen = settings.screen;
        if (screen == "menu" || screen == "congratulations") {
            const double xs[3] = {0.9, 0.0, -0.9};
            // The double modulo wraps negative spots too: -1 gives (-1 + 3) % 3 = 2, so x is -0.9.
            // The emitter's y is left as it was.
            e.pos.x = xs[((spot % 3) + 3) % 3];
        } else if (screen == "partie") {
            const double xs[4] = {1.5, -1.5, 1.5, -1.5};
            const double ys[4] = {0.7, 0.7, -1.0, -1.0};
            e.pos.x = xs[((spot % 4) + 4) % 4];
            e.pos.y = ys[((spot % 4) + 4) % 4];
        }
        darken = settings.darken;
    }

    // The screens' own choice of the next place, from the program's generator.
    void Restart(cEmitter& e)
    {
        const std::string& screen = settings.screen;
        const int q = NextRandom();
        if (screen == "menu") {
            // Scales a number in 0..32767 to 0..2: 20000 * 3 / 32768 is 1. The congratulations
            // branch depends on that range, as it indexes toggles without wrapping.
            Place(e, q * 3 / 32768);
        } else if (screen == "partie") {
            Place(e, q * 4 / 32768);
        } else if (screen == "congratulations") {
            const int k = q * 3 / 32768;
            toggles[k] ^= 1;
            Place(e, k);
            // Must follow Place, which resets darken to the setting. Each place alternates on its
            // own: the first restart at place 0 flips its toggle to 1 and brightens, the next one
            // there darkens.
            darken = toggles[k] == 0;
        }
        e.Start(-1);
    }

    void DrawIntroContext()
    {
        // The pictures: a 2 x 1 quad at the origin, shown as a dim frame.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glColor4d(0.18, 0.18, 0.22, 1);
        FlatQuad(-1, -0.5, 1, 0.5, kNoTexture);
        glColor4d(0, 0, 0, 1);
        glDisable(GL_BLEND);
        // With blending off, the black inner quad overwrites the grey one and leaves a border 0.02
        // wide; added instead, black would change nothing. Neither quad writes depth.
        FlatQuad(-0.98, -0.48, 0.98, 0.48, kNoTexture);
        glDepthMask(GL_TRUE);
    }

    void DrawMenuContext()
    {
        glPushMatrix();
        glTranslated(0, 0, -1.8);
        glColor4d(0.25, 0.3, 0.25, 1);
        // White leaves the texture's own colours unchanged, while the tint above is for the
        // untextured quad.
        if (background != kNoTexture)
            glColor4d(1, 1, 1, 1);
        FlatQuad(-3.5, -3.5, 3.5, 3.5, background);
        glPopMatrix();
        // The box's front face, tilted as the box is.
        glPushMatrix();
        // Transforms apply to the vertices from the last call to the first: the face moves forward
        // by 1, tilts about the box's centre, then rises by 0.2.
        glTranslated(0, 0.2, 0);
        glRotated(15, 1, 0, 0.8);
        glTranslated(0, 0, 1);
        glColor4d(0.45, 0.4, 0.55, 1);
        FlatQuad(-1, -0.65, 1, 0.35, kNoTexture);
        glPopMatrix();
    }

    void DrawCongratulationsContext()
    {
        glColor4d(0.4, 0.4, 0.45, 1);
        if (background != kNoTexture)
            glColor4d(1, 1, 1, 1);
        FlatQuad(-0.6, -0.6, 0.6, 0.6, background);
        glPushMatrix();
        // A twentieth of a degree per millisecond, clockwise: 1000 ms turns the title by 50
        // degrees, and a full turn takes 7.2 seconds.
        glRotated(-ElapsedMilliseconds() / 20.0, 0, 0, 1);
        glColor4d(0.8, 0.7, 0.2, 1);
        if (title != kNoTexture)
            glColor4d(1, 1, 1, 1);
        FlatQuad(-0.5, -0.25, 0.5, 0.25, title);
        glPopMatrix();
    }

    // The two volume scales, the music one selected, with the marker drawn on
    // each at its level.
    void DrawOptions(cEmitter& e, cParticle*& freeList)
    {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        const int levels[2] = {7, 4};
        for (int row = 0; row < 2; ++row) {
            const bool selected = row == 0;
            glPushMatrix();
            glTranslated(0, 1.2 - row, 0);
            glPushMatrix();
            if (selected)
                glScaled(1.5, 1.5, 1.5);
            // The scale above also stretches this offset. For level 7 in the selected row, x is (7
            // * 0.272 - 1.39) * 1.5, about 0.77, which matches the place of the 7 in the scale
            // below.
            glTranslated(levels[row] * 0.272 - 1.39, -0.25, 0);
            SetBlend(darken);
            e.Animate(freeList, true);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            // Dropping the marker's transform here keeps its offset and scale out of the digits,
            // which have a scale of their own.
            glPopMatrix();
            const double scale = (selected ? 0.25 : 0.1667) * 1.3;
            glColor4d(1, selected ? 0 : 1, selected ? 0 : 1, 1);
            glScaled(scale, scale, scale);
            if (font.texture != kNoTexture && font.texture != 0) {
                font.Print("0 1 2 3 4 5 6 7 8 9 10", 1, true);
            } else {
                // No font picture: a small bar where each digit stands.
                for (int v = 0; v <= 10; ++v) {
                    // 22 is the length of the printed string, so the row starts half its width to
                    // the left, and each number with its space takes 1.25. For 7 this gives 2.375,
                    // or about 0.77 after scaling by 0.325.
                    const double x = -0.3125 * 22 + 1.25 * v + 0.5;
                    FlatQuad(x - 0.12, -0.3, x + 0.12, 0.3, kNoTexture);
                }
            }
            glPopMatrix();
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    cSceneSettings settings;
    cFont font;
    unsigned int background = kNoTexture;
    unsigned int title = kNoTexture;
    // One flag for each of the three congratulations places, flipped when a restart picks that
    // place.
    int toggles[3];
    bool darken = false;
};

}  // namespace

std::string ScreenOfFile(const std::string& fileName)
{
    // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole name is
    // kept. "data/Menu.INI" becomes "menu.ini" after lowering and gives "menu".
    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    for (char& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (base == "game.ini")
        return "game";
    if (base == "intro.ini")
        return "intro";
    if (base == "menu.ini")
        return "menu";
    if (base == "partie.ini")
        return "partie";
    if (base == "optionsps.ini")
        return "options";
    if (base == "congratulations.ini")
        return "congratulations";
    return "";
}

bool DarkensByDefault(const std::string& screen, const std::string& section)
{
    // Both comparisons are case-sensitive: the screen has to be in the lower-case form
    // ScreenOfFile returns.
    return screen == "game" && section == "Smoke";
}

std::unique_ptr<cScene> MakeScene(const cSceneSettings& settings)
{
    if (settings.screen == "game")
        return std::make_unique<cGameScene>(settings);
    // Also takes names with no branch of their own; such a scene draws just the emitter, seen from
    // 4.375 away.
    return std::make_unique<cFrontScene>(settings);
}
