#include "app/FramePacer.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Trace.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <poll.h>

namespace {

using tClock = cFrameSchedule::tClock;

// The longest the idle path waits before it lets the toolkit look again.
constexpr auto kLongestWait = std::chrono::milliseconds(100);

// The refresh rate of a mode, in Hz (0 when the mode does not say).
double ModeRate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    if (mode.dotClock == 0 || mode.hTotal == 0 || lines <= 0)
        return 0;
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

// The refresh rate of the monitor that shows the middle of the window (of the
// first lit one when none does), rounded to whole frames a second; 0 when the
// display does not say (a virtual display has no timings).
int DisplayRefreshRate(Display* display, Window window)
{
    int eventBase = 0, errorBase = 0;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase))
        return 0;
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    XWindowAttributes attributes{};
    if (window && XGetWindowAttributes(display, window, &attributes))
        XTranslateCoordinates(display, window, root, attributes.width / 2, attributes.height / 2, &x, &y, &child);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return 0;
    double first = 0, under = 0;
    for (int c = 0; c < resources->ncrtc; ++c) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
        if (!crtc)
            continue;
        for (int m = 0; crtc->mode != 0 && m < resources->nmode; ++m) {
            if (resources->modes[m].id != crtc->mode)
                continue;
            const double rate = ModeRate(resources->modes[m]);
            if (first == 0)
                first = rate;
            if (under == 0 && x >= crtc->x && y >= crtc->y && x < crtc->x + static_cast<int>(crtc->width) &&
                y < crtc->y + static_cast<int>(crtc->height))
                under = rate;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    const double rate = under > 0 ? under : first;
    return rate >= 1 ? static_cast<int>(rate + 0.5) : 0;
}

bool HasExtension(const char* extensions, const char* name)
{
    if (!extensions)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// Asks the driver to wait for `interval` refreshes at each swap; false when it
// offers no way to.
bool SetSwapInterval(Display* display, int interval)
{
    if (!display)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const auto address = [](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)); };
    if (HasExtension(extensions, "GLX_EXT_swap_control")) {
        using tSwap = void (*)(Display*, GLXDrawable, int);
        if (const auto swap = reinterpret_cast<tSwap>(address("glXSwapIntervalEXT"))) {
            swap(display, glXGetCurrentDrawable(), interval);
            return true;
        }
    }
    if (HasExtension(extensions, "GLX_MESA_swap_control")) {
        using tSwap = int (*)(unsigned);
        if (const auto swap = reinterpret_cast<tSwap>(address("glXSwapIntervalMESA")))
            return swap(static_cast<unsigned>(interval)) == 0;
    }
    // The SGI form cannot turn the wait off (0 is an error).
    if (interval > 0 && HasExtension(extensions, "GLX_SGI_swap_control")) {
        using tSwap = int (*)(int);
        if (const auto swap = reinterpret_cast<tSwap>(address("glXSwapIntervalSGI")))
            return swap(interval) == 0;
    }
    return false;
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

struct cPacer {
    cFrameSchedule schedule;
    Display* display = nullptr;
    int limit = 0;           // frames a second, 0: none
    int refreshRate = 0;     // of the display, kDefaultRefreshRate when unknown
    bool swapPaced = false;  // the driver waits for the refresh at each swap
    // The frames of the second under way, for the trace.
    tClock::time_point secondStart{};
    int framesThisSecond = 0;
    double frameStartCpu = 0;
    std::vector<double> frameCpu;
};

cPacer pacer;

// With the driver pacing the swaps to the refresh, the schedule only holds a
// lower limit; it holds every limit where the driver does not.
void ApplyLimit()
{
    const bool driverHolds = pacer.swapPaced && pacer.limit >= pacer.refreshRate;
    pacer.schedule.SetLimit(driverHolds ? 0 : pacer.limit);
}

}  // namespace

int ChosenFrameRate(int argument, const char* optionsPath, int refreshRate)
{
    if (argument >= 0)
        return std::min(argument, kHighestFrameRate);
    char text[16] = {};
    ProfileGetString("Options", "MaxFps", "", text, sizeof text, optionsPath);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0 && value <= kHighestFrameRate)
        return static_cast<int>(value);
    return refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
}

void cFrameSchedule::SetLimit(int newLimit)
{
    limit = std::max(0, newLimit);
}

void cFrameSchedule::SetHidden(bool nowHidden)
{
    // A window that shows again is drawn at once, not when a hidden window's
    // next frame would have been due.
    if (hidden && !nowHidden)
        started = false;
    hidden = nowHidden;
}

tClock::duration cFrameSchedule::Period() const
{
    const int rate = hidden ? (limit > 0 ? std::min(limit, kHiddenFrameRate) : kHiddenFrameRate) : limit;
    if (rate <= 0)
        return tClock::duration::zero();
    return std::chrono::duration_cast<tClock::duration>(std::chrono::duration<double>(1.0 / rate));
}

bool cFrameSchedule::Take(tClock::time_point now)
{
    const tClock::duration period = Period();
    if (started && now < due)
        return false;
    if (!started || now - due > period)
        due = now + period;
    else
        due += period;
    started = true;
    return true;
}

tClock::duration cFrameSchedule::Until(tClock::time_point now) const
{
    if (!started || now >= due)
        return tClock::duration::zero();
    return due - now;
}

void StartFramePacing(int argument)
{
    pacer.display = glXGetCurrentDisplay();
    const int measured = DisplayRefreshRate(pacer.display, pacer.display ? glXGetCurrentDrawable() : 0);
    pacer.refreshRate = measured > 0 ? measured : kDefaultRefreshRate;
    pacer.limit = ChosenFrameRate(argument, kOptionsPath, pacer.refreshRate);
    // The refresh holds the default limit; none, or a higher one, needs the
    // driver not to wait.
    pacer.swapPaced = SetSwapInterval(pacer.display, pacer.limit > 0 && pacer.limit <= pacer.refreshRate ? 1 : 0) &&
                      pacer.limit > 0 && pacer.limit <= pacer.refreshRate;
    ApplyLimit();
    pacer.secondStart = tClock::now();
    Trace("pacing limit %d refresh %d%s", pacer.limit, pacer.refreshRate, pacer.swapPaced ? " swap" : "");
}

bool FrameDue()
{
    tClock::time_point now = tClock::now();
    if (!pacer.schedule.Take(now)) {
        // Events first: the toolkit handles them and comes back here.
        if (pacer.display && XPending(pacer.display) > 0)
            return false;
        const tClock::duration wait = std::min<tClock::duration>(pacer.schedule.Until(now), kLongestWait);
        if (wait > tClock::duration::zero()) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            if (pacer.display) {
                pollfd x{ConnectionNumber(pacer.display), POLLIN, 0};
                ppoll(&x, 1, &timeout, nullptr);
            } else {
                nanosleep(&timeout, nullptr);
            }
        }
        now = tClock::now();
        if (!pacer.schedule.Take(now))
            return false;
    }
    pacer.frameStartCpu = ProcessCpuMs();
    return true;
}

void FrameShown()
{
    const tClock::time_point now = tClock::now();
    const double cpu = ProcessCpuMs() - pacer.frameStartCpu;
    if (now - pacer.secondStart >= std::chrono::seconds(1)) {
        // The driver was asked to wait for the refresh but frames come far
        // faster: it does not, and the schedule holds the limit from now on.
        if (pacer.swapPaced && !pacer.schedule.Hidden() && pacer.framesThisSecond > pacer.refreshRate * 3 / 2) {
            pacer.swapPaced = false;
            ApplyLimit();
        }
        if (TraceEnabled() && !pacer.frameCpu.empty()) {
            std::vector<double>& all = pacer.frameCpu;
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
            Trace("fps %d cpu %.2f", pacer.framesThisSecond, all[all.size() / 2]);
        }
        pacer.frameCpu.clear();
        pacer.framesThisSecond = 0;
        // Seconds of the clock, so that a frame on the edge of one is not
        // counted in both; after a long frame the next second starts now.
        pacer.secondStart += std::chrono::seconds(1);
        if (now - pacer.secondStart >= std::chrono::seconds(1))
            pacer.secondStart = now;
    }
    pacer.frameCpu.push_back(cpu);
    ++pacer.framesThisSecond;
}

void WindowStatusChanged(int status)
{
    pacer.schedule.SetHidden(status == GLUT_HIDDEN || status == GLUT_FULLY_COVERED);
}
