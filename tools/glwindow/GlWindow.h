#pragma once
// The GL window of the programs that draw without showing anything to a
// player: the GL tests, the benchmarks and torvane-review. freeglut refuses a
// second start in one process, so it is started here once, whoever asks first.

// Starts freeglut for this process on the first call (later calls only answer);
// false when there is no display.
bool StartGlut(const char* programName);

// A new double-buffered RGBA window with a depth buffer, multisampled when
// asked, whose context is current after the call. Hidden unless visible; either
// way its first events are handled before the call returns. Starts freeglut
// when no one has. 0 when there is no display or no window could be made.
int CreateGlWindow(const char* title, int width, int height, bool multisample, bool visible = false);
