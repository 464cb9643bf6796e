#include "DisplayMode.h"

#include "Profile.h"
#include "Settings.h"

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
