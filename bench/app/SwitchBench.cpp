// The screen switches of the real game, timed, with the resident memory on each
// screen: every switch of a tour through all the screens, from the menu through
// the level-set choice, play on the busiest shipped level, congratulations,
// options and help, each screen drawn for a while at 1024 x 768 before it
// finishes. Run from the game folder. The memory of a screen is the median over
// the rounds of what the process holds after its 30 frames, so that each line
// says what that screen holds rather than the peak of the whole tour.

#include "app/Application.h"
#include "tests/e2e/GameRun.h"
#include "bench/support/FrameTimes.h"
#include "stage/Stage.h"

#include "screens/Congratulations.h"
#include "play/Game.h"
#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Menu.h"
#include "screens/Options.h"

#include "play/Board.h"
#include "platform/Clock.h"
#include "play/LevelFile.h"
#include "platform/Paths.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The shipped level with the most flames (each one an effect), and among those
// the most walls: the heaviest scene to build and draw.
void BusiestLevel(std::string& setName, int& level)
{
    int best = -1;
    for (const std::string& file : ListFiles("./Levels/*.niv")) {
        std::vector<std::string> records;
        std::size_t trailing = 0;
        if (!ReadLevelRecords(kLevelFolder + file, records, trailing))
            continue;
        for (size_t k = 0; k < records.size(); ++k) {
            const int weight = static_cast<int>(std::count(records[k].begin(), records[k].end(), kCellFlame) * 1000 +
                                                std::count(records[k].begin(), records[k].end(), kCellWall));
            if (weight > best) {
                best = weight;
                setName = file.substr(0, file.size() - 4);
                level = static_cast<int>(k);
            }
        }
    }
}

void DrawFor(int frames)
{
    for (int k = 0; k < frames; ++k) {
        AdvanceManualClock(16);
        currentStage->Draw();
        glutSwapBuffers();
    }
    glFinish();
}

double TimedSwitch()
{
    currentStage->finished = true;
    const auto start = std::chrono::steady_clock::now();
    StageSwitch();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct cSwitchTime {
    explicit cSwitchTime(const char* switchName)
        : name(switchName)
    {}
    std::string name;
    std::vector<double> ms;
    std::vector<long> residentKb;
};

long MedianKb(std::vector<long> kb)
{
    if (kb.empty())
        return 0;
    std::sort(kb.begin(), kb.end());
    return kb[kb.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    KeepLargeBlocksApart();  // as the game does
    if (!OpenFrameWindow(1024, 768)) {
        std::fprintf(stderr, "switch_bench: no display\n");
        return 1;
    }
    SetManualClock(1000);
    audioDevice = cAudioDevice::Open();
    settings = std::make_unique<cSettings>();
    OpenSound(audioDevice, "./F/W/pop.wav", settings->GetSoundVolume(), switchSound);

    std::string busiestSet;
    int busiestLevel = 0;
    BusiestLevel(busiestSet, busiestLevel);

    std::vector<cSwitchTime> table;
    for (const char* name :
         {"intro -> menu", "menu -> choice", "choice -> play", "play -> congratulations", "congratulations -> choice",
          "choice -> menu", "menu -> options", "options -> menu", "menu -> help", "help -> menu"})
        table.emplace_back(name);
    std::vector<long> introKb;
    for (int round = 0; round < rounds; ++round) {
        ShowFirstStage();
        DrawFor(30);
        introKb.push_back(e2e::ResidentKilobytes());
        size_t row = 0;
        auto step = [&](auto prepare) {
            prepare();
            table[row].ms.push_back(TimedSwitch());
            DrawFor(30);
            table[row].residentKb.push_back(e2e::ResidentKilobytes());
            ++row;
        };
        step([] {});
        step([] { static_cast<cMenu*>(currentStage.get())->selected = 0; });
        step([&] {
            cGameChoice* choice = static_cast<cGameChoice*>(currentStage.get());
            choice->startGame = true;
            std::snprintf(choice->setName, sizeof choice->setName, "%s", busiestSet.c_str());
            choice->level = busiestLevel;
        });
        step([] {
            // Moved on level after level to the end of the set: completed.
            cGame* game = static_cast<cGame*>(currentStage.get());
            while (!game->Completed())
                game->StartLevel(false);
        });
        step([] {});
        step([] { static_cast<cGameChoice*>(currentStage.get())->startGame = false; });
        step([] { static_cast<cMenu*>(currentStage.get())->selected = 1; });
        step([] {});
        step([] { static_cast<cMenu*>(currentStage.get())->selected = 2; });
        step([] {});
        currentStage.reset();
    }
    std::printf("screen switches (median of %d rounds, the new screen's resident memory after 30 frames)\n", rounds);
    std::printf("%-28s %9.0f MB\n", "intro", MedianKb(introKb) / 1024.0);
    for (cSwitchTime& row : table) {
        std::sort(row.ms.begin(), row.ms.end());
        std::printf("%-28s %7.1f ms  (max %6.1f)  %5.0f MB\n", row.name.c_str(), row.ms[row.ms.size() / 2],
                    row.ms.back(), MedianKb(row.residentKb) / 1024.0);
    }
    std::printf("busiest level: %s %d\n", busiestSet.c_str(), busiestLevel);
    return 0;
}
