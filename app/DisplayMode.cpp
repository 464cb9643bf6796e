#include "DisplayMode.h"

#include "Profile.h"
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

void ReadResolutionText(char* text)
{
    ProfileGetString("Options", "Resolution", "0x0:0@0", text, kResolutionRead, cSettings::kOptionsFile);
}

namespace {

// Reads one "%d" field at text: blanks, an optional sign, digits. A number too
// large for an int is held at the limit. Returns false when there is no number.
bool ReadField(const char*& text, int& field)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (*text < '0' || *text > '9')
        return false;
    long long number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        number = std::min<long long>(number * 10 + (*text - '0'), 1LL << 31);
    field = static_cast<int>(std::clamp<long long>(negative ? -number : number, INT_MIN, INT_MAX));
    return true;
}

} // namespace

cDisplayMode ParseDisplayMode(const char* text)
{
    cDisplayMode mode;
    int* fields[4] = {&mode.width, &mode.height, &mode.bits, &mode.refresh};
    const char separators[3] = {'x', ':', '@'};
    for (int k = 0; k < 4 && text; ++k) {
        if (k > 0 && *text++ != separators[k - 1])
            break;
        if (!ReadField(text, *fields[k]))
            break;
    }
    // X keeps a window's sides in 16 bits: a larger one ends the game before its
    // first frame, so it counts as no display mode and the companion is started.
    if (mode.width >= kMaxDisplaySide || mode.height >= kMaxDisplaySide)
        return cDisplayMode();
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
