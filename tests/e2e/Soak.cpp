// torvane-soak SECONDS [SEED]: plays random keys on the real game for a while.
//
// Arrows, Enter, space, Escape, the camera digits, F2, O and N, in random order
// and at a player's pace. Escape is pressed rarely, so that play gets somewhere
// before the game is left; when the game ends anyway (quit from the menu) it is
// started again. Reports every run's exit status, crashes (a signal, a status
// other than 0, the window gone while the process lives on) and the resident
// memory's growth while it ran. Exits 1 when anything went wrong.

#include "tests/e2e/GameRun.h"

#include "platform/Random.h"
#include "platform/Version.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

namespace {

using Clock = std::chrono::steady_clock;

// Keys with weights: mostly moves and confirmations, rarely Escape.
struct cWeightedKey {
    const char* name;
    int weight;
};
const cWeightedKey kKeys[] = {
    {"Left", 14},  {"Right", 14}, {"Up", 12}, {"Down", 12}, {"Return", 10}, {"space", 10},
    {"Escape", 2}, {"1", 1},      {"2", 1},   {"3", 1},     {"4", 1},       {"5", 1},
    {"6", 1},      {"7", 1},      {"F2", 2},  {"o", 1},     {"n", 1},
};

const char* PickKey()
{
    int total = 0;
    for (const cWeightedKey& key : kKeys)
        total += key.weight;
    int pick = NextRandom() % total;
    for (const cWeightedKey& key : kKeys) {
        if (pick < key.weight)
            return key.name;
        pick -= key.weight;
    }
    return "space";
}

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-soak SECONDS [SEED]\n"
               "       torvane-soak --help | --version\n"
               "Plays random keys on the game of build/game for SECONDS (1 to 86400), each run\n"
               "in a copy of the game folder on a virtual display of its own; SEED repeats a\n"
               "soak (default: the time). Exit status: 0 no fault, 1 a fault, 2 a usage mistake.\n",
               out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredHelpOrVersion(argc, argv, "torvane-soak", Usage))
        return 0;
    unsigned long secondsGiven = 0, seedGiven = 0;
    if (argc < 2 || argc > 3 || !e2e::ParseWhole(argv[1], 1, 86400, secondsGiven) ||
        (argc == 3 && !e2e::ParseWhole(argv[2], 0, 4294967295ul, seedGiven))) {
        if (argc >= 2)
            std::fprintf(stderr,
                         "torvane-soak: %s: SECONDS is a whole number from 1 to 86400 and SEED a whole "
                         "number\n",
                         argc == 3 ? (std::string(argv[1]) + " " + argv[2]).c_str() : argv[1]);
        Usage(stderr);
        return 2;
    }
    const int seconds = static_cast<int>(secondsGiven);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(seedGiven) : static_cast<unsigned>(std::time(nullptr));
    SeedRandom(seed);
    std::printf("soak: %d s, seed %u\n", seconds, seed);
    const auto end = Clock::now() + std::chrono::seconds(seconds);

    int runs = 0, failures = 0;
    long keysSent = 0, worstGrowth = 0, peak = 0;
    while (Clock::now() < end) {
        ++runs;
        e2e::cGameRun game;
        game.WriteOptions("[Options]\nResolution=640x480:0@0\n[Music]\nVolume=6\n[Sound]\nVolume=6\n");
        if (!game.Start() || game.WaitForWindow() == 0) {
            std::printf("run %d: no window (status %d)\n%s\n", runs, game.WaitForExit(1000),
                        game.ErrorOutput().c_str());
            ++failures;
            continue;
        }
        const int pid = game.Pid();
        long firstRss = 0, lastRss = 0;
        auto nextSample = Clock::now() + std::chrono::seconds(3);
        bool ended = false;
        while (Clock::now() < end) {
            if (!game.Running()) {
                ended = true;
                break;
            }
            if (!game.Key(PickKey())) {
                // The window may be gone because the game is quitting.
                if (game.WaitForExit(5000) >= 0) {
                    ended = true;
                    break;
                }
                std::printf("run %d: the window no longer takes keys but the game runs on\n", runs);
                ++failures;
                break;
            }
            ++keysSent;
            std::this_thread::sleep_for(std::chrono::milliseconds(40 + NextRandom() % 120));
            if (Clock::now() >= nextSample) {
                lastRss = e2e::ResidentKilobytes(pid);
                if (!firstRss)
                    firstRss = lastRss;
                peak = std::max(peak, lastRss);
                nextSample = Clock::now() + std::chrono::seconds(3);
            }
        }
        const int status = ended ? game.WaitForExit() : (game.CloseWindow(), game.WaitForExit());
        const long growth = firstRss && lastRss ? lastRss - firstRss : 0;
        worstGrowth = std::max(worstGrowth, growth);
        std::printf("run %d: exit %d, resident %ld -> %ld kB\n", runs, status, firstRss, lastRss);
        if (status != 0) {
            ++failures;
            std::printf("%s\n", game.ErrorOutput().c_str());
        }
        std::fflush(stdout);
    }
    std::printf("soak: %d runs, %ld keys, %d failures, peak resident %ld kB, largest growth within a run %ld kB\n",
                runs, keysSent, failures, peak, worstGrowth);
    return failures ? 1 : 0;
}
