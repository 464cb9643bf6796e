/*
 * Creates the benchmark window once and reuses it, retrying after failure.
 */
#include "BenchWindow.h"

#include "GlWindow.h"

bool EnsureBenchWindow()
{
    static int window = 0;
    if (window <= 0)
        window = CreateGlWindow("bench", 256, 256, false);
    return window > 0;
}
