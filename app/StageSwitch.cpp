#include "app/StageSwitch.h"

#include "app/Application.h"
#include "platform/Random.h"
#include "platform/Trace.h"

#include "play/Game.h"
#include "screens/Congratulations.h"
#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"
#include "screens/Workshop.h"

#include <cstdio>
#include <iterator>

#include <malloc.h>

namespace {

// What a switch does to the music.
struct cMusicChange {
    const char* name = nullptr;  // null: the music goes on; else a file, or the first part of a name
    int choices = 0;             // 0: name is the file; else name + 0..choices-1 + extension, drawn at random
    const char* extension = "";
    bool stopFirst = false;  // the old music stops before the new screen is built
};

constexpr cMusicChange kMusicGoesOn{};
constexpr bool kStopFirst = true;   // for OneOf: the old music stops before the screen is built
constexpr bool kBuiltFirst = true;  // for a row: its screen is built while the old one stands

constexpr cMusicChange Piece(const char* file)
{
    return {file, 0, "", false};
}

// One of `choices` pieces, drawn from the program's one generator after the new
// screen is built (its effects have just seeded it from the clock).
constexpr cMusicChange OneOf(const char* prefix, int choices, const char* extension, bool stopFirst = false)
{
    return {prefix, choices, extension, stopFirst};
}

using tBuild = std::unique_ptr<cStage> (*)(const cSuccessor& next, float soundVolume);

template <class tScreen>
std::unique_ptr<cStage> Build(const cSuccessor&, float soundVolume)
{
    return std::make_unique<tScreen>(audioDevice, soundVolume);
}

std::unique_ptr<cStage> BuildOptions(const cSuccessor&, float soundVolume)
{
    return std::make_unique<cOptions>(audioDevice, settings.get(), music, soundVolume);
}

std::unique_ptr<cStage> BuildGame(const cSuccessor& next, float soundVolume)
{
    return std::make_unique<cGame>(next.setName.c_str(), next.level, audioDevice, soundVolume, next.record);
}

// The choice offers the level of the day the shell searches.
std::unique_ptr<cStage> BuildChoice(const cSuccessor&, float soundVolume)
{
    return std::make_unique<cGameChoice>(audioDevice, soundVolume, dailySearch.get());
}

// The workshop on the set the choice names, or back from test play with what
// it handed on.
std::unique_ptr<cStage> BuildWorkshop(const cSuccessor& next, float soundVolume)
{
    if (next.kept)
        return std::make_unique<cWorkshop>(next.kept, audioDevice, soundVolume);
    return std::make_unique<cWorkshop>(next.setName, audioDevice, soundVolume);
}

std::unique_ptr<cStage> BuildTestPlay(const cSuccessor& next, float soundVolume)
{
    return std::make_unique<cGame>(next.record, next.level, next.kept, audioDevice, soundVolume);
}

struct cScreenRow {
    eSuccessor successor;
    tBuild build;  // null: no screen, the program ends
    cMusicChange music;
    bool buildFirst = false;  // built before the screen it follows is destroyed
};

// One row for each successor, in the order of eSuccessor: the successor, how
// its screen is built, its music. The play screen is built while the choice
// still stands, and the music before it has stopped by then; every other
// screen is built after the old one has gone.
constexpr cScreenRow kScreens[] = {
    {eSuccessor::intro, Build<cIntro>, Piece("./F/M/intro.it")},
    {eSuccessor::menuAfterIntro, Build<cMenu>, Piece("./F/M/menu.xm")},
    {eSuccessor::menu, Build<cMenu>, kMusicGoesOn},
    {eSuccessor::choice, BuildChoice, kMusicGoesOn},
    {eSuccessor::choiceAfterGame, BuildChoice, Piece("./F/M/menu.xm")},
    {eSuccessor::play, BuildGame, OneOf("./F/M/", 4, ".it", kStopFirst), kBuiltFirst},
    {eSuccessor::congratulations, Build<cCongratulations>, OneOf("./F/M/victoire", 2, ".xm")},
    {eSuccessor::options, BuildOptions, kMusicGoesOn},
    {eSuccessor::help, Build<cHelp>, kMusicGoesOn},
    {eSuccessor::workshop, BuildWorkshop, kMusicGoesOn},
    {eSuccessor::testPlay, BuildTestPlay, OneOf("./F/M/", 4, ".it", kStopFirst)},
    {eSuccessor::workshopAfterTest, BuildWorkshop, Piece("./F/M/menu.xm")},
    {eSuccessor::quit, nullptr, kMusicGoesOn},
};

constexpr bool RowsFollowTheSuccessors()
{
    for (std::size_t k = 0; k < std::size(kScreens); ++k)
        if (static_cast<std::size_t>(kScreens[k].successor) != k)
            return false;
    return std::size(kScreens) == static_cast<std::size_t>(eSuccessor::quit) + 1;
}
static_assert(RowsFollowTheSuccessors(), "one row for each successor, in the order of eSuccessor");

// A value beyond the table (only a cast can make one) ends the program as quit
// does: every screen has saved what it keeps by then.
const cScreenRow& RowOf(eSuccessor successor)
{
    const auto index = static_cast<std::size_t>(successor);
    return kScreens[index < std::size(kScreens) ? index : std::size(kScreens) - 1];
}

unsigned long stageSerial = 0;

float SoundVolume()
{
    return settings ? settings->GetSoundVolume() : 1.0f;
}

void SetStage(std::unique_ptr<cStage> stage)
{
    currentStage = std::move(stage);
    ++stageSerial;
    Trace("stage %s", currentStage->Name());
}

void ChangeMusicAfter(const cMusicChange& change)
{
    if (!change.name)
        return;
    if (change.choices == 0) {
        ChangeMusic(change.name);
        return;
    }
    char name[33];
    std::snprintf(name, sizeof name, "%s%d%s", change.name, RandomIndex(change.choices), change.extension);
    ChangeMusic(name);
}

void Show(const cScreenRow& row, const cSuccessor& next, float soundVolume)
{
    if (row.music.stopFirst) {
        music.Release();
        musicName.clear();
    }
    std::unique_ptr<cStage> built = row.buildFirst && row.build ? row.build(next, soundVolume) : nullptr;
    currentStage.reset();
    if (!row.build) {
        Trace("stage quit");
        Shutdown();
        return;
    }
    SetStage(built ? std::move(built) : row.build(next, soundVolume));
    ChangeMusicAfter(row.music);
}

// The screen just destroyed freed its pictures (the driver keeps a copy of each
// texture in the heap): give those pages back to the system now rather than
// leave them counted against the game until the heap's top happens to shrink.
void ReturnFreedMemory()
{
    malloc_trim(0);
}

}  // namespace

void StageSwitch()
{
    if (!currentStage || !currentStage->finished)
        return;
    // The options may have changed the sound volume since the switch sound was
    // opened: it follows the volume of now, silent at 0.
    const float volume = SoundVolume();
    switchSound.SetVolume(volume);
    Replay(switchSound, false);

    const cSuccessor next = currentStage->Successor();
    Show(RowOf(next.next), next, volume);
    ReturnFreedMemory();
}

void ShowFirstStage()
{
    Show(RowOf(eSuccessor::intro), eSuccessor::intro, SoundVolume());
}

unsigned long StageSerial()
{
    return stageSerial;
}
