// Cost of one emitter frame with 1000 live textured particles: with advance (age,
// move, recolour, resize and draw every particle) and without (draw only).
// Needs a display: run it under scripts/with-display.sh.

#include "bench/support/BenchWindow.h"
#include "platform/Clock.h"
#include "particles/ParticleManager.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kParticles = 1000;

GLuint SpotTexture()
{
    std::vector<unsigned char> texels(32 * 32 * 3, 200);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

void RunEmitter(benchmark::State& state, bool advance)
{
    if (!EnsureBenchWindow()) {
        state.SkipWithError("no display");
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    SetManualClock(1000);
    cParticleManager manager(kParticles);
    cEmitter emitter("Bench");
    emitter.texture = SpotTexture();
    emitter.totalParticles = kParticles;
    emitter.emitsPerMsMin = emitter.emitsPerMsMax = 2 * kParticles;
    emitter.lifeMin = emitter.lifeMax = 1e9;  // nobody dies: the count stays at 1000
    // Spread over the view and held there, so both cases draw the same squares
    // however long the benchmark runs: no speed, no force, and a pull of zero
    // strength that still costs its arithmetic.
    emitter.rMin = 0, emitter.rMax = 0.8;
    emitter.tMax = 3.14159, emitter.pMax = 6.28318;
    emitter.speedMin = emitter.speedMax = 0;
    emitter.force = {0, 0, 0};
    emitter.startSizeMin = emitter.startSizeMax = 0.01;
    emitter.endSizeMin = emitter.endSizeMax = 0.02;
    emitter.runEjector = true;
    emitter.ejectorPower = {0, 0, 0};
    emitter.Start();
    emitter.Animate(manager.freeList, true);
    AdvanceManualClock(1);
    emitter.Animate(manager.freeList, true);
    if (emitter.liveCount != kParticles) {
        state.SkipWithError("the emitter did not fill");
        return;
    }
    glFinish();

    for (auto _ : state) {
        AdvanceManualClock(16);
        emitter.Animate(manager.freeList, advance);
        state.PauseTiming();
        glFinish();  // the rasteriser's work is not the emitter's
        state.ResumeTiming();
    }
    state.counters["per_particle"] =
        benchmark::Counter(kParticles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    glDeleteTextures(1, &emitter.texture);
    UseRealClock();
}

void BM_AnimateAdvance(benchmark::State& state)
{
    RunEmitter(state, true);
}

void BM_AnimateDrawOnly(benchmark::State& state)
{
    RunEmitter(state, false);
}

}  // namespace

BENCHMARK(BM_AnimateAdvance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateDrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
