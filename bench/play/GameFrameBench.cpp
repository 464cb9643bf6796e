// Frame times of the play screen on the busiest shipped level (the most flames,
// then the most walls), on the level the solver searches longest and on a kept
// level of 52 flames (bench/play/ManyFlames.txt) at 1024 x 768 (or
// TORVANE_BENCH_SIZE), each in a series with its references (FrameTimes.h). The screen runs in a private copy of the
// built game folder, so the progress it records on leaving never touches the player's.
//
// Run on the virtual display; compare with all cores and with
// `taskset -c 0,1` and LP_NUM_THREADS=2. The clock advances 16 ms per frame, so
// every run draws the same flames; in the last two series the ball keeps
// sliding round; the first argument sets the frames per series (300). Each series has its own references, timed
// just before it: the machine's load drifts within a run, and one empty frame for all three made the ratios of the
// later series swing by half. The window's samples per pixel are printed: a multisampled window (the game's choice on a
// hardware renderer, see FrameTimes.h) is paid for on every pixel by a software rasteriser.

#include "platform/Clock.h"
#include "bench/support/FrameTimes.h"
#include "play/Game.h"
#include "play/LevelFile.h"
#include "play/LevelText.h"
#include "play/Solver.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int width = 1024;
int height = 768;
int frames = 300;  // per series; the first argument changes it

struct cBusiest {
    std::string set;
    int level = -1;
    int flames = -1;
    int walls = -1;
};

// Calls visit(set, level, record) for every record of the shipped sets.
void ForEachShippedLevel(const std::function<void(const std::string&, int, const std::string&)>& visit)
{
    for (const auto& entry : fs::directory_iterator("./Levels")) {
        if (entry.path().extension() != ".niv")
            continue;
        std::vector<std::string> records;
        std::size_t trailing = 0;
        if (!ReadLevelRecords(entry.path().string(), records, trailing))
            continue;
        for (std::size_t n = 0; n < records.size(); ++n)
            visit(entry.path().stem().string(), static_cast<int>(n), records[n]);
    }
}

cBusiest FindBusiestLevel()
{
    cBusiest best;
    ForEachShippedLevel([&](const std::string& set, int level, const std::string& record) {
        const int flames = static_cast<int>(std::count(record.begin(), record.end(), 'F'));
        const int walls = static_cast<int>(std::count(record.begin(), record.end(), 'W'));
        if (flames > best.flames || (flames == best.flames && walls > best.walls))
            best = {set, level, flames, walls};
    });
    return best;
}

// The level whose solution takes the solver the most states: the worker's
// longest search.
cBusiest FindHardestLevel(std::uint64_t& states)
{
    cBusiest best;
    states = 0;
    ForEachShippedLevel([&](const std::string& set, int level, const std::string& record) {
        const cSolveResult result = SolveLevel(record);
        if (result.statesSeen > states) {
            states = result.statesSeen;
            best = {set, level, -1, -1};
        }
    });
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::atoi(argv[1]) > 0)
        frames = std::atoi(argv[1]);
    FrameWindowSize(width, height);
    if (!OpenFrameWindow(width, height)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    char folder[] = "/tmp/torvane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    for (const char* part : {"F", "Levels"})
        fs::copy(fs::path(TORVANE_GAME_DIR) / part, fs::path(folder) / part, fs::copy_options::recursive);
    fs::current_path(folder);

    const cBusiest busiest = FindBusiestLevel();
    std::printf("play screen on %s level %d (%d flames, %d walls), %d x %d, LP_NUM_THREADS=%s\n", busiest.set.c_str(),
                busiest.level, busiest.flames, busiest.walls, width, height,
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(all)");

    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("samples per pixel: %d\n", samples);
    auto series = [](const std::string& name, const std::function<void()>& draw) { MeasureSeries(name, draw, frames); };
    // A level starts with the whole board in view and the camera easing to
    // the piece it follows; it comes to rest within six seconds, and the
    // resting series start once it has (the easing is the moving series' part).
    constexpr int kSettlingFrames = 400;
    // A frame of the play screen 16 ms after the last; `moving` also starts the
    // next slide (right, down, left, up in turn) whenever the piece is at rest.
    struct cPlayFrames {
        cGame& game;
        int key = 100;
        void Rest()
        {
            AdvanceManualClock(16);
            game.Draw();
        }
        void Move()
        {
            if (!game.Session().Moving()) {
                key = key == 100 ? 102 : key == 102 ? 101 : key == 101 ? 103 : 100;
                game.OnSpecialKey(key, 0, 0);
            }
            Rest();
        }
    };
    {
        SetManualClock(100000);
        cGame game(busiest.set.c_str(), busiest.level, cAudioDevice(), 0.0f);
        cPlayFrames play{game};
        // Let the flames grow to their full height and the camera settle first.
        TimeFrames([&] { play.Rest(); }, 1, kSettlingFrames);
        series("play, resting", [&] { play.Rest(); });
        for (unsigned char mode : {'1', '7'}) {
            game.OnKey(mode, 0, 0);
            series(std::string("play, camera ") + static_cast<char>(mode) + ", moves", [&] { play.Move(); });
            game.OnSpecialKey(2, 0, 0);
        }
    }
    {
        // The solver's thread searches after every rest (each a new position),
        // while the frames go on: they must not wait for it.
        std::uint64_t states = 0;
        const cBusiest hardest = FindHardestLevel(states);
        std::printf("hardest level for the solver: %s level %d (%llu states)\n", hardest.set.c_str(), hardest.level,
                    static_cast<unsigned long long>(states));
        SetManualClock(200000);
        cGame game(hardest.set.c_str(), hardest.level, cAudioDevice(), 0.0f);
        cPlayFrames play{game};
        TimeFrames([&] { play.Rest(); }, 1, kSettlingFrames);
        series("hardest, resting", [&] { play.Rest(); });
        series("hardest, moves, the solver at work", [&] { play.Move(); });
    }
    {
        // A set of the player's own may be far busier than the shipped ones: a
        // kept level of 52 flames and 84 walls, the particles' worst case.
        cTextSet parsed;
        std::string error;
        std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/bench/play/ManyFlames.txt");
        std::stringstream text;
        text << in.rdbuf();
        if (ParseLevelText(text.str(), parsed, error) && !parsed.levels.empty()) {
            std::ofstream("Levels/ManyFlames.niv", std::ios::binary) << parsed.levels.front().cells;
            std::printf("many flames: bench/play/ManyFlames.txt (52 flames, 84 walls)\n");
            SetManualClock(300000);
            cGame game("ManyFlames", 0, cAudioDevice(), 0.0f);
            cPlayFrames play{game};
            TimeFrames([&] { play.Rest(); }, 1, kSettlingFrames);
            series("many flames, resting", [&] { play.Rest(); });
            for (unsigned char mode : {'1', '7'}) {
                game.OnKey(mode, 0, 0);
                series(std::string("many flames, camera ") + static_cast<char>(mode) + ", moves", [&] { play.Move(); });
            }
        } else {
            std::printf("many flames: bench/play/ManyFlames.txt not read (%s)\n", error.c_str());
        }
    }
    fs::current_path("/");
    fs::remove_all(folder);
    return 0;
}
