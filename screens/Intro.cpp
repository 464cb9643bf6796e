#include "screens/Intro.h"

#include "platform/Clock.h"
#include "platform/Language.h"
#include "screens/LeaveKey.h"
#include "services/Texture.h"
#include "platform/Version.h"
#include "screens/ViewExtent.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

const char* const kPictureFiles[cIntro::kPictureCount] = {"F/T/Orlen.jpg", "F/T/Presente.jpg", "F/T/Torvane.jpg"};

}  // namespace

cIntro::cIntro(cAudioDevice newDevice, float soundVolume)
    : cStage(newDevice, soundVolume)
{
    OpenSound(device, "./F/W/44mag.wav", soundVolume, introSound);
    for (int i = 0; i < kPictureCount; ++i)
        pictures[i] = cTexture::Load(PictureInLanguage(kPictureFiles[i]).c_str(), false, false);
    for (int i = 0; i < kPictureCount; ++i)
        pictureLists[i] = cDisplayLists::Quad(pictures[i], 2.0, 1.0);
    font->Load("F/T/Font.jpg", true);
    // Every effect of the file is loaded stopped; the sequence starts them.
    particles->Load("F/I/Intro.ini", "");

    opacity = 0.0;
    message = Tr("Appuyez sur espace");
    // TRANSLATORS: the code of the game's language, after its version on the intro.
    version = std::string(" v") + TORVANE_VERSION + " " + Tr("FR");
    showMessage = false;
    picture = 0;
    phase = kPhaseDark;
    phaseStart = ElapsedMilliseconds();
}

cIntro::~cIntro()
{
    introSound.Release();
}

void cIntro::StartEffect(const char* name)
{
    if (cEmitter* effect = particles->Find(name))
        effect->Start(-1);
}

void cIntro::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);

    // Additive blending on black: the opacity acts as the picture's brightness.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    int elapsed = ElapsedMilliseconds() - phaseStart;

    // At most one change per frame. In the frame of a change the opacity keeps
    // the previous frame's value (except when the title reaches full opacity).
    switch (phase) {
    case kPhaseDark:
        if (elapsed > kDarkPause) {
            phase = kPhaseFadeIn;
            Replay(introSound, false);
            StartEffect("Intro");
            phaseStart += kDarkPause;
            picture = 0;
            elapsed -= kDarkPause;
        }
        break;
    case kPhaseFadeIn:
        if (elapsed > kFadeIn) {
            phase = kPhaseFadeOut;
            phaseStart += kFadeIn;
            elapsed -= kFadeIn;
        } else {
            opacity = elapsed / static_cast<double>(kFadeIn);
        }
        break;
    case kPhaseFadeOut:
        if (elapsed > kFadeOut) {
            if (picture == 0) {
                phase = kPhaseFadeIn;
                Replay(introSound, false);
                StartEffect("Intro");
            } else {
                phase = kPhaseTitleFadeIn;
                StartEffect("Intro2");
                StartEffect("Intro3");
                showMessage = true;
            }
            phaseStart += kFadeOut;
            elapsed -= kFadeOut;
            ++picture;
        } else {
            opacity = 1.0 - elapsed / static_cast<double>(kFadeOut);
        }
        break;
    case kPhaseTitleFadeIn:
        if (elapsed > kTitleFadeIn) {
            opacity = 1.0;
            phase = kPhaseTitleShown;
        } else {
            opacity = elapsed / static_cast<double>(kTitleFadeIn);
        }
        break;
    default:
        break;
    }

    glColor4d(1, 1, 1, opacity);
    glCallList(pictureLists[picture]);

    if (showMessage) {
        // elapsed counts from the title's arrival and keeps growing once it is
        // shown: one turn every 7.2 s. The back of the text shows as it turns.
        glPushMatrix();
        glTranslatef(0.0f, -0.8f, 0.0f);
        glRotated(elapsed / 20.0, 0, 1, 0);
        glScalef(0.15f, 0.15f, 0.15f);
        glColor4f(1.0f, 0.4f, 0.6f, 1.0f);
        glDisable(GL_CULL_FACE);
        font->Print(message, 1, true);
        glEnable(GL_CULL_FACE);
        glPopMatrix();
    }

    // The version in the bottom right corner, kept inside a window narrower than
    // 4:3 (at 5:4 the place of a 4:3 window would cut its last letter).
    glPushMatrix();
    glColor4f(1, 1, 1, 1);
    double halfWidth = 0.0, halfHeight = 0.0;
    ViewHalfExtent(3.0, halfWidth, halfHeight);
    const double versionHalf = 0.07 * (0.5 * cFont::kPenAdvance * static_cast<double>(version.size()) + 0.375);
    glTranslated(std::min(1.4, halfWidth - 0.05 - versionHalf), -1.2, 0.0);
    glScalef(0.07f, 0.07f, 0.07f);
    font->Print(version.c_str(), 0, true);
    glPopMatrix();

    particles->Animate(true);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void cIntro::OnKey(unsigned char key, int, int)
{
    FinishOnLeaveKey(*this, key);
}

void cIntro::OnSpecialKey(int, int, int) {}

bool cIntro::OnMousePress(eMouseButton button, const cPointer&)
{
    return FinishOnClick(*this, button);
}
