#pragma once
// Game controllers, through SDL's game controller interface.
//
// A program opens the controllers once (OpenGamepads) and pumps their events
// once a frame (PollGamepads); each press of a button, of the D-pad or of the
// left stick pushed to a side (or of a trigger pulled past half way) becomes one
// ePadButton, traced as "pad <name>". The game hands it to the current screen
// (cStage::OnPadButton) and, when the screen does not take it itself, as the key
// it stands for (PadKey). Controllers plugged in while the program runs are
// opened as they come. Without the subsystem (no joystick support on the
// machine) nothing happens.

// The buttons a screen hears of. The left stick's pushes come as the D-pad's.
enum class ePadButton {
    up,
    down,
    left,
    right,
    a,
    b,
    x,
    y,
    back,
    start,
    leftShoulder,
    rightShoulder,
    leftTrigger,
    rightTrigger,
};

// The name of a button in the trace and on the help pages: "up", "a", "back",
// "lb", "rt".
const char* PadButtonName(ePadButton button);

// Starts the game controller subsystem; false when it cannot. SDL is told to
// leave the process's signals alone: the programs handle them themselves.
//
// A test hook: when the environment variable TORVANE_TEST_PAD names a file
// (a named pipe, for the end-to-end tests), a virtual controller is plugged in
// and each line of the file presses one of its buttons by its name ("a",
// "up", "lb", "rt"; "stickleft" and the other three push the left stick),
// one press every second poll. Without the variable nothing is read.
bool OpenGamepads();

// Pumps SDL's events, opens controllers plugged in and closes those pulled
// out, and calls press for each button pressed, in order.
void PollGamepads(void (*press)(ePadButton button));

// Closes every controller and stops the subsystem.
void CloseGamepads();

// The key a button stands for when the screen does not take it itself: an
// ordinary key (special false) or a special key of the toolkit's codes. The
// D-pad is the arrows, A Enter and B Escape everywhere, Start Enter off the
// play screen; on a screen that moves pieces X is the piece switch (space), Y
// and the left trigger undo (Backspace), the right trigger redoes (Ctrl+Y),
// Back restarts (F2) and Start shows a hint (H). False when the button means
// nothing on this screen.
bool PadKey(ePadButton button, bool movesPieces, bool& special, int& key);
