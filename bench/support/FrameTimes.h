#pragma once
// Frame times of a screen next to the frames every screen must at least pay.
//
// Software rendering makes even a clear-and-swap slow on these machines, and
// absolute times drift from run to run, so every screen is measured as the last
// of four blocks timed back to back in the same window: the empty frame (clear
// and swap), one window-covering picture drawn (the clear, then the screens'
// 7 x 7 background scaled to cover the window, as they draw it), the same
// picture copied through a frame cache, and the screen itself. Its figures are
// then given as a ratio to the drawn picture of the same series: every screen
// shows a picture over the whole window, so that is the least any of them can
// cost when it draws one, and the copied picture is the least when it copies it.
//
// Each series prints one line that scripts/bench.sh reads:
//   series NAME | empty M P | drawn M P | copied M P | screen M P | x picture M P
// with medians and 95th percentiles in ms, the last pair the screen's ratios.

#include <functional>
#include <string>

struct cFrameStats {
    double median = 0;  // ms
    double p95 = 0;
    double p99 = 0;
};

// The size the benchmarks' windows take: TORVANE_BENCH_SIZE ("1920x1080"),
// 1024 x 768 when it is not set or not a size.
void FrameWindowSize(int& width, int& height);

// A visible double-buffered window of width x height with the game's fixed GL
// state and projection (the game's start-up and reshape). False without a display.
bool OpenFrameWindow(int width, int height);

// The same at FrameWindowSize.
bool OpenFrameWindow();

// Times `frames` calls of draw, each followed by a buffer swap and a glFinish,
// after `warmUp` untimed ones.
cFrameStats TimeFrames(const std::function<void()>& draw, int frames, int warmUp = 10);

// The empty frame: a colour and depth clear, then the swap.
cFrameStats TimeEmptyFrames(int frames);

// What a series compares its screen with, timed just before it.
struct cFrameReferences {
    cFrameStats empty;   // clear and swap
    cFrameStats drawn;   // clear and one window-covering picture, drawn
    cFrameStats copied;  // clear and the same picture, copied from a frame cache
};

// Times the three references, `frames` each. The picture is the level-set
// choice's background (F/T/Mousse.jpg, read from the working folder once).
cFrameReferences TimeFrameReferences(int frames);

// One series: the references (`referenceFrames` each, `frames` when 0), then
// `frames` frames of draw; prints its line and gives the screen's figures.
cFrameStats MeasureSeries(const std::string& name, const std::function<void()>& draw, int frames,
                          int referenceFrames = 0);

// Prints one line: name, median, p95, p99 in ms, and the ratios to empty.
void PrintFrameStats(const std::string& name, const cFrameStats& stats, const cFrameStats& empty);
