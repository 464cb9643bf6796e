#pragma once
// Frame times of a screen next to the empty frame of the same run.
//
// Software rendering makes even a clear-and-swap slow on these machines, and
// absolute times drift from run to run, so every screen's figures are printed
// with their ratio to an empty frame measured in the same program, in the same
// window, just before.

#include <functional>
#include <string>

struct cFrameStats {
    double median = 0;  // ms
    double p95 = 0;
    double p99 = 0;
};

// A visible double-buffered window of width x height with the game's fixed GL
// state and projection (the game's start-up and reshape). False without a display.
bool OpenFrameWindow(int width, int height);

// Times `frames` calls of draw, each followed by a buffer swap and a glFinish,
// after `warmUp` untimed ones.
cFrameStats TimeFrames(const std::function<void()>& draw, int frames, int warmUp = 10);

// The empty frame: a colour and depth clear, then the swap.
cFrameStats TimeEmptyFrames(int frames);

// Prints one line: name, median, p95, p99 in ms, and the ratios to empty.
void PrintFrameStats(const std::string& name, const cFrameStats& stats, const cFrameStats& empty);
