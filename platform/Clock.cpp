/*
 * Reads the time from the manual value while the manual flag is set, otherwise from the installed
 * source, so a source installed meanwhile takes effect only after UseRealClock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {

int MonotonicMilliseconds()
{
    using namespace std::chrono;
    // Set during the first call, which therefore returns about 0.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

ClockSource source = MonotonicMilliseconds;
bool manual = false;
int manualTime = 0;

}  // namespace

int ElapsedMilliseconds()
{
    return manual ? manualTime : source();
}

void SetClockSource(ClockSource newSource)
{
    source = newSource ? newSource : MonotonicMilliseconds;
}

void SetManualClock(int milliseconds)
{
    manual = true;
    manualTime = milliseconds;
}

void AdvanceManualClock(int milliseconds)
{
    manual = true;
    // Builds on the last manual value: set to 100, then advanced by 16, gives 116.
    manualTime += milliseconds;
}

void UseRealClock()
{
    manual = false;
}
