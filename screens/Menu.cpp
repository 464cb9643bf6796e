#include "screens/Menu.h"

#include "platform/Language.h"
#include "platform/Trace.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "services/Texture.h"
#include "screens/ViewExtent.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

const char* const kFaceFiles[cMenu::kFaceCount] = {"F/T/Partie.jpg", "F/T/Options.jpg", "F/T/Aide.jpg",
                                                   "F/T/Quitter.jpg"};

// The three places a burst pops up at, left to right as the generator picks them.
const double kExplosionX[3] = {0.9, 0.0, -0.9};

}  // namespace

cMenu::cMenu(cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
{
    OpenSound(device, "./F/W/cloak.wav", soundVolume, cloakSound);
    OpenSound(device, "./F/W/pop.wav", soundVolume, popSound);
    for (int i = 0; i < kFaceCount; ++i)
        faces[i] = cTexture::Load(PictureInLanguage(kFaceFiles[i]).c_str(), true, false);
    background = cTexture::Load("F/T/Mousse.jpg", false, false);
    particles->Load("F/I/Menu.ini", "");
    turnStart = 0;
    selected = kPlay;
    boxAngle = 0.0;
    backgroundList = cDisplayLists::Quad(background, 7.0, 7.0);

    // The box, tilted towards the viewer: face i lies one unit from the axis,
    // i quarter turns further round it, so turning by -90 degrees per face
    // brings face `selected` to the front.
    boxList = cDisplayLists::Generate(1);
    glNewList(boxList, GL_COMPILE);
    glColor4f(1, 1, 1, 1);
    glRotatef(15.0f, 1.0f, 0.0f, 0.8f);
    for (int i = 0; i < kFaceCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, faces[i]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-1.0f, -0.65f, 1.0f);
        glTexCoord2f(1, 0);
        glVertex3f(1.0f, -0.65f, 1.0f);
        glTexCoord2f(1, 1);
        glVertex3f(1.0f, 0.35f, 1.0f);
        glTexCoord2f(0, 1);
        glVertex3f(-1.0f, 0.35f, 1.0f);
        glEnd();
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    }
    glEndList();

    explosion = particles->Find("Explosion");
    particles->StartAll(-1);
}

cMenu::~cMenu()
{
    popSound.Release();
    cloakSound.Release();
}

// Ends a turn in the first frame more than kTurnTime after its start, and gives
// the box's angle for the frame.
double cMenu::AdvanceTurn(int32_t now)
{
    if (turnStart == 0)
        return selected * -90.0;
    if (turnStart > 0) {
        int32_t t = now - turnStart;
        if (t > kTurnTime) {
            selected = (selected + 1) % kFaceCount;
            turnStart = 0;
            t = 0;
            Trace("menu %d", selected);
        }
        return (selected + t / static_cast<double>(kTurnTime)) * -90.0;
    }
    int32_t t = now + turnStart;
    if (t > kTurnTime) {
        selected = (selected + 3) % kFaceCount;
        turnStart = 0;
        t = 0;
        Trace("menu %d", selected);
    }
    return (selected - t / static_cast<double>(kTurnTime)) * -90.0;
}

void cMenu::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);

    DrawCoverBackground(backgroundList, backgroundCache);

    glPushMatrix();
    glTranslatef(0.0f, 0.2f, 0.0f);
    boxAngle = AdvanceTurn(ElapsedMilliseconds());
    glRotated(boxAngle, 0, 1, 0);
    // The box has no top or bottom: tilted, it shows the inside of its far
    // faces through the open end, so both sides of every face are drawn.
    glDisable(GL_CULL_FACE);
    glCallList(boxList);
    glEnable(GL_CULL_FACE);
    glPopMatrix();

    // A new burst only once the last one has died out completely.
    if (explosion && !explosion->IsAlive()) {
        const int r = RandomIndex(3);
        explosion->pos.x = kExplosionX[r];
        explosion->Start(-1);
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    particles->Animate(true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cMenu::OnKey(unsigned char key, int, int)
{
    if (key == keys::kEnter || key == keys::kSpace) {
        if (turnStart == 0)
            finished = true;
    } else if (key == keys::kEscape) {
        if (turnStart != 0 || selected != kQuit) {
            Replay(popSound, false);
            turnStart = 0;
            selected = kQuit;
            Trace("menu %d", selected);
        }
    }
}

cSuccessor cMenu::Successor() const
{
    switch (selected) {
    case kPlay:
        return eSuccessor::choice;
    case kOptions:
        return eSuccessor::options;
    case kHelp:
        return eSuccessor::help;
    default:
        return eSuccessor::quit;
    }
}

void cMenu::OnSpecialKey(int key, int, int)
{
    if (turnStart != 0)
        return;
    const int32_t now = ElapsedMilliseconds();
    if (key == keys::kLeft)
        turnStart = -now;
    else if (key == keys::kRight)
        turnStart = now;
    else
        return;
    Replay(cloakSound, false);
}
