// What the real game costs while a screen shows, with its frames capped as a
// player gets them (no MaxFps: the display's rate, 60 Hz on the virtual
// display): for the intro, the menu, the level-set choice, the options, the
// help and the first level of play, and for the menu in a hidden (unmapped)
// window. Each screen runs in a game of its own, at 1024 x 768; after a second
// to settle, the process's CPU time over `seconds` (3) is read from /proc and
// set against the frames the trace counted ("fps N cpu M": the frames of each
// second and the median CPU time of one), so that
//   cores   = CPU time / wall time
//   x frames = CPU time / (frames drawn x their median CPU time)
// where 1.0 means the game paid for its frames and nothing else.
//   capped_cpu_bench [seconds]

#include "tests/e2e/GameRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The process's user and system time in seconds, from /proc/PID/stat.
double CpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; fields >> field; ++k) {
        if (k == 14)
            utime = std::strtoull(field.c_str(), nullptr, 10);
        if (k == 15) {
            stime = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct cScreen {
    const char* name;
    std::vector<std::pair<const char*, const char*>> keys;  // key, trace line to wait for
    bool hide;
};

void Measure(const cScreen& screen, int seconds)
{
    e2e::cGameRun game;
    game.WriteOptions("[Options]\nResolution=1024x768:0@0\n\n[Music]\nVolume=5\n\n[Sound]\nVolume=5\n");
    if (!game.Start() || game.WaitForWindow() == 0 || !game.WaitForTrace("drawn intro")) {
        std::printf("%-10s the game did not start\n%s", screen.name, game.ErrorOutput().c_str());
        return;
    }
    for (const auto& [key, line] : screen.keys) {
        const std::size_t from = game.TraceLines().size();
        if (!game.Key(key) || !game.WaitForTrace(line, e2e::kLongWait, from)) {
            std::printf("%-10s no \"%s\" after %s\n", screen.name, line, key);
            return;
        }
    }
    // A second to settle; a hidden window two, as the second it was hidden in
    // is traced up to half a second after its end.
    if (screen.hide)
        game.OnDisplay("xdotool windowunmap " + std::to_string(game.Window()));
    std::this_thread::sleep_for(std::chrono::seconds(screen.hide ? 2 : 1));
    const std::size_t from = game.TraceLines().size();
    const double cpuStart = CpuSeconds(game.Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = CpuSeconds(game.Pid()) - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<std::string> lines = game.TraceLines();
    int frames = 0, counted = 0;
    double framesCpu = 0;  // s
    for (std::size_t k = from; k < lines.size(); ++k) {
        int fps = 0;
        double median = 0;
        if (std::sscanf(lines[k].c_str(), "fps %d cpu %lf", &fps, &median) == 2) {
            frames += fps;
            framesCpu += fps * median / 1000.0;
            ++counted;
        }
    }
    std::printf("%-10s %5.1f frames/s  %5.3f cores  %6.2f ms CPU per frame", screen.name,
                counted ? frames / static_cast<double>(counted) : 0.0, cpu / wall, frames ? cpu * 1000 / frames : 0.0);
    if (framesCpu > 0)
        std::printf("  x frames %4.2f", cpu * counted / wall / framesCpu);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<cScreen> screens = {
        {"intro", {}, false},
        {"menu", {{"space", "drawn menu"}}, false},
        {"choice", {{"space", "drawn menu"}, {"Return", "drawn choice"}}, false},
        {"options", {{"space", "drawn menu"}, {"Right", "menu 1"}, {"Return", "drawn options"}}, false},
        {"help", {{"space", "drawn menu"}, {"Right", "menu 1"}, {"Right", "menu 2"}, {"Return", "drawn help"}}, false},
        {"play", {{"space", "drawn menu"}, {"Return", "drawn choice"}, {"Return", "drawn game"}}, false},
        {"hidden", {{"space", "drawn menu"}}, true},
    };
    std::printf("the real game, capped as shipped, 1024 x 768, %d s a screen\n", seconds);
    for (const cScreen& screen : screens)
        Measure(screen, seconds);
    return 0;
}
