// torvane-kill-campaign ROUNDS [SEED]: kills the real game with SIGKILL around its
// saves, again and again, and checks the files it leaves.
//
// Each round starts the game in the same folder, goes to the menu and then
// either changes both volumes on the options screen and leaves it (the options
// save), plays one level of a set of its own so that the next level begins (the
// progress record), or keeps playing levels and is killed at a random moment.
// The kill comes at a random delay after the key that causes the save. After
// every kill the options file must hold the old volumes or the new ones, never
// one of each, its display mode unchanged; the progress file must hold the old
// record or the new one ("Max" and "Nb" of one save); every line of both must
// parse. A temporary file a kill leaves must be gone once the game has started
// again. Prints the figures, and exits 1 when anything was wrong.
// TORVANE_CAMPAIGN_GAME=path plays another build of the game instead.

#include "tests/e2e/GameRun.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/Version.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-kill-campaign ROUNDS [SEED]\n"
               "       torvane-kill-campaign --help | --version\n"
               "Kills the game of build/game with SIGKILL around its saves for ROUNDS rounds (1 to\n"
               "100000), in a copy of the game folder on a virtual display of its own, and checks\n"
               "the options and progress files each kill leaves; SEED repeats a campaign (default:\n"
               "the time). Exit status: 0 every file whole, 1 a fault, 2 a usage mistake.\n",
               out);
}

constexpr const char* kSet = "Aa essai";
constexpr int kLevels = 400;

// One slide to the right solves it.
std::string OneSlideLevel()
{
    std::string record(192, 'V');
    record.replace(0, 16, "BVVFVVVVVVVVVVVC");
    return record;
}

struct cState {
    int music = -1, sound = -1;
    std::string resolution;
    int max = -1, nb = -1;
    std::string lastSet;
    bool parses = true;
    std::string Text() const
    {
        return "music " + std::to_string(music) + " sound " + std::to_string(sound) + " max " + std::to_string(max) +
               " nb " + std::to_string(nb);
    }
};

// Every line blank, a comment, a section header or key=value.
bool Parses(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']')
            continue;
        if (line.find('=') == std::string::npos || line.find('=') == 0)
            return false;
    }
    return text.empty() || text.back() == '\n';
}

cState ReadState(const e2e::cGameRun& game)
{
    cState state;
    const std::string options = game / "F/I/Options.ini";
    const std::string progress = game / "F/I/Niveaux.ini";
    state.music = ProfileGetInt("Music", "Volume", -1, options.c_str());
    state.sound = ProfileGetInt("Sound", "Volume", -1, options.c_str());
    char text[64];
    ProfileGetString("Options", "Resolution", "", text, sizeof text, options.c_str());
    state.resolution = text;
    state.max = ProfileGetInt(kSet, "Max", 0, progress.c_str());
    state.nb = ProfileGetInt(kSet, "Nb", 0, progress.c_str());
    ProfileGetString(":LastLevel", "Name", "", text, sizeof text, progress.c_str());
    state.lastSet = text;
    state.parses = Parses(game.ReadFile("F/I/Options.ini")) &&
                   (!game.Exists("F/I/Niveaux.ini") || Parses(game.ReadFile("F/I/Niveaux.ini")));
    return state;
}

int TemporaryFiles(const e2e::cGameRun& game)
{
    int count = 0;
    if (DIR* dir = opendir((game / "F/I").c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind(".Options.ini.", 0) == 0 || name.rfind(".Niveaux.ini.", 0) == 0)
                ++count;
        }
        closedir(dir);
    }
    return count;
}

// Presses key and waits for line in the trace after it.
bool Press(const e2e::cGameRun& game, const std::string& key, const std::string& line)
{
    const size_t from = game.TraceLines().size();
    return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
}

// Sends key from another thread and kills the game delayMs after the key was
// asked for: the key's own round trip is part of the delay, as it would be for
// a player whose machine loses power.
void KeyThenKill(e2e::cGameRun& game, const std::string& key, int delayMs)
{
    std::thread sender([&] { game.Key(key); });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(game.Pid(), SIGKILL);
    sender.join();
    game.WaitForExit();
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredHelpOrVersion(argc, argv, "torvane-kill-campaign", Usage))
        return 0;
    unsigned long roundsGiven = 0, seedGiven = 0;
    if (argc < 2 || argc > 3 || !e2e::ParseWhole(argv[1], 1, 100000, roundsGiven) ||
        (argc == 3 && !e2e::ParseWhole(argv[2], 0, 4294967295ul, seedGiven))) {
        if (argc >= 2)
            std::fprintf(stderr,
                         "torvane-kill-campaign: %s: ROUNDS is a whole number from 1 to 100000 and SEED a "
                         "whole number\n",
                         argc == 3 ? (std::string(argv[1]) + " " + argv[2]).c_str() : argv[1]);
        Usage(stderr);
        return 2;
    }
    const int rounds = static_cast<int>(roundsGiven);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(seedGiven) : static_cast<unsigned>(std::time(nullptr));
    SeedRandom(seed);
    std::printf("kill campaign: %d rounds, seed %u\n", rounds, seed);

    e2e::cGameRun game;
    game.WriteOptions("[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=5\n\n[Sound]\nVolume=5\n");
    std::string set;
    for (int k = 0; k < kLevels; ++k)
        set += OneSlideLevel();
    game.WriteFile(std::string("Levels/") + kSet + ".niv", set);
    // Another build of the game may stand in for this one's (to compare two).
    if (const char* other = std::getenv("TORVANE_CAMPAIGN_GAME")) {
        std::string program;
        if (!ReadWholeFile(other, program)) {
            std::fprintf(stderr, "kill campaign: cannot read %s\n", other);
            return 2;
        }
        game.WriteFile("torvane", program, true);
        std::printf("kill campaign: the game is %s\n", other);
    }

    int faults = 0, kills = 0, optionKills = 0, progressKills = 0, randomKills = 0;
    int lostLevels = 0, foundOld = 0, foundNew = 0, tempsLeft = 0, tempsRemoved = 0, startFailures = 0;
    int slideMs = 400;  // measured on the first levels played
    int keyMs = 100;    // measured at every round
    for (int round = 1; round <= rounds; ++round) {
        const cState before = ReadState(game);
        const int leftBefore = TemporaryFiles(game);
        const size_t from = game.TraceLines().size();
        if (!game.Start() || game.WaitForWindow() == 0 || !game.WaitForTrace("stage intro", e2e::kLongWait, from)) {
            std::printf("round %d: the game did not start\n%s\n", round, game.ErrorOutput().c_str());
            ++startFailures;
            kill(game.Pid(), SIGKILL);
            game.WaitForExit();
            continue;
        }
        if (leftBefore > 0) {
            if (TemporaryFiles(game) == 0) {
                tempsRemoved += leftBefore;
            } else {
                std::printf("round %d: %d temporary files survived the start\n", round, TemporaryFiles(game));
                ++faults;
            }
        }
        const int atStart = TemporaryFiles(game);
        const auto pressed = Clock::now();
        if (!Press(game, "space", "stage menu")) {
            std::printf("round %d: no menu\n", round);
            ++startFailures;
            kill(game.Pid(), SIGKILL);
            game.WaitForExit();
            continue;
        }

        // How long a key takes to reach the game and be acted on, now.
        keyMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count());
        const int scenario = NextRandom() % 3;
        cState oldState = before;  // the state before the save the kill aims at
        cState wanted = before;    // the state that save writes
        bool ok = true;
        if (scenario == 0) {
            // Options: both volumes change, then Escape saves them.
            ok = Press(game, "Right", "menu 1") && Press(game, "Return", "stage options");
            wanted.music = NextRandom() % 11;
            wanted.sound = NextRandom() % 11;
            if (wanted.music == before.music && wanted.sound == before.sound)
                wanted.sound = (wanted.sound + 1) % 11;
            for (int m = before.music; ok && m != wanted.music; m += m < wanted.music ? 1 : -1)
                ok = game.Key(m < wanted.music ? "Right" : "Left");
            ok = ok && game.Key("Down");
            for (int s = before.sound; ok && s != wanted.sound; s += s < wanted.sound ? 1 : -1)
                ok = game.Key(s < wanted.sound ? "Right" : "Left");
            if (ok) {
                KeyThenKill(game, "Escape", static_cast<int>(NextRandom() % (2 * keyMs + 1)));
                ++optionKills;
            }
        } else {
            // Play: the set's choice, then its level choice once there is progress.
            ok = Press(game, "Return", "stage choice");
            if (ok) {
                const size_t mark = game.TraceLines().size();
                game.Key("Return");
                if (before.max > 0 || before.nb > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    game.Key("Return");
                }
                ok = game.WaitForTrace("stage game", e2e::kLongWait, mark);
            }
            const int level = before.nb;
            ok = ok &&
                 game.WaitForTrace("level " + std::string(kSet) + " " + std::to_string(level), e2e::kLongWait, from);
            const cState started = ReadState(game);
            oldState = started;
            if (ok && scenario == 1) {
                // Around the record of the next level's start.
                if (round <= 3) {
                    const size_t mark = game.TraceLines().size();
                    const auto t0 = Clock::now();
                    game.Key("Right");
                    if (game.WaitForTrace("level " + std::string(kSet) + " " + std::to_string(level + 1),
                                          e2e::kLongWait, mark))
                        slideMs = static_cast<int>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
                    kill(game.Pid(), SIGKILL);
                    game.WaitForExit();
                    wanted = started;
                    wanted.max = wanted.nb = level + 1;
                } else {
                    KeyThenKill(game, "Right", static_cast<int>(NextRandom() % (2 * slideMs + 1)));
                    wanted = started;
                    wanted.max = std::max(started.max, level + 1);
                    wanted.nb = level + 1;
                }
                ++progressKills;
            } else if (ok) {
                // At a random moment while levels follow one another.
                const auto killAt = Clock::now() + std::chrono::milliseconds(NextRandom() % 3000);
                while (Clock::now() < killAt && game.Running())
                    game.Key("Right");
                kill(game.Pid(), SIGKILL);
                game.WaitForExit();
                wanted = started;
                ++randomKills;
            }
        }
        if (!ok) {
            std::printf("round %d: the game did not follow the keys (scenario %d)\n", round, scenario);
            ++startFailures;
            kill(game.Pid(), SIGKILL);
            game.WaitForExit();
            continue;
        }
        ++kills;

        const cState after = ReadState(game);
        tempsLeft += std::max(0, TemporaryFiles(game) - atStart);
        auto same = [](const cState& a, const cState& b) {
            return a.music == b.music && a.sound == b.sound && a.max == b.max && a.nb == b.nb;
        };
        // A level whose start the trace shows was recorded before the trace
        // line: the kill must not have lost it.
        int reached = -1;
        const std::string prefix = "level " + std::string(kSet) + " ";
        const std::vector<std::string> lines = game.TraceLines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                reached = std::max(reached, std::atoi(lines[i].c_str() + prefix.size()));
        if (after.nb < reached) {
            std::printf("round %d: level %d was reached, the progress says %d\n", round, reached, after.nb);
            ++lostLevels;
        }
        bool good = after.parses && after.resolution == "640x480:0@0" && after.max == after.nb && after.nb >= reached;
        if (scenario == 2) {
            // Every level start writes Max and Nb together: they stay equal and
            // never go back, and the volumes are untouched.
            good = good && after.nb >= oldState.nb && after.music == before.music && after.sound == before.sound;
            ++(after.nb == oldState.nb ? foundOld : foundNew);
        } else {
            const bool isOld = same(after, oldState);
            const bool isNew = same(after, wanted);
            good = good && (isOld || isNew);
            ++(isNew ? foundNew : foundOld);
        }
        if (!good) {
            ++faults;
            std::printf("round %d (scenario %d): before %s, wanted %s, found %s%s\n", round, scenario,
                        before.Text().c_str(), wanted.Text().c_str(), after.Text().c_str(),
                        after.parses ? "" : " (a file does not parse)");
        }
        std::fflush(stdout);
    }
    std::printf("kill campaign: %d kills (%d around the options save, %d around a level's record, %d at random "
                "moments of play), old state found %d times, new state %d times, %d temporary files left by kills, "
                "%d removed by the next start, %d rounds that did not get going, %d faults (%d of them a level reached "
                "but not recorded); level slide %d ms, key %d ms\n",
                kills, optionKills, progressKills, randomKills, foundOld, foundNew, tempsLeft, tempsRemoved,
                startFailures, faults, lostLevels, slideMs, keyMs);
    return faults || kills == 0 ? 1 : 0;
}
