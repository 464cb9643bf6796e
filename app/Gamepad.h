#pragma once
// Game controllers, through SDL's game controller interface.
//
// The shell opens the controllers once (OpenGamepads) and pumps their events
// once a frame (PollGamepads); each press becomes one action, which the shell
// hands to the current screen as the key it stands for (GamepadKey). Controllers
// plugged in while the game runs are opened as they come. Without the subsystem
// (no joystick support on the machine) nothing happens.

// What a button, the D-pad or the left stick asks for.
enum class ePadAction {
    left,
    right,
    up,
    down,
    confirm,      // A: Enter
    back,         // B: Escape
    switchPiece,  // X: the other piece, on the play screen
    undo,         // Y: take the last move back
    restart,      // Back: F2
};

// Starts the game controller subsystem; false when it cannot. SDL is told to
// leave the process's signals alone: the shell handles them itself.
bool OpenGamepads();

// Pumps SDL's events, opens controllers plugged in and closes those pulled
// out, and calls press for each action, in order.
void PollGamepads(void (*press)(ePadAction action));

// Closes every controller and stops the subsystem.
void CloseGamepads();

// The key an action stands for: an ordinary key (special false) or a special
// key of the toolkit's codes. False when it means nothing on this screen
// (the piece switch off the play screen).
bool GamepadKey(ePadAction action, bool playScreen, bool& special, int& key);
