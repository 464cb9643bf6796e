/*
 * Keeps one window per program, trying again after a failed creation.
 */
#include "bench/support/BenchWindow.h"

#include "tools/glwindow/GlWindow.h"

bool EnsureBenchWindow()
{
    static int window = 0;
    if (window <= 0)
        window = CreateGlWindow("bench", 256, 256, false);
    return window > 0;
}
