// The frame cap on the real game: a resting menu on the virtual display (a
// software renderer, no swap interval, 60 Hz as the display gives no rate)
// draws about 60 frames a second without MaxFps, and costs the CPU of those
// frames and nothing more; hidden, it costs next to nothing. Without the
// Multisampling key, the software renderer gets a window without samples.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using e2e::cGameRun;

// The process's user and system time in seconds, from /proc/PID/stat.
double CpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; fields >> field && k <= 15; ++k) {
        if (k == 14)
            utime = std::stoull(field);
        if (k == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct cSecond {
    int frames = 0;
    double medianMs = 0;  // the median CPU time of one frame
};

// The "fps N cpu M" lines from `from` on.
std::vector<cSecond> Seconds(const cGameRun& game, std::size_t from)
{
    std::vector<cSecond> seconds;
    const std::vector<std::string> lines = game.TraceLines();
    for (std::size_t k = from; k < lines.size(); ++k) {
        cSecond second;
        if (std::sscanf(lines[k].c_str(), "fps %d cpu %lf", &second.frames, &second.medianMs) == 2)
            seconds.push_back(second);
    }
    return seconds;
}

// Waits until `count` seconds have been traced from `from` on.
bool WaitForSeconds(const cGameRun& game, std::size_t from, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kLongWait);
    while (Seconds(game, from).size() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The CPU a process spends over the next `count` traced seconds, and those seconds.
double CpuOverSeconds(const cGameRun& game, std::size_t count, std::vector<cSecond>& seconds)
{
    // Measured from the line that opens the first second to the line that
    // closes the last, so both cover the same frames.
    const std::size_t start = game.TraceLines().size();
    if (!WaitForSeconds(game, start, 1))
        return -1;
    const std::size_t from = game.TraceLines().size();
    const double before = CpuSeconds(game.Pid());
    if (!WaitForSeconds(game, from, count))
        return -1;
    const double cpu = CpuSeconds(game.Pid()) - before;
    seconds = Seconds(game, from);
    seconds.resize(count);
    return cpu;
}

TEST(FramePacingTest, ARestingMenuDrawsAtTheDisplayRateAndPaysOnlyForItsFrames)
{
    cGameRun game;
    // No MaxFps and no Multisampling, as in every file written before them.
    game.WriteOptions("[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=3\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    EXPECT_TRUE(game.WaitForTrace("samples 0"));
    EXPECT_TRUE(game.WaitForTrace("pacing limit 60 refresh 60"));
    ASSERT_TRUE(game.WaitForTrace("drawn intro"));
    const std::size_t menu = game.TraceLines().size();
    ASSERT_TRUE(game.Key("space"));
    ASSERT_TRUE(game.WaitForTrace("drawn menu", e2e::kLongWait, menu));

    std::vector<cSecond> seconds;
    const double cpu = CpuOverSeconds(game, 5, seconds);
    ASSERT_GE(cpu, 0) << "no fps lines";
    double framesCost = 0;  // s
    std::vector<int> rates;
    for (const cSecond& second : seconds) {
        // Never more than the display shows, whatever else the machine does.
        EXPECT_LE(second.frames, 65);
        rates.push_back(second.frames);
        framesCost += second.frames * second.medianMs / 1000.0;
    }
    // And the display's rate itself, in a typical second: a second of a busy
    // machine may fall short. A build under the sanitizers draws each frame
    // several times slower, so there only the cap is checked.
    std::sort(rates.begin(), rates.end());
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(rates[rates.size() / 2], 55) << ::testing::PrintToString(rates);
#endif
    // A wait that spun would cost a core whatever the frames cost. Besides
    // its frames, the game mixes its music: 2 % of a core allowed for it.
    // Under the sanitizers all the rest is slower too (the mixing, the
    // allocator's checks), and only a spin is told apart.
#if !defined(__SANITIZE_ADDRESS__)
    const double share = 1.1;
#else
    const double share = 1.5;
#endif
    EXPECT_LE(cpu, share * framesCost + 0.02 * 5) << "frames cost " << framesCost << " s";
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(FramePacingTest, AHiddenWindowDrawsTwiceASecond)
{
    cGameRun game;
    game.WriteOptions("[Options]\nResolution=640x480:0@0\nMaxFps=0\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=3\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("pacing limit 0 refresh 60"));
    ASSERT_TRUE(game.WaitForTrace("drawn intro"));
    const std::size_t shown = game.TraceLines().size();
    ASSERT_TRUE(WaitForSeconds(game, shown, 1));
    // Without a limit, far more than the display's rate while it shows.
    EXPECT_GT(Seconds(game, shown).front().frames, 65);

    game.OnDisplay("xdotool windowunmap " + std::to_string(game.Window()));
    std::vector<cSecond> seconds;
    const double cpu = CpuOverSeconds(game, 3, seconds);
    ASSERT_GE(cpu, 0) << "no fps lines";
    for (const cSecond& second : seconds)
        EXPECT_LE(second.frames, 3);
        // Under the sanitizers each of those frames costs many times more; a
        // spinning wait would still take the whole core.
#if !defined(__SANITIZE_ADDRESS__)
    const double core = 0.02;
#else
    const double core = 0.3;
#endif
    EXPECT_LE(cpu, core * 3) << core * 100 << " % of a core at most";

    // Shown again, it draws without a limit again.
    game.OnDisplay("xdotool windowmap " + std::to_string(game.Window()));
    const std::size_t again = game.TraceLines().size();
    ASSERT_TRUE(WaitForSeconds(game, again, 2));
    EXPECT_GT(Seconds(game, again).back().frames, 65);
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
