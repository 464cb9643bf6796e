#include "stage/Gamepad.h"

#include "platform/Trace.h"
#include "stage/Stage.h"

#include <SDL.h>

#include <map>

namespace {

// The stick counts as pushed past half way and as let go under a quarter, so
// that a stick held near the threshold does not chatter. A trigger runs from 0
// to 32767 and counts the same way.
constexpr int kStickPushed = 16384;
constexpr int kStickReleased = 8192;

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

void OpenController(int index)
{
    if (!SDL_IsGameController(index))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers.count(id) != 0) {
        // Already open (SDL reports the controllers present at start-up too).
        SDL_GameControllerClose(controller);
        return;
    }
    controllers[id] = controller;
    // A trigger already pulled when the controller comes is no press.
    cAxes& state = axes[id];
    state.leftTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kStickPushed;
    state.rightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kStickPushed;
}

void CloseController(SDL_JoystickID id)
{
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
    if (value >= kStickPushed)
        return 1;
    if (value <= -kStickPushed)
        return -1;
    if (value > -kStickReleased && value < kStickReleased)
        return 0;
    return side;
}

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
        if (now != side && now != 0) {
            if (across)
                Press(press, now < 0 ? ePadButton::left : ePadButton::right);
            else
                Press(press, now < 0 ? ePadButton::up : ePadButton::down);
        }
        side = now;
        break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool left = event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        int& pulled = left ? state.leftTrigger : state.rightTrigger;
        const int now = StickSide(event.value, pulled);
        if (now > 0 && pulled <= 0)
            Press(press, left ? ePadButton::leftTrigger : ePadButton::rightTrigger);
        pulled = now > 0 ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

}  // namespace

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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    opened = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
    return true;
}

void PollGamepads(void (*press)(ePadButton button))
{
    if (!opened)
        return;
    SDL_Event event;
    // Only the controllers' events: nothing else of SDL's queue is ours.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        ePadButton button = ePadButton::a;
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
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
    for (const auto& entry : controllers)
        SDL_GameControllerClose(entry.second);
    controllers.clear();
    axes.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}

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
