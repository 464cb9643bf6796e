#include "setup/ChooserWindow.h"

#include "platform/Language.h"
#include "stage/GlState.h"
#include "platform/Multisampling.h"
#include "services/QuitSignals.h"
#include "setup/ScreenQuery.h"
#include "setup/SetupLayout.h"
#include "services/Settings.h"
#include "stage/Gamepad.h"
#include "stage/ToolkitStart.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>

namespace {

// The toolkit's callbacks reach the screen through these.
cSetupScreen* screen = nullptr;
cChooserResult result;

void Finish()
{
    if (!screen)
        return;
    // A window closed before anything was decided is left without a change.
    result.outcome =
        screen->Outcome() == cSetupScreen::eOutcome::choosing ? cSetupScreen::eOutcome::cancelled : screen->Outcome();
    result.chosen = screen->Chosen();
    delete screen;  // while the window's context is still current
    screen = nullptr;
}

// The language the window's title is in.
eLanguage titleLanguage = eLanguage::french;

void AfterInput()
{
    if (screen && screen->Language() != titleLanguage) {
        titleLanguage = screen->Language();
        glutSetWindowTitle(ChooserTitle().c_str());
    }
    if (screen && screen->finished) {
        Finish();
        glutLeaveMainLoop();
    } else {
        glutPostRedisplay();
    }
}

void DisplayCallback()
{
    if (!screen)
        return;
    screen->Draw();
    glutSwapBuffers();
}

void ReshapeCallback(int width, int height)
{
    SetWindowProjection(width, height);
}

void KeyboardCallback(unsigned char key, int x, int y)
{
    if (screen)
        screen->OnKey(key, x, y);
    AfterInput();
}

void SpecialCallback(int key, int x, int y)
{
    if (screen)
        screen->OnSpecialKey(key, x, y);
    AfterInput();
}

void MouseCallback(int button, int state, int x, int y)
{
    if (screen)
        screen->OnMouse(button, state == GLUT_DOWN, x, y, glutGet(GLUT_WINDOW_HEIGHT));
    AfterInput();
}

// The window waits for input without drawing, so a timer looks for a signal
// asking the program to end (QuitSignals.h) a few times a second. It ends as a
// closed window does: nothing is saved.
constexpr int kSignalCheckMs = 100;

void SignalCheckTimer(int)
{
    if (!screen)
        return;
    if (PendingQuitSignal() != 0) {
        Finish();
        result.outcome = cSetupScreen::eOutcome::cancelled;
        glutLeaveMainLoop();
        return;
    }
    glutTimerFunc(kSignalCheckMs, SignalCheckTimer, 0);
}

// A game controller's press: as the key it stands for, like in the game (the
// D-pad or the stick choose, A or Start saves, B leaves).
void PadPress(ePadButton button)
{
    if (!screen)
        return;
    if (!screen->OnPadButton(button)) {
        bool special = false;
        int key = 0;
        if (!PadKey(button, screen->MovesPieces(), special, key))
            return;
        if (special)
            screen->OnSpecialKey(key, 0, 0);
        else
            screen->OnKey(static_cast<unsigned char>(key), 0, 0);
    }
    AfterInput();
}

// The window draws only when something changes, so the controllers are looked
// at on a timer of their own, often enough that a press feels immediate.
constexpr int kPadCheckMs = 20;

void PadCheckTimer(int)
{
    if (!screen)
        return;
    PollGamepads(PadPress);
    if (screen)
        glutTimerFunc(kPadCheckMs, PadCheckTimer, 0);
}

void CloseCallback()
{
    // The window is going: whatever was chosen, nothing is saved.
    Finish();
}

}  // namespace

std::string ChooserTitle()
{
    // The X window title is Latin-1, as the font's texts are.
    return std::string("Torvane 1.2 - ") + Tr("Mode d'affichage");
}

cChooserResult RunChooserWindow(const char* programName, const cDisplayMode& configured, bool startsGame)
{
    using namespace setuplayout;
    result = cChooserResult();
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    StartToolkit("torvane-setup", &argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_MULTISAMPLE);
    glutInitWindowSize(kWindowWidth, kWindowHeight);
    glutInitWindowPosition(std::max(0, (glutGet(GLUT_SCREEN_WIDTH) - kWindowWidth) / 2),
                           std::max(0, (glutGet(GLUT_SCREEN_HEIGHT) - kWindowHeight) / 2));
    titleLanguage = ShownLanguage();
    glutCreateWindow(ChooserTitle().c_str());

    cScreenModes modes;
    QueryScreenModes(glXGetCurrentDisplay(), modes);
    const std::vector<cDisplayMode> choices = WithDesktopChoice(BuildChoices(modes), configured);

    // The game's fixed state, so the screen draws as the game's screens do.
    SetFixedGlState();

    cAudioDevice device = cAudioDevice::Open();
    cSettings settings;
    screen = new cSetupScreen(device, settings.GetSoundVolume(), choices, PreselectedChoice(choices, configured),
                              startsGame);
    // The first time, the renderer decides: a software one pays for every sample.
    const eMultisampling kept = ReadMultisampling(kOptionsPath);
    screen->SetMultisampling(kept == eMultisampling::unset
                                 ? MultisamplingFor(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
                                 : kept == eMultisampling::on);

    glutCloseFunc(CloseCallback);
    glutReshapeFunc(ReshapeCallback);
    glutDisplayFunc(DisplayCallback);
    glutKeyboardFunc(KeyboardCallback);
    glutSpecialFunc(SpecialCallback);
    glutMouseFunc(MouseCallback);
    glutTimerFunc(kSignalCheckMs, SignalCheckTimer, 0);
    if (OpenGamepads())
        glutTimerFunc(kPadCheckMs, PadCheckTimer, 0);
    glutMainLoop();

    Finish();
    CloseGamepads();
    // The window goes before the game opens its own.
    glutExit();
    return result;
}
