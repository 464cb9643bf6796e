#pragma once
// The one hidden window that gives a benchmark program its OpenGL context.

// Creates the window on first use; false when there is no display.
bool EnsureBenchWindow();
