/*
 * Opens the benchmark window and times drawing callbacks in it, setting each screen beside three
 * references: an empty frame, a picture drawn, and the same picture through the frame cache.
 * References and screen go through one timing loop, so they carry the same costs of swapping,
 * finishing and event handling. The window has to be open before anything is timed, since the
 * drawing needs its context, and the working folder must hold the reference picture when it is
 * first used.
 */
#include "bench/support/FrameTimes.h"

#include "platform/Multisampling.h"
#include "screens/ViewExtent.h"
#include "services/FrameCache.h"
#include "services/Texture.h"
#include "stage/GlState.h"
#include "tools/glwindow/GlWindow.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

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
    // Also keeps size() - 1 below from wrapping round on an empty list.
    if (times.empty())
        return stats;
    std::sort(times.begin(), times.end());
    // Nearest rank on the sorted times: of 300, the median is times[150] (0.5 * 299 + 0.5) and p95
    // is times[284] (284.55 cut down).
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
    // A failed window leaves here too, before glGetString, which needs a current context.
    if (window <= 0 || (asked && std::string(asked) == "off"))
        return window;
    if (!MultisamplingFor(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))
        return window;
    // A window's samples are fixed when it is created, so changing them takes a new window.
    glutDestroyWindow(window);
    return CreateGlWindow("frames", width, height, true, true);
}

// The reference picture and its cache, made on first use and kept to the end:
// the window, and so the context, lives as long as the program.
struct cReferencePicture {
    cTexture texture;
    cDisplayLists list;
    cFrameCache cache;
};

cReferencePicture& ReferencePicture()
{
    static cReferencePicture* picture = nullptr;
    if (!picture) {
        // Held by pointer and never deleted, so no destructor runs at program exit.
        picture = new cReferencePicture;
        picture->texture = cTexture::Load("F/T/Mousse.jpg", false, false);
        // A missing picture is only reported: the list is still built and the references still
        // timed.
        if (picture->texture.Empty())
            std::fprintf(stderr, "frame references: F/T/Mousse.jpg not found in the working folder\n");
        picture->list = cDisplayLists::Quad(picture->texture, 7.0, 7.0);
    }
    return *picture;
}

// The start of every screen's frame: both buffers cleared, the eye at z = 4.375.
void StartScreenFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.375, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}

}  // namespace

void FrameWindowSize(int& width, int& height)
{
    width = 1024;
    height = 768;
    const char* size = std::getenv("TORVANE_BENCH_SIZE");
    int w = 0, h = 0;
    // Both numbers must parse and lie within 64 to 8192, or the default stays whole: "1920x1080"
    // is taken, while "32x768" leaves 1024 x 768.
    if (size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
        width = w;
        height = h;
    }
}

bool OpenFrameWindow()
{
    int width = 0, height = 0;
    FrameWindowSize(width, height);
    return OpenFrameWindow(width, height);
}

bool OpenFrameWindow(int width, int height)
{
    static int window = 0;
    // Later calls reuse the window and only resize it; after a failure the next call tries again.
    if (window <= 0) {
        window = CreateFrameWindow(width, height);
        if (window <= 0)
            return false;
    }
    glutReshapeWindow(width, height);
    // A reshape is only a request that the event loop carries out, so events are run until the
    // size matches, for 100 turns at most; the code then goes on with the size asked for.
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
    // Warm-up frames take the same path but are not recorded: 1 frame with a warm-up of 400 draws
    // 401 and keeps the last time.
    for (int k = 0; k < warmUp + frames; ++k) {
        const auto start = clock::now();
        draw();
        glutSwapBuffers();
        // The swap can return with drawing still queued; waiting here charges each frame with its
        // own work.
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

cFrameReferences TimeFrameReferences(int frames)
{
    cReferencePicture& picture = ReferencePicture();
    cFrameReferences references;
    references.empty = TimeEmptyFrames(frames);
    // This and the next reference start the frame alike and show the same list, so they differ
    // only in how the picture reaches the screen.
    references.drawn = TimeFrames(
        [&] {
            StartScreenFrame();
            DrawCoverPicture(picture.list);
        },
        frames);
    references.copied = TimeFrames(
        [&] {
            StartScreenFrame();
            DrawCoverBackground(picture.list, picture.cache);
        },
        frames);
    return references;
}

cFrameStats MeasureSeries(const std::string& name, const std::function<void()>& draw, int frames, int referenceFrames)
{
    // Zero or less means as many reference frames as screen frames; a long series can ask for
    // fewer, such as 600 beside 1000.
    const cFrameReferences references = TimeFrameReferences(referenceFrames > 0 ? referenceFrames : frames);
    const cFrameStats screen = TimeFrames(draw, frames);
    // Each pair is the median, then p95; the closing ratios divide like by like against the drawn
    // picture.
    std::printf("series %s | empty %.3f %.3f | drawn %.3f %.3f | copied %.3f %.3f | screen %.3f %.3f"
                " | x picture %.2f %.2f\n",
                name.c_str(), references.empty.median, references.empty.p95, references.drawn.median,
                references.drawn.p95, references.copied.median, references.copied.p95, screen.median, screen.p95,
                Ratio(screen.median, references.drawn.median), Ratio(screen.p95, references.drawn.p95));
    // Lets each line appear as soon as its series ends, even when the output goes to a pipe.
    std::fflush(stdout);
    return screen;
}

void PrintFrameStats(const std::string& name, const cFrameStats& stats, const cFrameStats& empty)
{
    std::printf("%-28s median %7.2f ms  p95 %7.2f ms  p99 %7.2f ms   x empty: %5.2f / %5.2f / %5.2f\n", name.c_str(),
                stats.median, stats.p95, stats.p99, Ratio(stats.median, empty.median), Ratio(stats.p95, empty.p95),
                Ratio(stats.p99, empty.p99));
    std::fflush(stdout);
}
