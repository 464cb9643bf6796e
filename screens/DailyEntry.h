#pragma once
// What the level-set choice says of the level of the day, its last entry after
// the sets: the name "Défi du jour", and under it, while the search is under
// way, that the level is being prepared; once it is there, the record kept for
// the day (if any) and the par, the record in gold when it equals the par; or,
// when the search found nothing, that there is none today.
//
// It follows the date the search was last asked for (the shell asks for
// today's at every frame, so at midnight the entry goes back to preparing the
// new day's). Texts are Latin-1, for the font.

#include "play/DailyLevel.h"

#include <string>

class cDailyEntry {
public:
    // Without a search (null) the choice offers no level of the day.
    explicit cDailyEntry(cDailySearch* search);

    bool Offered() const { return search != nullptr; }

    // Once a frame: follows the search; true when the texts changed.
    bool Update();

    // The day's level, ready to play; null while it is prepared or when none
    // was found.
    const cDailyLevel* Playable() const;

    const char* Name() const;
    const std::string& Line() const { return line; }
    bool RecordIsPar() const { return best >= 0 && level && best == level->par; }

private:
    cDailySearch* search;
    const cDailyLevel* level = nullptr;  // the one the texts tell of
    int date = 0;
    int best = -1;
    std::string line;
};
