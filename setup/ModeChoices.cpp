/*
 * Builds the chooser's list and picks its starting line. BuildChoices joins the fitting windows
 * and the server's modes, WithDesktopChoice inserts the desktop line into that list, and
 * PreselectedChoice searches the result for the configured mode. The latter two take the last
 * plain window as the largest, so they depend on the windows staying in ascending order.
 */
#include "setup/ModeChoices.h"

#include <algorithm>

// Zero bits is what makes these entries windows. A new size must keep the ascending order, and the
// array's length is also declared in the header.
const cDisplayMode kWindowSizes[8] = {
    {640, 480, 0, 0},  {800, 600, 0, 0},  {1024, 576, 0, 0}, {1024, 768, 0, 0},
    {1280, 720, 0, 0}, {1366, 768, 0, 0}, {1600, 900, 0, 0}, {1920, 1080, 0, 0},
};

namespace {

// Formats the mode and parses it back, so the limits live in ParseDisplayMode alone. A 320x200
// mode is refused because its height is below 320.
bool Writable(const cDisplayMode& mode)
{
    std::string ignored;
    cDisplayMode parsed;
    return ParseDisplayMode(FormatDisplayMode(mode), parsed, ignored);
}

}  // namespace

std::vector<cDisplayMode> BuildChoices(const cScreenModes& screen)
{
    std::vector<cDisplayMode> choices;
    for (const cDisplayMode& size : kWindowSizes)
        if (WindowFitsOnScreen(size, screen.width, screen.height))
            choices.push_back(size);

    // Full-screen modes: the one in use in front, the rest in a stable order.
    std::vector<cDisplayMode> inUse;
    std::vector<cDisplayMode> others;
    for (std::size_t i = 0; i < screen.modes.size(); ++i) {
        // Works on a copy: a mode without a depth would count as a window, so it takes the
        // screen's. If that is 0 too, the mode is dropped below.
        cDisplayMode mode = screen.modes[i];
        if (mode.bits == 0)
            mode.bits = screen.bits;
        if (!Writable(mode) || mode.IsWindow())
            continue;
        (static_cast<int>(i) == screen.current ? inUse : others).push_back(mode);
    }
    // For example 1920x1080 at 60, 1280x720 at 60 and 1920x1080 at 144 come out as 1920x1080 at
    // 144, then at 60, then 1280x720.
    std::stable_sort(others.begin(), others.end(), [](const cDisplayMode& a, const cDisplayMode& b) {
        if (a.width != b.width)
            return a.width > b.width;
        if (a.height != b.height)
            return a.height > b.height;
        return a.refresh > b.refresh;
    });
    // The mode in use goes first, so when it is repeated among the others, its leading copy is the
    // one kept.
    inUse.insert(inUse.end(), others.begin(), others.end());
    for (const cDisplayMode& mode : inUse)
        if (std::find(choices.begin(), choices.end(), mode) == choices.end())
            choices.push_back(mode);
    return choices;
}

std::vector<cDisplayMode> WithDesktopChoice(std::vector<cDisplayMode> choices, const cDisplayMode& configured)
{
    // 800 x 600 stands only until a window is found. Each window in the list then overwrites it,
    // leaving the size of the last one.
    cDisplayMode desktop{800, 600, 0, 0, true};
    std::size_t afterWindows = 0;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].IsWindow() && !choices[i].desktop) {
            desktop.width = choices[i].width;
            desktop.height = choices[i].height;
            afterWindows = i + 1;
        }
    // With windows 640x480 and 800x600 offered and a 1024x768 window configured, the desktop line
    // goes in at index 2 and remembers 1024x768.
    if (configured.width != 0 && configured.IsWindow()) {
        desktop.width = configured.width;
        desktop.height = configured.height;
    }
    choices.insert(choices.begin() + static_cast<std::ptrdiff_t>(afterWindows), desktop);
    return choices;
}

int PreselectedChoice(const std::vector<cDisplayMode>& choices, const cDisplayMode& configured)
{
    if (choices.empty())
        return -1;
    const int count = static_cast<int>(choices.size());
    auto sameSize = [&](const cDisplayMode& c) { return c.width == configured.width && c.height == configured.height; };
    if (configured.desktop)
        for (int i = 0; i < count; ++i)
            if (choices[i].desktop)
                return i;
    if (configured.width != 0) {
        // Depth is not compared, so a configured 16-bit mode can select the 32-bit line of the
        // same size and rate.
        for (int i = 0; i < count; ++i)
            if (!choices[i].desktop && sameSize(choices[i]) && choices[i].IsWindow() == configured.IsWindow() &&
                (configured.IsWindow() || choices[i].refresh == configured.refresh))
                return i;
        // Second try, without the rate. In a list from BuildChoices the first match is the mode in
        // use if it has this size, otherwise the highest rate.
        if (!configured.IsWindow())
            for (int i = 0; i < count; ++i)
                if (sameSize(choices[i]) && !choices[i].IsWindow())
                    return i;
    }
    int largestWindow = -1;
    for (int i = 0; i < count; ++i)
        if (choices[i].IsWindow() && !choices[i].desktop)
            largestWindow = i;
    return largestWindow >= 0 ? largestWindow : 0;
}
