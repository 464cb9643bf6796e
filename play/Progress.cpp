/*
 * Keeps no state between calls: each read or write goes to the profile file at the given path.
 * Recording reads the stored highest level first, then writes the resulting entries together,
 * while choosing fits the stored numbers to the set's present level count.
 */
#include "play/Progress.h"

#include "platform/Profile.h"

#include <algorithm>

std::vector<cProfileEntry> ProgressEntries(const std::string& setName, int level, const char* path)
{
    level = std::max(level, 0);
    std::vector<cProfileEntry> entries;
    const int highest = ProfileGetInt(setName.c_str(), "Max", 0, path);
    // Left out when not exceeded, so replaying level 2 after reaching 7 writes only "Nb".
    if (level > highest)
        entries.push_back({setName, "Max", std::to_string(level)});
    entries.push_back({setName, "Nb", std::to_string(level)});
    return entries;
}

void RecordProgress(const std::string& setName, int level, const char* path)
{
    // Every key of the record in one replace of the file: a crash between "Max"
    // and "Nb" would leave a record that is neither the old nor the new.
    ProfileWriteEntries(ProgressEntries(setName, level, path), path);
}

void RememberLastSet(const std::string& setName, const char* path)
{
    ProfileWriteString(kLastSetSection, "Name", setName.c_str(), path);
}

std::string ReadLastSet(const char* path)
{
    char buffer[kLastSetNameSize];
    ProfileGetString(kLastSetSection, "Name", "", buffer, sizeof buffer, path);
    return buffer;
}

int FindLastSetIndex(const std::vector<std::string>& setNames, const std::string& lastSet)
{
    for (std::size_t i = 0; i < setNames.size(); ++i) {
        if (setNames[i] == lastSet)
            return static_cast<int>(i);
    }
    // Also the result for an empty list, so 0 is not proof that an entry exists.
    return 0;
}

cLevelChoice ChooseLevel(const std::string& setName, int levelCount, const char* path)
{
    cLevelChoice choice;
    const int last = levelCount - 1;
    // Returning here keeps std::clamp from getting an upper bound below its lower one, which is
    // undefined.
    if (last < 0) {
        choice.maxLevel = -1;
        choice.level = -1;
        return choice;
    }
    const int highest = ProfileGetInt(setName.c_str(), "Max", 0, path);
    const int current = ProfileGetInt(setName.c_str(), "Nb", 0, path);
    // With 5 levels, a stored 9 becomes 4; the file itself is not corrected.
    choice.maxLevel = std::clamp(highest, 0, last);
    choice.level = std::clamp(current, 0, last);
    // Tested after clamping, so a one-level set starts at once whatever is stored.
    choice.startAtOnce = choice.maxLevel == 0 && choice.level == 0;
    return choice;
}
