#pragma once
// How often the game draws. Left alone, the idle callback draws as fast as the
// loop allows: hundreds of frames a second that no screen shows, and every core
// a software renderer can get. The game draws instead at the display's refresh
// rate, or at "MaxFps" of section "Options" of the options file (--max-fps N
// overrides it; 0: no limit, for measuring).
//
// Where the driver offers a swap interval (GLX_EXT_swap_control,
// GLX_MESA_swap_control, GLX_SGI_swap_control), the swap waits for the screen's
// refresh. Where it does not (a software renderer, a virtual display), or when
// frames still come faster than the limit, the idle path sleeps until the next
// frame is due at the limit (the refresh rate from XRandR, 60 Hz when unknown)
// while the window's events wake it at once: nothing spins. A window that is
// unmapped or fully covered is drawn twice a second. Every animation is timed
// by the game's clock, so the screens look the same at any rate.

#include <chrono>

// The rate when the display says none.
constexpr int kDefaultRefreshRate = 60;
// The frames a second of a hidden window.
constexpr int kHiddenFrameRate = 2;
// The highest limit MaxFps and --max-fps take.
constexpr int kHighestFrameRate = 1000;

// The limit the game keeps, in frames a second (0: none): the command line's
// value when given (argument >= 0), else the options file's MaxFps when it is
// a number from 0 to kHighestFrameRate, else the refresh rate.
int ChosenFrameRate(int argument, const char* optionsPath, int refreshRate);

// The schedule of the frames, apart from the display, so that it can be tested
// on a clock of its own.
class cFrameSchedule {
public:
    using tClock = std::chrono::steady_clock;

    // limit: frames a second, 0 for none.
    void SetLimit(int limit);
    void SetHidden(bool nowHidden);
    bool Hidden() const { return hidden; }

    // The least time between two frames now: none without a limit while the
    // window shows.
    tClock::duration Period() const;

    // Whether a frame may start at `now`; when it may, the next one is due a
    // period after this one was (or after now, when the game has fallen behind
    // by more than a period: lost frames are not drawn in a burst).
    bool Take(tClock::time_point now);

    // How long from `now` until the next frame is due (zero when it is).
    tClock::duration Until(tClock::time_point now) const;

private:
    int limit = 0;
    bool hidden = false;
    bool started = false;
    tClock::time_point due{};
};

// Once the window and its context exist: chooses the limit (argument as for
// ChosenFrameRate) and asks the driver for the swap interval that keeps it.
void StartFramePacing(int argument);

// The display path's call before a frame: true when the frame is to be drawn
// now. Otherwise it has waited until the frame is due or until the window's
// events came, at most a tenth of a second, and the caller returns so that the
// toolkit handles them (and the quit signals and the gamepads are looked at).
bool FrameDue();

// The display path's call after the swap: counts the frames and, once a
// second, traces "fps N cpu M" (N frames drawn in the last second, M the
// median of the process's CPU time in ms from the start of a frame to the end
// of its swap, all threads counted).
void FrameShown();

// The toolkit's window status callback (glutWindowStatusFunc): an unmapped or
// fully covered window is hidden.
void WindowStatusChanged(int status);
