#pragma once
// The screen switch: the one place that knows which screen follows which and
// which music goes with it.
//
// A finished screen names its successor (cStage::Successor); the switch plays
// the switch sound, finds that successor's row in its table, and builds the
// screen of the row with the music of the row. The old screen is destroyed
// before its successor is built, so what it writes on the way out (the play
// screen's progress) is on disk when the next screen reads it; a row may ask
// for its screen to be built first instead (the play screen, while the choice
// still stands).
//
// Adding a screen: its class (with Name and Successor), a value of eSuccessor
// (stage/Stage.h) for the way to it, a row in the table (StageSwitch.cpp), and
// the screens that lead to it returning that value.

#include "stage/Stage.h"

// Replaces the current screen when it has finished. At most one switch per call.
void StageSwitch();

// The program's first screen and its music (the table's intro row), without the
// switch sound: there is no screen before it.
void ShowFirstStage();

// Counts the screens the switch has made current. A new screen may be allocated
// where the one just destroyed was, so its address cannot tell whether it has
// been drawn yet; this number can.
unsigned long StageSerial();
