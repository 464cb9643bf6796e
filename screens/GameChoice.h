#pragma once
// The level-set and level choice.
//
// Two stages on one screen. In the set stage LEFT and RIGHT turn through the
// level set files of "./Levels" (the last follows the first and the first the
// last), each turn shown by a 750 ms spin of the old set's name and count that
// recedes and fades before the neighbour appears. Enter or space on a set with
// progress opens the level stage, where LEFT and RIGHT pick a level from 0 to the
// highest one reached; a set without progress (or of a single level) starts at
// once at level 0. The screen opens on the set started last.
//
// The listing is sorted by name without case, so the sets appear in the same
// order on every machine, and leaves out sets whose names the play screen could
// not open. Once finished, with startGame the screen leads to the play screen on
// setName and level, without it back to the menu.
//
// Given the search of the level of the day, the choice offers that level too,
// as its last entry after the sets (DailyEntry.h): Enter plays it once it is
// ready, and the screen opens on it when it was started last.
//
// The mouse: a click on an arrow turns (or picks the level), a click on the name
// (or the level's panel) is Enter, the wheel turns, the right button is Escape.
// What a click is on is found with the transforms the drawing uses.
//
// Names are held as Latin-1 bytes, as the listing gives them (UTF-8 file names
// converted where every letter fits), so the 28-letter limit counts letters and
// the font draws the accents. A name too long for the room is drawn smaller.
// Without any set the screen says so, and where sets go.
//
// E, in either stage and without any set, opens the workshop on the set shown
// (a new set when there is none); one discreet line at the foot says so.

#include "screens/DailyEntry.h"
#include "services/FrameCache.h"
#include "screens/LevelRecord.h"
#include "stage/Stage.h"
#include "services/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameChoice : public cStage {
public:
    static constexpr int32_t kScrollTime = 750;  // ms of one turn between sets

    cGameChoice(cAudioDevice device, float soundVolume, cDailySearch* daily = nullptr);
    ~cGameChoice() override;

    void Draw() override;
    void OnKey(unsigned char key, int x, int y) override;
    void OnSpecialKey(int key, int x, int y) override;
    bool OnMousePress(eMouseButton button, const cPointer& at) override;
    const char* Name() const override { return "choice"; }
    // The play screen on the chosen set and level, or back to the menu.
    cSuccessor Successor() const override;

    // Pictures, then the display lists that draw them.
    cTexture titleTexture;
    cTexture backgroundTexture;
    cTexture leftArrowTexture;
    cTexture rightArrowTexture;
    cTexture captionTexture;
    cDisplayLists titleList;
    cDisplayLists backgroundList;
    cFrameCache backgroundCache;
    cDisplayLists bigLeftList;
    cDisplayLists bigRightList;
    cDisplayLists captionList;
    cDisplayLists smallLeftList;
    cDisplayLists smallRightList;
    cDisplayLists panelList;

    cEmitter* explosion;  // "Explosion" of the screen's effects, or null

    std::vector<std::string> setFiles;  // the listing: file names with ".niv"
    int32_t setIndex;                   // the current entry of setFiles
    int32_t scrollStart;                // 0 at rest; else start time, negated towards the left
    int32_t maxLevel;                   // highest level of the level stage
    char countText[48];                 // "<n> niveau" / "<n> niveaux", or the line of the level of the day
    cSound moveSound;
    cSound levelSound;

    bool startGame;
    bool openWorkshop = false;  // E: the workshop on the set shown
    int32_t level;              // the chosen level; -1 in the set stage
    char setName[33];
    cLevelRecord levelRecord;  // the chosen level's record and par, in the level stage
    // The level stage's panel as the trace tells it: the level whose panel has
    // been drawn, and the one traced once that frame is on the screen.
    int32_t panelDrawn = -1;
    int32_t panelTraced = -1;

    std::string shownName;        // setName as the font draws it
    std::string levelFolderText;  // where sets go, said when there is none

    cDailyEntry dailyEntry;   // the level of the day, the entry after the sets when offered
    std::string dailyRecord;  // the level of the day chosen (startGame with it plays it)
    // The entry shown is the level of the day.
    bool OnDaily() const { return dailyEntry.Offered() && setIndex == static_cast<int32_t>(setFiles.size()); }
    // What is drawn under a window pixel.
    enum class eTarget { none, left, right, start };
    eTarget TargetAt(const cPointer& at) const;

private:
    void RestartListing();
    void ShowCurrentSet();
    void StepRight();
    void StepLeft();
    void StartGame();
    int32_t EntryCount() const;
    void ShowDailyEntry(bool trace);
    void StartDaily();
    void DrawSetName(double t) const;
    void DrawTitleAndArrows() const;
    std::vector<float> StillKey() const;
    void DrawLevelStage() const;
    void DrawNoSetMessage() const;
    void DrawWorkshopKey() const;
    void DrawLevelRecord();
};
