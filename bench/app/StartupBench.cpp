// Start-up of the real game: from starting the program to its first intro frame
// on the screen (the trace's first-frame line), in a copy of the game folder on
// a display of its own, repeated and summarised: once with multisampling asked
// for, as a hardware renderer gets it, once without, as a software one does.

#include "tests/e2e/GameRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

int TimeStartUp(int runs, int multisampling)
{
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        e2e::cGameRun game;
        game.WriteOptions(std::string("[Options]\nResolution=1024x768:0@0\nMultisampling=") +
                          std::to_string(multisampling) + "\n[Music]\nVolume=10\n[Sound]\nVolume=10\n");
        const auto start = std::chrono::steady_clock::now();
        if (!game.Start()) {
            std::fprintf(stderr, "startup_bench: the game did not start\n");
            return 1;
        }
        bool seen = false;
        while (!seen && game.Running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            for (const std::string& line : game.TraceLines())
                seen = seen || line == "frame first";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!seen) {
            std::fprintf(stderr, "startup_bench: no first frame\n%s", game.ErrorOutput().c_str());
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to the first intro frame, multisampling %s, %d runs: median %.0f ms, min %.0f ms, "
                "max %.0f ms\n",
                multisampling ? "on " : "off", runs, times[times.size() / 2], times.front(), times.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    for (int multisampling : {1, 0})
        if (TimeStartUp(runs, multisampling) != 0)
            return 1;
    return 0;
}
