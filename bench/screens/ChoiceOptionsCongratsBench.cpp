// Frame times of the level-set choice (at rest, turning, level stage), the
// options screen (browsing, with the question), the congratulations screen
// (its copy of the painting included) and the workshop (at rest on a copy of
// the first set, its grade shown; then while it searches for a level, the
// search's thread beside it) at 1024 x 768 (or TORVANE_BENCH_SIZE),
// each in a series with its references (FrameTimes.h), measured again just
// before each screen so that a busy machine weighs on both alike. Run from anywhere under
// scripts/with-display.sh; it reads the built game folder and writes nothing
// there.
//   choice_options_congrats_bench [frames]

#include "screens/Congratulations.h"
#include "bench/support/FrameTimes.h"
#include "screens/GameChoice.h"
#include "screens/Options.h"
#include "screens/Workshop.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

int frames = 300;

void Measure(const std::string& name, const std::function<void()>& draw)
{
    MeasureSeries(name, draw, frames);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        frames = std::atoi(argv[1]);
    if (argc > 1 && frames <= 0)
        frames = 300;
    int width = 0, height = 0;
    FrameWindowSize(width, height);
    if (!OpenFrameWindow(width, height)) {
        std::fprintf(stderr, "no display: run under scripts/with-display.sh\n");
        return 1;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("%d x %d, %d samples per pixel, %d frames per figure\n", width, height, samples, frames);
    if (chdir(TORVANE_GAME_DIR) != 0) {
        std::fprintf(stderr, "no game folder at %s\n", TORVANE_GAME_DIR);
        return 1;
    }
    {
        cGameChoice choice{cAudioDevice(), 1.0f};
        Measure("choice at rest", [&] { choice.Draw(); });
        Measure("choice turning", [&] {
            if (choice.scrollStart == 0)
                choice.OnSpecialKey(keys::kRight, 0, 0);
            choice.Draw();
        });
        while (choice.scrollStart != 0)
            choice.Draw();
        choice.level = 0;  // the level stage, whatever the progress file holds
        choice.maxLevel = 3;
        Measure("choice level stage", [&] { choice.Draw(); });
    }
    {
        cSettings settings;
        cOptions options(cAudioDevice(), &settings, cSound(), settings.GetSoundVolume());
        Measure("options", [&] { options.Draw(); });
        options.confirming = true;
        Measure("options confirming", [&] { options.Draw(); });
    }
    {
        cCongratulations congratulations(cAudioDevice(), 1.0f);
        Measure("congratulations", [&] { congratulations.Draw(); });
    }
    {
        cWorkshop workshop("Apprentissage", cAudioDevice(), 1.0f);
        // Its verdict and grade first, so that their threads are idle.
        for (int k = 0; k < 6000 && !(workshop.ShownVerdict() && workshop.ShownVerdict()->graded); ++k) {
            workshop.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Measure("workshop", [&] { workshop.Draw(); });
        for (int k = 0; k < cWorkshop::kBandCount; ++k)
            workshop.OnKey('+', 0, 0);
        Measure("workshop searching", [&] {
            if (workshop.Mode() == cWorkshop::eMode::edit)
                workshop.OnKey('g', 0, 0);
            workshop.Draw();
        });
        workshop.OnKey(keys::kEscape, 0, 0);
    }
    return 0;
}
