#include "bench/support/FrameTimes.h"

#include "stage/GlState.h"
#include "tools/glwindow/GlWindow.h"
#include "platform/Multisampling.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

cFrameStats Summarise(std::vector<double> times)
{
    cFrameStats stats;
    if (times.empty())
        return stats;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<size_t>(q * (times.size() - 1) + 0.5))];
    };
    stats.median = at(0.5);
    stats.p95 = at(0.95);
    stats.p99 = at(0.99);
    return stats;
}

// Multisampling as TORVANE_BENCH_MULTISAMPLING says ("on" or "off"), otherwise as
// torvane-setup would choose it on this machine: a first window without it asks
// for the renderer's name, and a hardware renderer gets a multisampled one.
int CreateFrameWindow(int width, int height)
{
    const char* asked = std::getenv("TORVANE_BENCH_MULTISAMPLING");
    if (asked && std::string(asked) == "on")
        return CreateGlWindow("frames", width, height, true, true);
    const int window = CreateGlWindow("frames", width, height, false, true);
    if (window <= 0 || (asked && std::string(asked) == "off"))
        return window;
    if (!MultisamplingFor(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))
        return window;
    glutDestroyWindow(window);
    return CreateGlWindow("frames", width, height, true, true);
}

}  // namespace

bool OpenFrameWindow(int width, int height)
{
    static int window = 0;
    if (window <= 0) {
        window = CreateFrameWindow(width, height);
        if (window <= 0)
            return false;
    }
    glutReshapeWindow(width, height);
    for (int k = 0; k < 100 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height); ++k)
        glutMainLoopEvent();
    glutSwapBuffers();
    glutMainLoopEvent();

    SetFixedGlState();
    SetWindowProjection(width, height);
    return true;
}

cFrameStats TimeFrames(const std::function<void()>& draw, int frames, int warmUp)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int k = 0; k < warmUp + frames; ++k) {
        const auto start = clock::now();
        draw();
        glutSwapBuffers();
        glFinish();
        glutMainLoopEvent();
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        if (k >= warmUp)
            times.push_back(ms);
    }
    return Summarise(std::move(times));
}

cFrameStats TimeEmptyFrames(int frames)
{
    return TimeFrames([] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }, frames);
}

void PrintFrameStats(const std::string& name, const cFrameStats& stats, const cFrameStats& empty)
{
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("%-28s median %7.2f ms  p95 %7.2f ms  p99 %7.2f ms   x empty: %5.2f / %5.2f / %5.2f\n", name.c_str(),
                stats.median, stats.p95, stats.p99, ratio(stats.median, empty.median), ratio(stats.p95, empty.p95),
                ratio(stats.p99, empty.p99));
    std::fflush(stdout);
}
