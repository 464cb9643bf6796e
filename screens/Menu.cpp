#include "screens/Menu.h"

#include "platform/Language.h"
#include "platform/Trace.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "services/Texture.h"
#include "screens/ViewExtent.h"
#include "stage/Pick.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

const char* const kFaceFiles[cMenu::kFaceCount] = {"F/T/Partie.jpg", "F/T/Options.jpg", "F/T/Aide.jpg",
                                                   "F/T/Quitter.jpg"};

// The three places a burst pops up at, left to right as the generator picks them.
const double kExplosionX[3] = {0.9, 0.0, -0.9};

// The box as it stands: raised, tilted towards the viewer, and each face's quad
// one unit from the axis.
constexpr float kBoxRaise = 0.2f;
constexpr float kTilt = 15.0f;
constexpr float kTiltAxis[3] = {1.0f, 0.0f, 0.8f};
constexpr float kFaceLeft = -1.0f, kFaceRight = 1.0f, kFaceBottom = -0.65f, kFaceTop = 0.35f;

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
    glRotatef(kTilt, kTiltAxis[0], kTiltAxis[1], kTiltAxis[2]);
    for (int i = 0; i < kFaceCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, faces[i]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(kFaceLeft, kFaceBottom, 1.0f);
        glTexCoord2f(1, 0);
        glVertex3f(kFaceRight, kFaceBottom, 1.0f);
        glTexCoord2f(1, 1);
        glVertex3f(kFaceRight, kFaceTop, 1.0f);
        glTexCoord2f(0, 1);
        glVertex3f(kFaceLeft, kFaceTop, 1.0f);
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
    glTranslatef(0.0f, kBoxRaise, 0.0f);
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

bool cMenu::FrontFaceOnWindow(const cPointer& at, double& left, double& right, double& top, double& bottom) const
{
    cPickView face(at.width, at.height);
    face.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0}).Translate(0.0, kBoxRaise, 0.0).Rotate(boxAngle, 0.0, 1.0, 0.0);
    face.Rotate(kTilt, kTiltAxis[0], kTiltAxis[1], kTiltAxis[2]).Rotate(90.0 * selected, 0.0, 1.0, 0.0);
    left = top = 1e9;
    right = bottom = -1e9;
    const double corners[4][2] = {
        {kFaceLeft, kFaceBottom}, {kFaceRight, kFaceBottom}, {kFaceRight, kFaceTop}, {kFaceLeft, kFaceTop}};
    for (const auto& corner : corners) {
        double x = 0.0, y = 0.0;
        if (!face.WindowPoint({corner[0], corner[1], 1.0}, x, y))
            return false;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return true;
}

int cMenu::FaceAt(const cPointer& at) const
{
    // The chain Draw builds: the look-at, the raise, the turn, the tilt, then
    // each face a quarter turn further.
    cPickView box(at.width, at.height);
    box.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0}).Translate(0.0, kBoxRaise, 0.0).Rotate(boxAngle, 0.0, 1.0, 0.0);
    box.Rotate(kTilt, kTiltAxis[0], kTiltAxis[1], kTiltAxis[2]);
    int found = -1;
    double nearest = 0.0;
    for (int i = 0; i < kFaceCount; ++i) {
        cPickView face = box;
        face.Rotate(90.0 * i, 0.0, 1.0, 0.0);
        double x = 0.0, y = 0.0, t = 0.0;
        if (HitPlaneZ(face.RayAt(at.x, at.y), 1.0, x, y, t) && x >= kFaceLeft && x <= kFaceRight && y >= kFaceBottom &&
            y <= kFaceTop && (found < 0 || t < nearest)) {
            found = i;
            nearest = t;
        }
    }
    return found;
}

bool cMenu::OnMousePress(eMouseButton button, const cPointer& at)
{
    switch (button) {
    case eMouseButton::right:
        OnKey(keys::kEscape, 0, 0);
        return true;
    case eMouseButton::wheelUp:
        OnSpecialKey(keys::kLeft, 0, 0);
        return true;
    case eMouseButton::wheelDown:
        OnSpecialKey(keys::kRight, 0, 0);
        return true;
    case eMouseButton::middle:
        return false;
    case eMouseButton::left:
        break;
    }
    // Only at rest, as the keys.
    if (turnStart != 0)
        return false;
    int face = FaceAt(at);
    if (face < 0) {
        // At rest the faces beside the front one show only as slivers: a click
        // beside the box, at its height, turns it that way too.
        double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
        if (!FrontFaceOnWindow(at, left, right, top, bottom) || at.y < top || at.y > bottom)
            return false;
        face = at.x < (left + right) / 2 ? (selected + kFaceCount - 1) % kFaceCount : (selected + 1) % kFaceCount;
    }
    if (face == selected)
        OnKey(keys::kEnter, 0, 0);
    else if (face == (selected + kFaceCount - 1) % kFaceCount)
        OnSpecialKey(keys::kLeft, 0, 0);
    else
        OnSpecialKey(keys::kRight, 0, 0);
    return true;
}
