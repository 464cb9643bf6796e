// Game controllers through SDL's virtual joystick: every button, the D-pad and
// the left stick become the actions they stand for, a controller plugged in
// while the game runs works, and each action is the key the screens know.

#include "app/Gamepad.h"
#include "stage/Stage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared between Record and Poll: a poll empties it first and Record then appends to it, so it
// holds the actions of the latest poll in the order they came.
std::vector<ePadAction> pressed;

void Record(ePadAction action)
{
    pressed.push_back(action);
}

// The actions of one poll.
std::vector<ePadAction> Poll()
{
    // Without this, the actions of an earlier poll would be counted again in this one's answer.
    pressed.clear();
    PollGamepads(Record);
    return pressed;
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenGamepads()) << SDL_GetError();
        // The result is dropped, so anything already pending when the controllers are opened stays
        // out of the test's first answer.
        Poll();
    }
    // Runs after a failed or undone PlugIn too, hence the two guards. The joystick is closed
    // before its device is detached, and both come before CloseGamepads.
    void TearDown() override
    {
        if (joystick != nullptr)
            SDL_JoystickClose(joystick);
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        CloseGamepads();
    }

    // Plugs in a virtual controller with the standard buttons and axes.
    void PlugIn()
    {
        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, so the optional callbacks of the description are null.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With the full count of axes and buttons, SDL's controller constants serve directly as
        // the joystick's own indexes in Button and Stick.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Lets the polling side meet the new controller before the test's first input; actions
        // from this poll are dropped.
        Poll();
    }

    // Polls once with the button down and once after its release, and joins both answers. A
    // confirm that came again on release would give two entries instead of one.
    std::vector<ePadAction> Button(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        std::vector<ePadAction> down = Poll();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        std::vector<ePadAction> up = Poll();
        down.insert(down.end(), up.begin(), up.end());
        return down;
    }

    // The axis stays where it is put, so each call starts from the position the previous one left.
    std::vector<ePadAction> Stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        return Poll();
    }

    // -1 here and null below mean that nothing is plugged in; TearDown relies on both.
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

using eA = ePadAction;

TEST_F(GamepadTest, ButtonsAndTheDpadPressOnceEach)
{
    PlugIn();
    // An empty list means that the button must give no action at all, neither pressed nor
    // released.
    const struct {
        SDL_GameControllerButton button;
        std::vector<ePadAction> actions;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {eA::left}}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {eA::right}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {eA::up}},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {eA::down}},
        {SDL_CONTROLLER_BUTTON_A, {eA::confirm}},      {SDL_CONTROLLER_BUTTON_B, {eA::back}},
        {SDL_CONTROLLER_BUTTON_X, {eA::switchPiece}},  {SDL_CONTROLLER_BUTTON_Y, {eA::undo}},
        {SDL_CONTROLLER_BUTTON_BACK, {eA::restart}},   {SDL_CONTROLLER_BUTTON_START, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(Button(c.button), c.actions);
    }
}

TEST_F(GamepadTest, TheLeftStickPressesOncePerPush)
{
    PlugIn();
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), std::vector<ePadAction>{eA::right});
    // Held, or eased back but not let go: no further press.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 32000), std::vector<ePadAction>{});
    // 12000 is not yet a release: the return to 30000 on the next line gives no second press. Only
    // after the 0 that follows does a push count again.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 12000), std::vector<ePadAction>{});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), std::vector<ePadAction>{});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), std::vector<ePadAction>{});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), std::vector<ePadAction>{eA::left});
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), std::vector<ePadAction>{});
    // SDL's vertical axis is negative upwards.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), std::vector<ePadAction>{eA::up});
    // Goes from -30000 straight to 30000 without a stop at the centre: the opposite direction
    // counts as a new push.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000), std::vector<ePadAction>{eA::down});
    // The right stick moves nothing.
    EXPECT_EQ(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000), std::vector<ePadAction>{});
}

TEST_F(GamepadTest, AControllerPluggedInAgainWorks)
{
    PlugIn();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A), std::vector<ePadAction>{eA::confirm});
    SDL_JoystickClose(joystick);
    // Reset along with index, so that TearDown does not close or detach a second time if PlugIn
    // fails below.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    // This poll takes place with the controller gone and must yield no action.
    EXPECT_EQ(Poll(), std::vector<ePadAction>{});
    PlugIn();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_B), std::vector<ePadAction>{eA::back});
}

// Piece switch, undo and restart act only on the play screen, while confirm and back have ordinary
// keys. The special flag separates arrows and F2 from keys such as Enter.
TEST(GamepadKeys, EachActionIsTheKeyOfItsScreen)
{
    const struct {
        ePadAction action;
        bool playScreen;
        bool acts;
        bool special;
        int key;
    } cases[] = {
        {eA::left, false, true, true, keys::kLeft},
        {eA::right, true, true, true, keys::kRight},
        {eA::up, true, true, true, keys::kUp},
        {eA::down, false, true, true, keys::kDown},
        {eA::confirm, false, true, false, keys::kEnter},
        {eA::back, true, true, false, keys::kEscape},
        {eA::switchPiece, true, true, false, keys::kSpace},
        {eA::switchPiece, false, false, false, 0},
        {eA::undo, true, true, false, keys::kBackspace},
        {eA::undo, false, false, false, 0},
        {eA::restart, true, true, true, keys::kF2},
        {eA::restart, false, false, false, 0},
    };
    for (const auto& c : cases) {
        // Gives each pair of action and screen its own number: an action of value 3 shows as 7 on
        // the play screen and 6 elsewhere.
        SCOPED_TRACE(static_cast<int>(c.action) * 2 + c.playScreen);
        bool special = false;
        int key = 0;
        ASSERT_EQ(GamepadKey(c.action, c.playScreen, special, key), c.acts);
        // Rows without a key hold only filler in their last two columns, so these are not
        // compared.
        if (!c.acts)
            continue;
        EXPECT_EQ(special, c.special);
        EXPECT_EQ(key, c.key);
    }
}

}  // namespace
