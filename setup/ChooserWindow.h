#pragma once
// The chooser window: a 640 x 480 toolkit window in the middle of the screen,
// set up like the game's own (the same fixed GL state and projection), showing
// cSetupScreen until the player saves or leaves. Game controllers work there as
// in the game: the D-pad or the left stick choose, A (or Start) saves, B leaves.

#include "setup/SetupScreen.h"

#include <string>

struct cChooserResult {
    cSetupScreen::eOutcome outcome = cSetupScreen::eOutcome::cancelled;
    cDisplayMode chosen;
};

// "Torvane 1.2 - Mode d'affichage", in the language shown (the window's title
// follows the language line).
std::string ChooserTitle();

// Opens the window and runs it to its end. The program connects to the display
// once, here: the toolkit's connection also answers which modes the screen
// offers (ScreenQuery.h), and the choices are built from them with the
// configured mode preselected. A display that cannot be opened ends the
// program (ToolkitStart.h). Closing the window, and a signal that asks the
// program to end (QuitSignals.h), count as leaving without a change.
// programName goes to the toolkit as argv[0].
cChooserResult RunChooserWindow(const char* programName, const cDisplayMode& configured, bool startsGame);
