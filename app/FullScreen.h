#pragma once
// The game's window in full screen or not, and the pointer's cursor.
//
// F11 and Alt+Enter switch between the window and full screen at the desktop's
// own size: the window fills the screen without any change of the display's
// mode, so nothing flickers and nothing stays changed after a crash, and it
// comes back at its own size. Each switch is traced ("fullscreen on|off") and
// remembered in the options (FullScreen, DisplayMode.h), which the next start
// and torvane-setup read. A full-screen mode of another size chosen in
// torvane-setup (the toolkit's game mode, a mode change) is left as it is.
//
// The cursor shows in a window. In full screen it hides, shows while the mouse
// moves and hides again two seconds after it last moved; keys never show it.

// What the shell opened: a full-screen window of the desktop's size (standing
// in for a game mode too) or a window, and the size to give a window; gameMode
// when the toolkit's game mode is on; modeInOptions when the options name a
// full-screen mode (a window left for then takes its place there, so that the
// next start opens the window too). Hides the cursor in full screen.
void WindowOpened(bool fullScreenWindow, bool gameMode, int windowWidth, int windowHeight, bool modeInOptions = false);

// True while a full-screen window of the desktop's size is shown.
bool InFullScreenWindow();

// F11 or Alt+Enter: to full screen or back to the window. True when it switched.
bool ToggleFullScreen();

// The pointer moved to (x, y) of the window, or a button was pressed there.
void PointerMoved(int x, int y, int nowMs);

// Once a frame: hides the cursor when the mouse has been still long enough.
void HideIdleCursor(int nowMs);

// How long the cursor stays after the mouse stopped, in ms.
constexpr int kCursorStillMs = 2000;
