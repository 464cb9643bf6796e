// The frame pacer's schedule on a clock of its own, the limit it chooses from
// the command line, the options file and the display, and --max-fps.

#include "app/FramePacer.h"
#include "app/GameCommandLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tClock = cFrameSchedule::tClock;

// How many frames the schedule lets start in `span`, asked every millisecond.
int FramesIn(cFrameSchedule& schedule, tClock::time_point& now, tClock::duration span)
{
    int frames = 0;
    for (const tClock::time_point end = now + span; now < end; now += 1ms)
        frames += schedule.Take(now) ? 1 : 0;
    return frames;
}

TEST(FrameScheduleTest, HoldsTheLimitHiddenWindowsAndNoLimit)
{
    struct cCase {
        int limit;
        bool hidden;
        int frames;  // in 2 s, asked every millisecond
    };
    const cCase cases[] = {
        {60, false, 120}, {30, false, 60}, {144, false, 288}, {60, true, 4}, {0, true, 4}, {0, false, 2000},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + (c.hidden ? " hidden" : ""));
        cFrameSchedule schedule;
        schedule.SetLimit(c.limit);
        schedule.SetHidden(c.hidden);
        tClock::time_point now{};
        const int frames = FramesIn(schedule, now, 2s);
        EXPECT_NEAR(frames, c.frames, 1);
    }
}

TEST(FrameScheduleTest, WaitsOnlyUntilTheNextFrameAndDrawsNoBurstAfterAStall)
{
    cFrameSchedule schedule;
    schedule.SetLimit(50);  // a frame every 20 ms
    tClock::time_point now{};
    ASSERT_TRUE(schedule.Take(now));
    EXPECT_EQ(schedule.Until(now + 5ms), 15ms);
    EXPECT_FALSE(schedule.Take(now + 19ms));
    EXPECT_TRUE(schedule.Take(now + 21ms));  // late by 1 ms: the next stays on time
    EXPECT_FALSE(schedule.Take(now + 39ms));
    EXPECT_TRUE(schedule.Take(now + 40ms));
    // A frame of half a second: one frame then, and the next a period later.
    now += 540ms;
    EXPECT_TRUE(schedule.Take(now));
    EXPECT_FALSE(schedule.Take(now + 1ms));
    EXPECT_TRUE(schedule.Take(now + 20ms));
    // A window that shows again is drawn at once, not at the hidden rate.
    schedule.SetHidden(true);
    now += 40ms;
    EXPECT_TRUE(schedule.Take(now));
    EXPECT_FALSE(schedule.Take(now + 100ms));
    schedule.SetHidden(false);
    EXPECT_TRUE(schedule.Take(now + 101ms));
}

TEST(FramePacerTest, TheLimitComesFromTheCommandLineTheOptionsOrTheDisplay)
{
    struct cCase {
        int argument;
        const char* options;  // the [Options] line, null for no file
        int refresh;
        int limit;
    };
    const cCase cases[] = {
        {-1, nullptr, 75, 75},     {-1, nullptr, 0, 60},          {-1, "MaxFps=0", 60, 0},
        {-1, "MaxFps=30", 60, 30}, {-1, "MaxFps=1000", 60, 1000}, {-1, "MaxFps=1001", 60, 60},
        {-1, "MaxFps=-5", 60, 60}, {-1, "MaxFps=3O", 60, 60},     {-1, "MaxFps=", 144, 144},
        {0, "MaxFps=30", 60, 0},   {120, "MaxFps=30", 60, 120},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.options ? c.options : "(no file)") + " argument " + std::to_string(c.argument));
        cTempDir dir;
        if (c.options)
            dir.Write("Options.ini", std::string("[Options]\nResolution=800x600:0@0\n") + c.options + "\n");
        EXPECT_EQ(ChosenFrameRate(c.argument, (dir / "Options.ini").c_str(), c.refresh), c.limit);
    }
}

TEST(FramePacerTest, MaxFpsOnTheCommandLineTakesANumberFrom0To1000)
{
    struct cCase {
        std::vector<const char*> args;
        int status;
        int maxFps;
    };
    const cCase cases[] = {
        {{"torvane"}, -1, -1},
        {{"torvane", "--max-fps", "30"}, -1, 30},
        {{"torvane", "--max-fps", "0", "-iconic"}, -1, 0},
        {{"torvane", "--max-fps", "1000"}, -1, 1000},
        {{"torvane", "--max-fps", "1001"}, 2, -1},
        {{"torvane", "--max-fps", "-1"}, 2, -1},
        {{"torvane", "--max-fps", "60fps"}, 2, -1},
        {{"torvane", "--max-fps", ""}, 2, -1},
        {{"torvane", "--max-fps"}, 2, -1},
    };
    for (const cCase& c : cases) {
        std::string line;
        for (const char* arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        int maxFps = 12345;
        testing::internal::CaptureStderr();
        const int status = HandleGameArguments(static_cast<int>(c.args.size()), c.args.data(), &maxFps);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        if (status < 0)
            EXPECT_EQ(maxFps, c.maxFps);
        else
            EXPECT_NE(error.find("--max-fps"), std::string::npos) << error;
    }
    EXPECT_NE(GameUsage().find("--max-fps N"), std::string::npos);
}

}  // namespace
