// Start-up of the real game: from starting the program to its first intro frame
// on the screen (the trace's first-frame line), in a copy of the game folder on
// a display of its own, repeated and summarised.

#include "GameRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        e2e::cGameRun game;
        game.WriteOptions("[Options]\nResolution=1024x768:0@0\n[Music]\nVolume=10\n[Sound]\nVolume=10\n");
        const auto start = std::chrono::steady_clock::now();
        if (!game.Start()) {
            std::fprintf(stderr, "startup_bench: the game did not start\n");
            return 1;
        }
        bool seen = false;
        while (!seen && game.Running() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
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
    std::printf("start-up to the first intro frame, %d runs: median %.0f ms, min %.0f ms, max %.0f ms\n", runs,
                times[times.size() / 2], times.front(), times.back());
    return 0;
}
