// Frame times of the intro, the main menu and the help sheet at 1024 x 768 (or
// TORVANE_BENCH_SIZE), each in a series with its references (FrameTimes.h).
//
// The screens run on the manual clock, 16 ms of game time per frame, so every
// run draws the same pictures and effects whatever the machine's speed: the
// whole intro sequence, then the title with its motes and prompt, the menu
// turning with its bursts, the help sheet's 89 column quads waving.
//
// Usage: intro_menu_help_bench [frames [intro|menu|help]]
// Run from anywhere; it enters the game folder. Naming a screen times only that
// one (for profiling).

#include "bench/support/FrameTimes.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"

#include "platform/Clock.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kStep = 16;  // ms of game time per frame

// Times frames of stage, each 16 ms of game time on, after the references of
// its series: on a shared machine the cost of a frame drifts, so each screen
// is compared with the references of its own moment.
void Report(const char* name, cStage& stage, int frames, int referenceFrames,
            const std::function<void(int)>& each = nullptr)
{
    int frame = 0;
    MeasureSeries(
        name,
        [&] {
            AdvanceManualClock(kStep);
            if (each)
                each(frame);
            ++frame;
            stage.Draw();
        },
        frames, referenceFrames);
}

}  // namespace

int main(int argc, char** argv)
{
    // Options meant for the other benchmarks of scripts/bench.sh ("--...") are
    // left alone.
    int frames = 600;
    std::string only;
    for (int k = 1, plain = 0; k < argc; ++k) {
        if (argv[k][0] == '-')
            continue;
        if (plain++ == 0)
            frames = std::max(50, std::atoi(argv[k]));
        else
            only = argv[k];
    }
    auto wanted = [&](const char* screen) { return only.empty() || only == screen; };
    if (!std::filesystem::exists("F"))
        std::filesystem::current_path(TORVANE_GAME_DIR);
    if (!OpenFrameWindow()) {
        std::fprintf(stderr, "no display: run under the virtual display\n");
        return 1;
    }
    const cAudioDevice silent;

    SetManualClock(1000);
    if (wanted("intro")) {
        // 16 s of the sequence, from the dark pause to the title shown.
        cIntro intro(silent, 1.0f);
        Report("intro, whole sequence", intro, 16000 / kStep, frames);
        Report("intro, title and prompt", intro, frames, frames);
    }
    if (wanted("menu")) {
        cMenu menu(silent, 1.0f);
        // A quarter turn started every 1.5 s, right and left in turn.
        Report("menu, turning", menu, frames, frames, [&](int frame) {
            if (frame % 94 == 0)
                menu.OnSpecialKey(frame % 188 == 0 ? 102 : 100, 0, 0);
        });
    }
    if (wanted("help")) {
        cHelp help(silent, 1.0f);
        Report("help", help, frames, frames);
    }
    return 0;
}
