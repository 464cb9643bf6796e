/*
 * Turns SDL's controller events into single button presses, and presses into keys. Each poll first
 * moves the test hook's virtual pad one step, then pumps SDL and drains its controller events:
 * arrivals and removals keep two maps in step, both keyed by joystick instance id, while buttons
 * and axes end in one function that traces the press and calls the handler. Axes need remembered
 * state, because they count as pressed only on the change to pushed. PollGamepads does nothing
 * until OpenGamepads has succeeded, and CloseGamepads resets the state so that the subsystem can
 * be opened again.
 */
#include "stage/Gamepad.h"

#include "platform/Trace.h"
#include "stage/Stage.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The stick counts as pushed past half way and as let go under a quarter, so
// that a stick held near the threshold does not chatter. A trigger runs from 0
// to 32767 and counts the same way.
constexpr int kStickPushed = 16384;
constexpr int kStickReleased = 8192;

// Set once the subsystem has started; it makes a second open harmless and turns polling and
// closing into no-ops before the first.
bool opened = false;
std::map<SDL_JoystickID, SDL_GameController*> controllers;

// Which way each stick axis is pushed (-1, 0 or +1) and whether each trigger
// is pulled, per controller.
struct cAxes {
    int x = 0;
    int y = 0;
    int leftTrigger = 0;
    int rightTrigger = 0;
};
std::map<SDL_JoystickID, cAxes> axes;

// Takes a device index, which SDL renumbers as devices come and go, so it is used at once and
// never stored.
void OpenController(int index)
{
    if (!SDL_IsGameController(index))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr)
        return;
    // The instance id stays with the device while it is connected, and it is what axis and removal
    // events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts the opens of one device, so the close here gives back the second reference and
    // the one held in the map stays valid.
    if (controllers.count(id) != 0) {
        // Already open (SDL reports the controllers present at start-up too).
        SDL_GameControllerClose(controller);
        return;
    }
    controllers[id] = controller;
    // A trigger already pulled when the controller comes is no press.
    cAxes& state = axes[id];
    // The comparison stores 0 or 1, the same two values AxisMoved keeps for a trigger.
    state.leftTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kStickPushed;
    state.rightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kStickPushed;
}

void CloseController(SDL_JoystickID id)
{
    // The id may belong to a device that was never opened here, for instance a joystick that is no
    // game controller.
    const auto found = controllers.find(id);
    if (found == controllers.end())
        return;
    SDL_GameControllerClose(found->second);
    controllers.erase(found);
    axes.erase(id);
}

// The stick's new side along one axis; a press when it comes to a side.
int StickSide(int value, int side)
{
    // From side 0, a value of 12000 stays 0 and 17000 gives 1; falling back to 10000 keeps 1, and
    // 5000 gives 0.
    if (value >= kStickPushed)
        return 1;
    if (value <= -kStickPushed)
        return -1;
    if (value > -kStickReleased && value < kStickReleased)
        return 0;
    // Between the two thresholds the earlier side holds, which is why the caller has to pass it
    // in.
    return side;
}

// Returns false and leaves button untouched for SDL buttons the game has no name for. The triggers
// are missing because SDL reports them as axes. StepTestPad also runs this mapping over all SDL
// buttons to find one by its name.
bool ButtonOf(Uint8 sdlButton, ePadButton& button)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        button = ePadButton::up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = ePadButton::down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = ePadButton::left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = ePadButton::right;
        return true;
    case SDL_CONTROLLER_BUTTON_A:
        button = ePadButton::a;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        button = ePadButton::b;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        button = ePadButton::x;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        button = ePadButton::y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        button = ePadButton::back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        button = ePadButton::start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        button = ePadButton::leftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        button = ePadButton::rightShoulder;
        return true;
    default:
        return false;
    }
}

void Press(void (*press)(ePadButton button), ePadButton button)
{
    // Traced before the handler runs, so the press stands ahead of whatever the handler itself
    // traces.
    Trace("pad %s", PadButtonName(button));
    press(button);
}

void AxisMoved(const SDL_ControllerAxisEvent& event, void (*press)(ePadButton button))
{
    cAxes& state = axes[event.which];
    switch (event.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: {
        const bool across = event.axis == SDL_CONTROLLER_AXIS_LEFTX;
        int& side = across ? state.x : state.y;
        const int now = StickSide(event.value, side);
        // A press needs a new side other than the centre: holding the stick sends nothing more,
        // while a jump from right straight to left counts as a press of left. SDL's vertical axis
        // is negative upwards.
        if (now != side && now != 0) {
            if (across)
                Press(press, now < 0 ? ePadButton::left : ePadButton::right);
            else
                Press(press, now < 0 ? ePadButton::up : ePadButton::down);
        }
        // Stored for the centre too, so that the next push to the same side counts again.
        side = now;
        break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool left = event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        int& pulled = left ? state.leftTrigger : state.rightTrigger;
        const int now = StickSide(event.value, pulled);
        // Only the change from released to pulled is a press; letting go merely rearms the
        // trigger.
        if (now > 0 && pulled <= 0)
            Press(press, left ? ePadButton::leftTrigger : ePadButton::rightTrigger);
        pulled = now > 0 ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

// The test hook's virtual controller and the file its presses come from.
struct cTestPad {
    // The numbers here start at -1 because 0 is a valid descriptor, device index, button and axis.
    int file = -1;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    std::string line;     // read so far of the next line
    int heldButton = -1;  // a button pressed in the last poll, let go in this one
    int heldAxis = -1;    // an axis pushed in the last poll
    Sint16 axisRest = 0;  // ... and the value it goes back to
};
cTestPad testPad;

void PlugInTestPad()
{
    const char* path = std::getenv("TORVANE_TEST_PAD");
    if (path == nullptr || *path == '\0')
        return;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer, and a later read of an
    // empty one would stall the frame.
    testPad.file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (testPad.file < 0) {
        std::fprintf(stderr, "TORVANE_TEST_PAD: %s: %s\n", path, std::strerror(errno));
        return;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One virtual axis and button for each of SDL's controller numbers, so StepTestPad can use
    // those numbers directly as indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Torvane test pad";
    testPad.index = SDL_JoystickAttachVirtualEx(&desc);
    testPad.joystick = testPad.index >= 0 ? SDL_JoystickOpen(testPad.index) : nullptr;
    // The file stays open here, but StepTestPad does nothing without a joystick and UnplugTestPad
    // still closes it.
    if (testPad.joystick == nullptr)
        return;
    // A virtual trigger runs over the whole range: at rest at its minimum.
    SDL_JoystickSetVirtualAxis(testPad.joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(testPad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
}

// Each resource is checked by itself, since plugging in may have stopped half way. The joystick is
// closed before its device is detached.
void UnplugTestPad()
{
    if (testPad.joystick != nullptr)
        SDL_JoystickClose(testPad.joystick);
    if (testPad.index >= 0)
        SDL_JoystickDetachVirtual(testPad.index);
    if (testPad.file >= 0)
        close(testPad.file);
    // Also drops a half-read line and any held press, so a later plug-in starts afresh.
    testPad = cTestPad();
}

// The next whole line of the hook's file, read a byte at a time so that
// nothing beyond it is taken: the program this one hands the process to reads
// the rest.
bool NextTestLine(std::string& line)
{
    char c = 0;
    // The loop ends at the end of the file, on an error or when a pipe is empty for now. What was
    // read stays in testPad.line: "le" in one poll and "ft" with its newline in the next give
    // "left".
    while (read(testPad.file, &c, 1) == 1) {
        if (c == '\n') {
            line.swap(testPad.line);
            testPad.line.clear();
            return true;
        }
        if (c != '\r')
            testPad.line += c;
    }
    return false;
}

// Lets go of the last press, or presses the next button the file names.
void StepTestPad()
{
    if (testPad.joystick == nullptr)
        return;
    // Letting go takes a poll of its own. SDL samples the virtual pad when events are pumped, so a
    // press and release set between two pumps would go unseen.
    if (testPad.heldButton >= 0) {
        SDL_JoystickSetVirtualButton(testPad.joystick, testPad.heldButton, 0);
        testPad.heldButton = -1;
        return;
    }
    if (testPad.heldAxis >= 0) {
        SDL_JoystickSetVirtualAxis(testPad.joystick, testPad.heldAxis, testPad.axisRest);
        testPad.heldAxis = -1;
        return;
    }
    std::string name;
    if (!NextTestLine(name))
        return;
    const struct {
        const char* name;
        int axis;
        Sint16 value, rest;
    } pushes[] = {
        {"stickleft", SDL_CONTROLLER_AXIS_LEFTX, -32767, 0},
        {"stickright", SDL_CONTROLLER_AXIS_LEFTX, 32767, 0},
        {"stickup", SDL_CONTROLLER_AXIS_LEFTY, -32767, 0},
        {"stickdown", SDL_CONTROLLER_AXIS_LEFTY, 32767, 0},
        {"lt", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, SDL_JOYSTICK_AXIS_MIN},
        {"rt", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, SDL_JOYSTICK_AXIS_MIN},
    };
    // Axis names are tried first; "lt" and "rt" can be found only here, as ButtonOf never yields a
    // trigger.
    for (const auto& push : pushes)
        if (name == push.name) {
            SDL_JoystickSetVirtualAxis(testPad.joystick, push.axis, push.value);
            testPad.heldAxis = push.axis;
            testPad.axisRest = push.rest;
            return;
        }
    for (int sdlButton = 0; sdlButton < SDL_CONTROLLER_BUTTON_MAX; ++sdlButton) {
        ePadButton button = ePadButton::a;
        if (ButtonOf(static_cast<Uint8>(sdlButton), button) && name == PadButtonName(button)) {
            SDL_JoystickSetVirtualButton(testPad.joystick, sdlButton, 1);
            testPad.heldButton = sdlButton;
            return;
        }
    }
    // The unknown line is used up and nothing is held, so the next poll goes on with the following
    // line.
    std::fprintf(stderr, "TORVANE_TEST_PAD: no button \"%s\"\n", name.c_str());
}

}  // namespace

// These names are also what the test hook's file is matched against, so changing one changes the
// words that file must use.
const char* PadButtonName(ePadButton button)
{
    switch (button) {
    case ePadButton::up:
        return "up";
    case ePadButton::down:
        return "down";
    case ePadButton::left:
        return "left";
    case ePadButton::right:
        return "right";
    case ePadButton::a:
        return "a";
    case ePadButton::b:
        return "b";
    case ePadButton::x:
        return "x";
    case ePadButton::y:
        return "y";
    case ePadButton::back:
        return "back";
    case ePadButton::start:
        return "start";
    case ePadButton::leftShoulder:
        return "lb";
    case ePadButton::rightShoulder:
        return "rb";
    case ePadButton::leftTrigger:
        return "lt";
    case ePadButton::rightTrigger:
        return "rt";
    }
    return "?";
}

bool OpenGamepads()
{
    if (opened)
        return true;
    // Set before the subsystem starts, because SDL reads this hint while initialising.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    opened = true;
    // Plugged in before the loop, so that the virtual pad is among the joysticks counted and
    // opened there.
    PlugInTestPad();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
    return true;
}

void PollGamepads(void (*press)(ePadButton button))
{
    if (!opened)
        return;
    // Comes before the pump, so that this step's change is delivered in the same poll.
    StepTestPad();
    SDL_Event event;
    // Only the controllers' events: nothing else of SDL's queue is ours.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        ePadButton button = ePadButton::a;
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an arrival, which is a device index; for a removal it is the instance id. The
            // two are not interchangeable.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (ButtonOf(event.cbutton.button, button))
                Press(press, button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            AxisMoved(event.caxis, press);
            break;
        default:
            break;
        }
    }
    // The game reads nothing else from SDL's queue: joystick and device events
    // would only pile up there.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void CloseGamepads()
{
    if (!opened)
        return;
    // The test pad is open twice, once in this map and once in testPad.joystick; this loop gives
    // back the first and UnplugTestPad the second, both while SDL's subsystem is still running.
    for (const auto& entry : controllers)
        SDL_GameControllerClose(entry.second);
    controllers.clear();
    axes.clear();
    UnplugTestPad();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}

// The result must be checked before key is used: X off the play screen leaves the space key in key
// yet returns false.
bool PadKey(ePadButton button, bool movesPieces, bool& special, int& key)
{
    special = false;
    key = 0;
    switch (button) {
    case ePadButton::up:
    case ePadButton::down:
    case ePadButton::left:
    case ePadButton::right: {
        special = true;
        const int arrows[4] = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
        // The array follows the enum's order from up to right: left is two after up and picks the
        // third entry. Reordering the enum would break this.
        key = arrows[static_cast<int>(button) - static_cast<int>(ePadButton::up)];
        return true;
    }
    case ePadButton::a:
        key = keys::kEnter;
        return true;
    case ePadButton::b:
        key = keys::kEscape;
        return true;
    case ePadButton::start:
        key = movesPieces ? 'h' : keys::kEnter;
        return true;
    case ePadButton::x:
        key = keys::kSpace;
        return movesPieces;
    case ePadButton::y:
    case ePadButton::leftTrigger:
        key = keys::kBackspace;
        return movesPieces;
    case ePadButton::rightTrigger:
        key = keys::kCtrlY;
        return movesPieces;
    case ePadButton::back:
        special = true;
        key = keys::kF2;
        return movesPieces;
    case ePadButton::leftShoulder:
    case ePadButton::rightShoulder:
        return false;
    }
    return false;
}
