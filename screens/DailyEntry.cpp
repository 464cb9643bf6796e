#include "screens/DailyEntry.h"

#include "platform/Language.h"
#include "play/Records.h"

#include <cstdio>

cDailyEntry::cDailyEntry(cDailySearch* newSearch)
    : search(newSearch)
{
    Update();
}

const char* cDailyEntry::Name() const
{
    // TRANSLATORS: the level of the day, a new one made every day, the last
    // entry of the level-set choice.
    return Tr("Défi du jour");
}

bool cDailyEntry::Update()
{
    if (!search)
        return false;
    search->Poll();
    const int wanted = search->Wanted();
    const cDailyLevel* now = search->Level(wanted);
    if (now == level && wanted == date && !line.empty())
        return false;
    level = now;
    date = wanted;
    // No record changes while the choice shows: read once for each level.
    best = level && !level->record.empty() ? ReadBest(kDailySection, date) : -1;
    char text[64];
    if (!level) {
        // TRANSLATORS: the level of the day is still being made.
        std::snprintf(text, sizeof text, "%s", Tr("En préparation..."));
    } else if (level->record.empty()) {
        // TRANSLATORS: no level of the day could be made.
        std::snprintf(text, sizeof text, "%s", Tr("Pas de défi aujourd'hui"));
    } else {
        // As the level stage gives a level's figures.
        char part[32];
        text[0] = '\0';
        if (best >= 0)
            std::snprintf(text, sizeof text, Tr("Record %d"), best);
        std::snprintf(part, sizeof part, Tr("Par %d"), level->par);
        std::snprintf(text + std::string(text).size(), sizeof text - std::string(text).size(), "%s%s",
                      best < 0        ? ""
                      : RecordIsPar() ? " = "
                                      : "  ",
                      part);
    }
    line = text;
    return true;
}

const cDailyLevel* cDailyEntry::Playable() const
{
    return level && !level->record.empty() ? level : nullptr;
}
