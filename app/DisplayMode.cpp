#include "DisplayMode.h"

#include "Profile.h"
#include "Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void ReadResolutionText(char* text)
{
    ProfileGetString("Options", "Resolution", "0x0:0@0", text, kResolutionRead, cSettings::kOptionsFile);
}

cDisplayMode ParseDisplayMode(const char* text)
{
    cDisplayMode mode;
    std::sscanf(text, "%dx%d:%d@%d", &mode.width, &mode.height, &mode.bits, &mode.refresh);
    return mode;
}

void GameModeString(const char* text, const cDisplayMode& mode, char* out)
{
    if (mode.refresh < 2) {
        std::snprintf(out, kResolutionBuffer, "%dx%d:%d", mode.width, mode.height, mode.bits);
    } else if (out != text) {
        std::strncpy(out, text, kResolutionBuffer - 1);
        out[kResolutionBuffer - 1] = '\0';
    }
}

cDisplayMode FitWindowOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight)
{
    if (mode.bits != 0 || mode.width <= 0 || mode.height <= 0 || screenWidth <= 0 || screenHeight <= 0 ||
        (mode.width <= screenWidth && mode.height <= screenHeight))
        return mode;
    // The side that overflows most sets the scale; the other follows it, so the
    // picture keeps its proportions. Whole numbers: no rounding can overflow.
    const long long w = mode.width;
    const long long h = mode.height;
    cDisplayMode fitted = mode;
    if (w * screenHeight >= h * screenWidth) {
        fitted.width = screenWidth;
        fitted.height = static_cast<int>(std::max<long long>(1, h * screenWidth / w));
    } else {
        fitted.height = screenHeight;
        fitted.width = static_cast<int>(std::max<long long>(1, w * screenHeight / h));
    }
    return fitted;
}
