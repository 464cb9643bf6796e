/*
 * Turns controller events into the game's actions, and actions into the toolkit's keys.
 * OpenGamepads must have succeeded first: until then PollGamepads and CloseGamepads return at
 * once. Each poll takes the waiting controller events in order, opens and closes devices, and
 * calls press for mapped buttons and for new pushes of the left stick. Open handles and the
 * sticks' last sides sit in two maps under the same instance ID, so a removal clears both.
 * GamepadKey uses none of this state.
 */
#include "app/Gamepad.h"

#include "stage/Stage.h"

#include <SDL.h>

#include <map>

namespace {

// The stick counts as pushed past half way and as let go under a quarter, so
// that a stick held near the threshold does not chatter.
constexpr int kStickPushed = 16384;
constexpr int kStickReleased = 8192;

bool opened = false;
std::map<SDL_JoystickID, SDL_GameController*> controllers;

// Which way each stick axis is pushed: -1, 0 or +1, per controller.
struct cStick {
    int x = 0;
    int y = 0;
};
std::map<SDL_JoystickID, cStick> sticks;

void OpenController(int index)
{
    if (!SDL_IsGameController(index))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (controller == nullptr)
        return;
    // The index is only a place in SDL's present list of devices and can shift as they come and
    // go. The instance ID stays with a device while it is plugged in, and button, axis and removal
    // events carry it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a device twice raises SDL's count on the one handle, so the close below drops only
    // the second reference and the handle in the map stays usable.
    if (controllers.count(id) != 0) {
        // Already open (SDL reports the controllers present at start-up too).
        SDL_GameControllerClose(controller);
        return;
    }
    controllers[id] = controller;
}

void CloseController(SDL_JoystickID id)
{
    const auto found = controllers.find(id);
    if (found == controllers.end())
        return;
    SDL_GameControllerClose(found->second);
    controllers.erase(found);
    sticks.erase(id);
}

// The stick's new side along one axis; a press when it comes to a side.
int StickSide(int value, int side)
{
    if (value >= kStickPushed)
        return 1;
    if (value <= -kStickPushed)
        return -1;
    // Between the two thresholds the old side stands: 17000 gives 1, then 10000 keeps 1 and 8000
    // gives 0; coming from 0, 10000 stays 0.
    if (value > -kStickReleased && value < kStickReleased)
        return 0;
    return side;
}

}  // namespace

bool OpenGamepads()
{
    if (opened)
        return true;
    // SDL reads this hint when it starts, so it has to be set before the call below.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    opened = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
    return true;
}

void PollGamepads(void (*press)(ePadAction action))
{
    if (!opened)
        return;
    SDL_Event event;
    // Only the controllers' events: nothing else of SDL's queue is ours.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index; in the removal event below it is an instance ID.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                press(ePadAction::left);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                press(ePadAction::right);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                press(ePadAction::up);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                press(ePadAction::down);
                break;
            case SDL_CONTROLLER_BUTTON_A:
                press(ePadAction::confirm);
                break;
            case SDL_CONTROLLER_BUTTON_B:
                press(ePadAction::back);
                break;
            case SDL_CONTROLLER_BUTTON_X:
                press(ePadAction::switchPiece);
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                press(ePadAction::undo);
                break;
            case SDL_CONTROLLER_BUTTON_BACK:
                press(ePadAction::restart);
                break;
            default:
                break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const Uint8 axis = event.caxis.axis;
            if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)
                break;
            cStick& stick = sticks[event.caxis.which];
            int& side = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y;
            const int now = StickSide(event.caxis.value, side);
            // A stick held over gives one press however many events come, and its return to the
            // centre gives none. A jump from 1 straight to -1 presses the new side. SDL's vertical
            // axis grows downwards, so negative is up.
            if (now != side && now != 0) {
                if (axis == SDL_CONTROLLER_AXIS_LEFTX)
                    press(now < 0 ? ePadAction::left : ePadAction::right);
                else
                    press(now < 0 ? ePadAction::up : ePadAction::down);
            }
            // Stored for the centre too: otherwise the next push to the same side would look
            // unchanged and give no press.
            side = now;
            break;
        }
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
    // The handles are closed while the subsystem they belong to still runs.
    for (const auto& entry : controllers)
        SDL_GameControllerClose(entry.second);
    controllers.clear();
    sticks.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}

// For the actions that depend on playScreen, key is written even when the answer is false, so the
// caller must look at the result before using it.
bool GamepadKey(ePadAction action, bool playScreen, bool& special, int& key)
{
    special = false;
    switch (action) {
    case ePadAction::left:
        special = true;
        key = keys::kLeft;
        return true;
    case ePadAction::right:
        special = true;
        key = keys::kRight;
        return true;
    case ePadAction::up:
        special = true;
        key = keys::kUp;
        return true;
    case ePadAction::down:
        special = true;
        key = keys::kDown;
        return true;
    case ePadAction::confirm:
        key = keys::kEnter;
        return true;
    case ePadAction::back:
        key = keys::kEscape;
        return true;
    case ePadAction::switchPiece:
        key = keys::kSpace;
        return playScreen;
    case ePadAction::undo:
        key = keys::kBackspace;
        return playScreen;
    case ePadAction::restart:
        special = true;
        key = keys::kF2;
        return playScreen;
    }
    return false;
}
