// Game controllers through SDL's virtual joystick: every button, the D-pad, the
// left stick and the triggers press once each, a controller plugged in while
// the game runs works, and each button is the key of its screen.

#include "stage/Gamepad.h"
#include "stage/Stage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// PollGamepads is handed Record, a free function whose only argument is the button, so the list it
// fills has to live outside it. Poll empties the list before a poll and hands out a copy after it.
std::vector<ePadButton> pressed;

void Record(ePadButton button)
{
    pressed.push_back(button);
}

// The presses of one poll.
std::vector<ePadButton> Poll()
{
    // Emptied first, so the result holds the presses of this poll and none from an earlier one.
    pressed.clear();
    PollGamepads(Record);
    return pressed;
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenGamepads()) << SDL_GetError();
        // Drops whatever was already waiting when the controllers were opened, so a test's first
        // poll reports only its own presses.
        Poll();
    }
    // Undoes PlugIn in reverse: the handle is closed, the virtual device is taken away, and then
    // the game's side is shut down. The two checks cover a test that never plugged in or has
    // already unplugged.
    void TearDown() override
    {
        if (joystick != nullptr)
            SDL_JoystickClose(joystick);
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        CloseGamepads();
    }

    // Plugs in a virtual controller with the standard buttons and axes, its
    // triggers at rest.
    void PlugIn()
    {
        SDL_VirtualJoystickDesc desc;
        // Fields not set below, among them SDL's optional callbacks, have to be zero and not
        // whatever was on the stack.
        SDL_zero(desc);
        // SDL refuses a description whose version is not the one it knows.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        // With the full standard set of buttons and axes, SDL's controller numbers serve directly
        // as joystick numbers. Button and Axis count on this.
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        // This is a device index, needed both to open the joystick and to detach it later.
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Has to come before the first poll: an axis left at 0 is a trigger pulled half way.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        // Lets the game's side notice the new controller, so the next poll starts from a pad at
        // rest.
        Poll();
    }

    // Polls once with the button down and once after letting go, and joins the two results. A
    // button that pressed again on release would give two entries where one is expected.
    std::vector<ePadButton> Button(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        std::vector<ePadButton> down = Poll();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        std::vector<ePadButton> up = Poll();
        down.insert(down.end(), up.begin(), up.end());
        return down;
    }

    // Leaves the axis where it was put, so calls in a row describe one movement and what a call
    // returns depends on those before it.
    std::vector<ePadButton> Axis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        return Poll();
    }

    // -1 and a null handle mean that nothing is plugged in; TearDown goes by them.
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

using eB = ePadButton;
using tPresses = std::vector<ePadButton>;

TEST_F(GamepadTest, ButtonsAndTheDpadPressOnceEach)
{
    PlugIn();
    const struct {
        SDL_GameControllerButton button;
        tPresses presses;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {eB::left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {eB::right}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {eB::up}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {eB::down}},
        {SDL_CONTROLLER_BUTTON_A, {eB::a}},
        {SDL_CONTROLLER_BUTTON_B, {eB::b}},
        {SDL_CONTROLLER_BUTTON_X, {eB::x}},
        {SDL_CONTROLLER_BUTTON_Y, {eB::y}},
        {SDL_CONTROLLER_BUTTON_BACK, {eB::back}},
        {SDL_CONTROLLER_BUTTON_START, {eB::start}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {eB::leftShoulder}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {eB::rightShoulder}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        // For the guide button and the click of the left stick the expected list is empty: they
        // must press nothing.
        EXPECT_EQ(Button(c.button), c.presses);
    }
}

TEST_F(GamepadTest, TheLeftStickPressesOncePerPush)
{
    PlugIn();
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), tPresses{eB::right});
    // Held, or eased back but not let go: no further press.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32000), tPresses{});
    // At 12000 the push still counts as held, so letting go lies nearer the centre than that. This
    // gap keeps a stick trembling around one value from pressing again and again.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000), tPresses{});
    // Would be a second press to the right if 12000 had counted as letting go.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), tPresses{});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), tPresses{});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), tPresses{eB::left});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), tPresses{});
    // SDL's vertical axis grows downwards, so a negative value is up.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000), tPresses{eB::up});
    // Goes from full up to full down without a stop at the centre, and the new direction still
    // presses.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000), tPresses{eB::down});
    // The right stick moves nothing.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000), tPresses{});
}

TEST_F(GamepadTest, ATriggerPressesOncePerPull)
{
    PlugIn();
    // A virtual axis runs over the whole range: at rest at its minimum, pulled
    // half way at 0, all the way at its maximum.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), tPresses{eB::rightTrigger});
    // Eased back from 32767 but still past half way, so the pull goes on and presses nothing.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), tPresses{});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN), tPresses{});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), tPresses{eB::leftTrigger});
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN), tPresses{});
    // Going back to rest in between is what lets the same trigger press a second time.
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), tPresses{eB::leftTrigger});
}

TEST_F(GamepadTest, AControllerPluggedInAgainWorks)
{
    PlugIn();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A), tPresses{eB::a});
    // Closes and detaches as TearDown would, then resets both fields so that TearDown does not do
    // it again to a stale handle.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    // Unplugging presses nothing, and this poll also lets the game's side see the controller leave
    // before the next one comes.
    EXPECT_EQ(Poll(), tPresses{});
    PlugIn();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_B), tPresses{eB::b});
}

// A plain TEST without the fixture, because PadKey only translates and needs no controller.
TEST(GamepadKeys, EachButtonIsTheKeyOfItsScreen)
{
    const struct {
        ePadButton button;
        // True for the play screen, where the same button can stand for another key: Start is
        // Enter elsewhere but 'h' there.
        bool movesPieces;
        bool acts;
        // Tells keys such as the arrows and F2 from characters, whose codes are counted
        // separately.
        bool special;
        int key;
    } cases[] = {
        {eB::left, false, true, true, keys::kLeft},
        {eB::right, true, true, true, keys::kRight},
        {eB::up, true, true, true, keys::kUp},
        {eB::down, false, true, true, keys::kDown},
        {eB::a, false, true, false, keys::kEnter},
        {eB::a, true, true, false, keys::kEnter},
        {eB::b, true, true, false, keys::kEscape},
        {eB::start, false, true, false, keys::kEnter},
        {eB::start, true, true, false, 'h'},
        {eB::x, true, true, false, keys::kSpace},
        {eB::x, false, false, false, 0},
        {eB::y, true, true, false, keys::kBackspace},
        {eB::y, false, false, false, 0},
        {eB::leftTrigger, true, true, false, keys::kBackspace},
        {eB::rightTrigger, true, true, false, keys::kCtrlY},
        {eB::rightTrigger, false, false, false, 0},
        {eB::back, true, true, true, keys::kF2},
        {eB::back, false, false, false, 0},
        // The cameras are the play screen's own (cGame::OnPadButton).
        {eB::leftShoulder, true, false, false, 0},
        {eB::rightShoulder, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PadButtonName(c.button)) + (c.movesPieces ? " on the play screen" : ""));
        bool special = false;
        int key = 0;
        ASSERT_EQ(PadKey(c.button, c.movesPieces, special, key), c.acts);
        // When the button does nothing, its key is not looked at; the 0 in those rows only fills
        // the column.
        if (!c.acts)
            continue;
        EXPECT_EQ(special, c.special);
        EXPECT_EQ(key, c.key);
    }
}

}  // namespace
