#include "app/Application.h"

#include "stage/DisplayMode.h"
#include "app/FramePacer.h"
#include "app/FullScreen.h"
#include "app/GameCommandLine.h"
#include "platform/GameFolder.h"
#include "platform/Language.h"
#include "app/SaveNotice.h"
#include "stage/GlState.h"
#include "platform/Paths.h"
#include "play/Progress.h"
#include "services/QuitSignals.h"
#include "services/Settings.h"
#include "platform/Exec.h"
#include "stage/Gamepad.h"
#include "stage/Stage.h"
#include "stage/ToolkitStart.h"
#include "app/StageSwitch.h"
#include "platform/Trace.h"
#include "app/WindowIcon.h"
#include "app/X11Clipboard.h"

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Multisampling.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <malloc.h>

// Defined in this order so that, when the process ends, the sounds are released
// before the device they play on, and a screen (the options hold the settings)
// before the settings.
cAudioDevice audioDevice;
cSound music;
cSound switchSound;

std::unique_ptr<cSettings> settings;
std::unique_ptr<cDailySearch> dailySearch;
cPlayerKeys playerKeys;
std::unique_ptr<cStage> currentStage;
bool closing = false;
std::string musicName;

namespace {

constexpr const char* kWindowTitle = "Torvane 1.2";
constexpr const char* kCompanion = "torvane-setup";
constexpr int kCompanionFailedStatus = 1;  // no display mode, and the companion could not be run
constexpr unsigned int kDisplayMode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH;  // 18, and GLUT_MULTISAMPLE (128) when on

// The toolkit's display mode, multisampled or not.
unsigned int WindowDisplayMode(bool multisampled)
{
    return kDisplayMode | (multisampled ? GLUT_MULTISAMPLE : 0u);
}

void (*exitFunction)(int) = std::exit;

int ToolkitClock()
{
    return glutGet(GLUT_ELAPSED_TIME);
}

// A save killed between its temporary file and the rename leaves that file
// beside the options or the progress; nothing else ever removes it.
void RemoveInterruptedSaves()
{
    RemoveStaleTemporaryFiles(cSettings::kOptionsFile);
    RemoveStaleTemporaryFiles(kProgressFile);
}

void OpenWindow(const cDisplayMode& mode)
{
    glutInitWindowSize(mode.width, mode.height);
    glutCreateWindow(kWindowTitle);
    SetWindowIcon();
}

// The window of the Resolution's size, as large as fits on the screen.
cDisplayMode WindowOnScreen(const cDisplayMode& mode)
{
    cDisplayMode window = mode;
    window.bits = 0;
    return FitWindowOnScreen(window, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
}

// A window filling the screen at the desktop's size; F11 gives it windowSize.
void OpenDesktopFullScreen(const cDisplayMode& mode, const cDisplayMode& windowSize)
{
    OpenWindow(mode);
    glutFullScreen();
    WindowOpened(true, false, windowSize.width, windowSize.height, !mode.IsWindow());
}

// Game mode as asked, or a full-screen window when the display cannot give that
// mode (it is not offered, or the toolkit cannot switch, as on a virtual display).
void OpenFullScreen(char* text, const cDisplayMode& mode)
{
    GameModeString(text, mode, text);
    glutGameModeString(text);
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) && glutEnterGameMode() > 0 && glutGameModeGet(GLUT_GAME_MODE_ACTIVE)) {
        SetWindowIcon();
        WindowOpened(false, true, mode.width, mode.height);
        return;
    }
    OpenDesktopFullScreen(mode, WindowOnScreen(mode));
}

// The game's window as the options ask: a window, full screen at the desktop's
// size, or a full-screen mode.
void OpenGameWindow(char* text, const cDisplayMode& mode)
{
    if (mode.bits != 0) {
        OpenFullScreen(text, mode);
        return;
    }
    const cDisplayMode window = WindowOnScreen(mode);
    if (mode.desktop) {
        OpenDesktopFullScreen(window, window);
        return;
    }
    OpenWindow(window);
    WindowOpened(false, false, window.width, window.height);
}

void CloseGameWindow()
{
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
        glutLeaveGameMode();
    else
        glutDestroyWindow(glutGetWindow());
}

}  // namespace

void SetExitFunction(void (*newExitFunction)(int))
{
    exitFunction = newExitFunction ? newExitFunction : std::exit;
}

void ChangeMusic(const char* fileName)
{
    musicName = fileName;
    OpenMusic(audioDevice, fileName, music, settings ? settings->GetMusicVolume() : 1.0f);
    Trace("music %s%s", fileName, music.IsEmpty() ? " (none)" : "");
}

void KeepLargeBlocksApart()
{
    // Pictures, the driver's copies of textures and the frame caches' buffers
    // are blocks of a megabyte or more. By default the allocator starts taking
    // such blocks from its heap once one has been freed, and the heap rarely
    // shrinks; mapped on their own, they go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

int RunGame(int argc, char** argv)
{
    KeepLargeBlocksApart();
    // The command line's messages speak the language asked for, or the system's.
    const std::optional<eLanguage> asked = LanguageArgument(argc, argv);
    UseLanguage(asked ? *asked : LanguageOfEnvironment(), LocaleFolder());
    int maxFps = -1;
    const int early = HandleGameArguments(argc, argv, &maxFps);
    if (early >= 0)
        return early;
    EnterGameFolder();
    const eLanguage language = StartInLanguage(asked);
    RemoveInterruptedSaves();

    char text[kResolutionBuffer] = {};
    ReadResolutionText(text);
    cDisplayMode mode = ReadDisplayMode(text);
    mode.desktop = mode.width != 0 && mode.IsWindow() && ReadDesktopFullScreen();
    if (mode.width == 0) {
        // No display mode yet: the companion program chooses one and starts the
        // game again, in this same process, so the terminal, a script waiting
        // for the game, Ctrl+C and the exit status follow the game from the
        // first start on. An installed game keeps the companion beside its own
        // executable, apart from the data.
        // The game's own command line goes with it, after "--", for the game it
        // starts again (and -display for its own window).
        const std::string companion = ProgramPath(kCompanion);
        std::vector<std::string> forwarded;
        if (argc > 1)
            forwarded.push_back("--");
        for (int k = 1; k < argc; ++k)
            forwarded.push_back(argv[k]);
        const int error = ExecProgram(companion, forwarded);
        std::fprintf(stderr,
                     TrUtf8("torvane : aucun mode d'affichage n'est choisi, et %s ne peut pas être lancé : %s\n"),
                     companion.c_str(), std::strerror(error));
        return kCompanionFailedStatus;
    }

    Trace("language %s", LanguageCode(language));
    CatchQuitSignals();
    StartToolkit("torvane", &argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    const eMultisampling multisampling = ReadMultisampling(cSettings::kOptionsFile);
    glutInitDisplayMode(WindowDisplayMode(multisampling == eMultisampling::on));
    OpenGameWindow(text, mode);
    // Without the key the renderer decides, as torvane-setup does: the window
    // opened without samples tells its name, and a graphics card gets its
    // window again with them (a software renderer, which would pay for every
    // sample, keeps the first).
    if (multisampling == eMultisampling::unset &&
        MultisamplingWanted(multisampling, reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
        CloseGameWindow();
        glutInitDisplayMode(WindowDisplayMode(true));
        OpenGameWindow(text, mode);
    }
    if (TraceEnabled()) {
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        Trace("samples %d", static_cast<int>(samples));
    }

    InitApplication();
    glutWindowStatusFunc(WindowStatusChanged);
    StartFramePacing(maxFps);
    glutMainLoop();
    return 0;
}

void InitApplication()
{
    SetClockSource(ToolkitClock);

    SetFixedGlState();

    glutCloseFunc(Shutdown);
    glutReshapeFunc(ReshapeCallback);
    glutDisplayFunc(DisplayCallback);
    glutIdleFunc(DisplayCallback);
    glutKeyboardFunc(KeyboardCallback);
    glutSpecialFunc(SpecialCallback);
    glutMouseFunc(MouseCallback);
    glutMotionFunc(MotionCallback);
    glutPassiveMotionFunc(PassiveMotionCallback);
    OpenGamepads();
    InstallDesktopClipboard();

    cAudioDevice opened = cAudioDevice::Open();
    if (opened.mixer != audioDevice.mixer)
        audioDevice = opened;
    settings = std::make_unique<cSettings>();
    std::string keysProblem;
    playerKeys = cPlayerKeys::Read(cSettings::kOptionsFile, keysProblem);
    if (!keysProblem.empty())
        std::fprintf(stderr, "torvane : %s\n", keysProblem.c_str());
    OpenSound(audioDevice, "./F/W/pop.wav", settings->GetSoundVolume(), switchSound);
    dailySearch = std::make_unique<cDailySearch>();
    dailySearch->Want(TodayDate());
    ShowFirstStage();
}

void ReshapeCallback(int, int)
{
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    // Asking a full-screen window for its own size would make the toolkit leave
    // full screen first.
    if (!InFullScreenWindow())
        glutReshapeWindow(width, height);
    SetWindowProjection(width, height);
}

void DisplayCallback()
{
    if (closing || !currentStage)
        return;
    if (EndOnQuitSignal())
        return;
    PollGamepads(GamepadPress);
    PumpDesktopClipboard();
    HideIdleCursor(glutGet(GLUT_ELAPSED_TIME));
    if (closing || !currentStage || !FrameDue())
        return;
    if (dailySearch) {
        dailySearch->Want(TodayDate());
        dailySearch->Poll();
    }
    currentStage->Draw();
    DrawSaveNotice(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutSwapBuffers();
    FrameShown();
    // The trace says when each screen's first frame is on its way to the
    // screen, so that tests take their pictures of the screen they expect.
    // A screen is known by the serial number the switch gave it (and by its
    // address, for a screen made current some other way).
    static const cStage* drawn = nullptr;
    static unsigned long drawnSerial = 0;
    if (TraceEnabled() && (drawn != currentStage.get() || drawnSerial != StageSerial())) {
        if (!drawn)
            Trace("frame first");
        drawn = currentStage.get();
        drawnSerial = StageSerial();
        Trace("drawn %s", currentStage->Name());
    }
    StageSwitch();
}

void GamepadPress(ePadButton button)
{
    if (!currentStage || closing)
        return;
    // A button stands for a key with no modifier held.
    SetHeldModifiers(0);
    if (!currentStage->OnPadButton(button)) {
        bool special = false;
        int key = 0;
        if (!PadKey(button, currentStage->MovesPieces(), special, key))
            return;
        if (special)
            currentStage->OnSpecialKey(key, 0, 0);
        else
            currentStage->OnKey(static_cast<unsigned char>(key), 0, 0);
    }
    StageSwitch();
}

namespace {

// Hands a key to the screen: the game's key of the action when it is the
// player's key of one that means something here, else the key itself.
void HandKey(const cKey& pressed, int x, int y)
{
    cKey key = pressed;
    eKeyAction action = eKeyAction::left;
    if (!currentStage->TakesTypedKeys() && playerKeys.ActionOf(pressed, action) &&
        (!PlayOnly(action) || currentStage->MovesPieces()))
        key = GameKeyOf(action);
    if (key.special)
        currentStage->OnSpecialKey(key.code, x, y);
    else
        currentStage->OnKey(static_cast<unsigned char>(key.code), x, y);
    StageSwitch();
}

}  // namespace

void KeyboardCallback(unsigned char key, int x, int y)
{
    if (!currentStage)
        return;
    SetHeldModifiers(glutGetModifiers());
    // Alt+Enter is the shell's own, on every screen.
    if (key == keys::kEnter && (glutGetModifiers() & GLUT_ACTIVE_ALT) != 0) {
        ToggleFullScreen();
        return;
    }
    HandKey({false, key}, x, y);
}

void SpecialCallback(int key, int x, int y)
{
    if (!currentStage)
        return;
    SetHeldModifiers(glutGetModifiers());
    if (key == GLUT_KEY_F11) {
        ToggleFullScreen();
        return;
    }
    HandKey({true, key}, x, y);
}

namespace {

// The toolkit's mouse buttons: 0 to 2 left, middle and right, 3 and 4 the wheel.
bool MouseButtonOf(int button, eMouseButton& which)
{
    constexpr eMouseButton kButtons[] = {eMouseButton::left, eMouseButton::middle, eMouseButton::right,
                                         eMouseButton::wheelUp, eMouseButton::wheelDown};
    if (button < 0 || button >= static_cast<int>(std::size(kButtons)))
        return false;
    which = kButtons[button];
    return true;
}

cPointer PointerAt(int x, int y)
{
    return {x, y, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
}

// The screen the left button went down on, by its serial number: only that
// screen hears of the drag and the release (a press that switched screens ends
// its drag there).
bool leftHeld = false;
unsigned long pressedStage = 0;

}  // namespace

void MouseCallback(int button, int state, int x, int y)
{
    eMouseButton which = eMouseButton::left;
    if (!currentStage || closing || !MouseButtonOf(button, which))
        return;
    PointerMoved(x, y, glutGet(GLUT_ELAPSED_TIME));
    const cPointer at = PointerAt(x, y);
    const bool wheel = which == eMouseButton::wheelUp || which == eMouseButton::wheelDown;
    if (state == GLUT_DOWN) {
        if (which == eMouseButton::left) {
            leftHeld = true;
            pressedStage = StageSerial();
        }
        if (currentStage->OnMousePress(which, at) && !wheel)
            Trace("click %d %d", x, y);
    } else if (!wheel) {
        const bool ours = pressedStage == StageSerial();
        if (which == eMouseButton::left)
            leftHeld = false;
        if (ours)
            currentStage->OnMouseRelease(which, at);
    }
    StageSwitch();
}

void MotionCallback(int x, int y)
{
    PointerMoved(x, y, glutGet(GLUT_ELAPSED_TIME));
    if (!currentStage || closing || !leftHeld || pressedStage != StageSerial())
        return;
    currentStage->OnMouseDrag(PointerAt(x, y));
    StageSwitch();
}

void PassiveMotionCallback(int x, int y)
{
    PointerMoved(x, y, glutGet(GLUT_ELAPSED_TIME));
}

bool EndOnQuitSignal()
{
    const int signal = PendingQuitSignal();
    if (signal == 0 || closing)
        return false;
    Trace("signal %d", signal);
    ShutdownWithStatus(QuitExitStatus(signal));
    return true;
}

void Shutdown()
{
    ShutdownWithStatus(0);
}

void ShutdownWithStatus(int status)
{
    if (closing)
        return;
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE)) {
        glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
        glutLeaveGameMode();
    } else if (InFullScreenWindow()) {
        glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
    }
    closing = true;
    currentStage.reset();
    // Its search is cut short: the process does not wait for a level of the day.
    dailySearch.reset();
    CloseGamepads();
    glutLeaveMainLoop();
    Trace("exit %d", status);
    exitFunction(status);
}
