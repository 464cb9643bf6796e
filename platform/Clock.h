#pragma once
// The one source of elapsed time, in milliseconds.
//
// Every animation of the game is timed with ElapsedMilliseconds(). The game backs
// it with the window toolkit's clock; until then it counts from the first call.
// Tests switch to a manual clock and step time exactly.

using ClockSource = int (*)();

int ElapsedMilliseconds();

// Installs the clock that ElapsedMilliseconds() reads; nullptr restores the
// built-in monotonic clock.
void SetClockSource(ClockSource source);

// Manual clock for tests: once set, ElapsedMilliseconds() returns exactly the
// value set here until it is changed or UseRealClock() is called.
void SetManualClock(int milliseconds);
void AdvanceManualClock(int milliseconds);
void UseRealClock();
