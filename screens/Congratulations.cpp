#include "screens/Congratulations.h"

#include "platform/Language.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "screens/LeaveKey.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// x of the burst for each place: right, centre, left.
constexpr double kSpotX[cCongratulations::kSpotCount] = {0.9, 0.0, -0.9};

// Doubles from 1 until the value fits: 800 gives 1024, 1024 stays 1024, and zero or less gives 1.
int PowerOfTwoAtLeast(int value)
{
    int size = 1;
    while (size < value)
        size *= 2;
    return size;
}

// Darkening multiplies the screen by one minus the spark's colour, so a white spark leaves black
// and a black one changes nothing. Otherwise the colour, scaled by its alpha, is added.
void SetBurstBlending(bool darkening)
{
    if (darkening)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

}  // namespace

cCongratulations::cCongratulations(cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
{
    OpenSound(device, "./F/W/cannon.wav", soundVolume, cannonSound);

    titleTexture = cTexture::Load(PictureInLanguage("F/T/F\xE9licitations.jpg").c_str(), false, false);
    titleList = cDisplayLists::Quad(titleTexture, 1.0, 0.5);
    floorTexture = cTexture::Load("F/T/Floor2.jpg", false, false);
    particles->Load("F/I/Congratulations.ini", "");

    floorList = cDisplayLists::Generate(1);
    glNewList(floorList, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, floorTexture);
    glBegin(GL_QUADS);
    glTexCoord2d(1.0, 0.0);
    glVertex3d(-0.6, -0.6, 0.0);
    glTexCoord2d(0.0, 0.0);
    glVertex3d(0.6, -0.6, 0.0);
    glTexCoord2d(0.0, 1.0);
    glVertex3d(0.6, 0.6, 0.0);
    glTexCoord2d(1.0, 1.0);
    glVertex3d(-0.6, 0.6, 0.0);
    glEnd();
    glEndList();

    spotToggles[0] = 0;
    spotToggles[1] = 1;
    spotToggles[2] = 0;
    darkening = false;
    paintTextureWidth = paintTextureHeight = 0;
    paintWidth = paintHeight = 0;

    explosion = particles->Find("Explosion");
    Replay(cannonSound, false);
    particles->StartAll(-1);
}

cCongratulations::~cCongratulations()
{
    // The blend function is GL state that outlives this object; after a darkening burst its
    // factors would otherwise stay in force.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    cannonSound.Release();
}

// The painting of the last frame over the whole window, pixel for pixel; black
// before the first frame and after the window changed size.
void cCongratulations::DrawPainting(int width, int height)
{
    if (paintTexture.Empty() || width != paintWidth || height != paintHeight) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // One unit is one pixel here. The projection is saved and restored for the scene that follows;
    // the modelview matrix is not, because Draw loads it afresh.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the depth test off the quad writes no depth either, so the scene drawn next cannot be
    // hidden behind it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, paintTexture);
    // Only the part of the texture that holds the frame is shown: a width of 800 in a texture of
    // 1024 ends at s = 0.78125.
    const double s = static_cast<double>(width) / paintTextureWidth;
    const double t = static_cast<double>(height) / paintTextureHeight;
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2i(0, 0);
    glTexCoord2d(s, 0.0);
    glVertex2i(width, 0);
    glTexCoord2d(s, t);
    glVertex2i(width, height);
    glTexCoord2d(0.0, t);
    glVertex2i(0, height);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Copies the finished frame into the painting texture, made (or remade, when
// the window is larger than it) on first use.
void cCongratulations::KeepPainting(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // A texture that is still large enough is reused when the window shrinks.
    if (paintTexture.Empty() || width > paintTextureWidth || height > paintTextureHeight) {
        if (paintTexture.Empty())
            paintTexture = cTexture::Generate();
        paintTextureWidth = PowerOfTwoAtLeast(width);
        paintTextureHeight = PowerOfTwoAtLeast(height);
        glBindTexture(GL_TEXTURE_2D, paintTexture);
        // The default minifying filter needs mipmaps, which are not made here. Nearest sampling
        // also keeps repeated copying from blurring the painting.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, paintTextureWidth, paintTextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
    } else {
        glBindTexture(GL_TEXTURE_2D, paintTexture);
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    paintWidth = width;
    paintHeight = height;
}

void cCongratulations::Draw()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];

    // The painting kept in an offscreen buffer, drawn over and copied into the
    // window; where that cannot be, copied into a texture after each frame
    // and drawn back first in the next one.
    const bool kept = keptFrame.Begin();
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!kept)
        DrawPainting(width, height);
    DrawOverPainting();
    if (kept)
        keptFrame.End();
    else
        KeepPainting(width, height);
}

void cCongratulations::DrawOverPainting()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    // The title lies in the floor's plane and wins there because equal depths pass.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glCallList(floorList);
    glRotated(-(ElapsedMilliseconds() / 20.0), 0.0, 0.0, 1.0);
    glCallList(titleList);
    glPopMatrix();

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (explosion && !explosion->IsAlive()) {
        const int spot = RandomIndex(kSpotCount);
        spotToggles[spot] = spotToggles[spot] ? 0 : 1;
        darkening = spotToggles[spot] == 0;
        explosion->pos.x = kSpotX[spot];
        Replay(cannonSound, false);
        explosion->Start(-1);
    }
    // Each burst keeps its blending until the next one starts.
    SetBurstBlending(darkening);
    particles->Animate(true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cCongratulations::OnKey(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == keys::kEscape)
        finished = true;
}

void cCongratulations::OnSpecialKey(int /*key*/, int /*x*/, int /*y*/) {}

bool cCongratulations::OnMousePress(eMouseButton button, const cPointer&)
{
    return FinishOnClick(*this, button);
}
