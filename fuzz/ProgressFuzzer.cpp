// The progress file: any bytes as "./F/I/Niveaux.ini", read by the level-set
// choice and written when a play screen ends and when a game starts, for a set
// name the game may offer. Promises checked:
//  - the last set read is at most 32 characters;
//  - the level offered and the highest level lie within the set (or are -1 for
//    a set without a level), and a game starts at once only without progress;
//  - after a play screen ends on a level, "Nb" reads as that level and "Max" as
//    the higher of it and the former "Max";
//  - the set remembered when a game starts is the set read back.

#include "fuzz/FuzzSupport.h"
#include "play/LevelFile.h"
#include "platform/Profile.h"
#include "play/Progress.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    FuzzedDataProvider input(data, size);
    const int level = input.ConsumeIntegralInRange<int>(-3, 9999);
    const int levelCount = input.ConsumeIntegralInRange<int>(0, 200);
    std::string setName = input.ConsumeRandomLengthString(30);
    setName.erase(std::remove(setName.begin(), setName.end(), '/'), setName.end());  // file names hold none
    setName.erase(std::remove(setName.begin(), setName.end(), '\0'), setName.end());
    const char* path = kProgressFile;
    WriteInput("F/I/Niveaux.ini", input.ConsumeRemainingBytesAsString());

    FUZZ_CHECK(ReadLastSet(path).size() < kLastSetNameSize);
    const std::vector<std::string> sets = {"Apprentissage", setName, "Zoo"};
    const int index = FindLastSetIndex(sets, ReadLastSet(path));
    FUZZ_CHECK(index >= 0 && index < static_cast<int>(sets.size()));

    if (!IsPlayableSetName(setName))
        return 0;
    const cLevelChoice choice = ChooseLevel(setName, levelCount, path);
    if (levelCount == 0) {
        FUZZ_CHECK(choice.maxLevel == -1 && choice.level == -1 && !choice.startAtOnce);
    } else {
        FUZZ_CHECK(choice.maxLevel >= 0 && choice.maxLevel < levelCount);
        FUZZ_CHECK(choice.level >= 0 && choice.level < levelCount);
        FUZZ_CHECK(choice.startAtOnce == (choice.maxLevel == 0 && choice.level == 0));
    }

    const int highest = ProfileGetInt(setName.c_str(), "Max", 0, path);
    RecordProgress(setName, level, path);
    const int reached = std::max(level, 0);
    FUZZ_CHECK(ProfileGetInt(setName.c_str(), "Nb", 0, path) == reached);
    FUZZ_CHECK(ProfileGetInt(setName.c_str(), "Max", 0, path) == std::max(highest, reached));

    RememberLastSet(setName, path);
    FUZZ_CHECK(ReadLastSet(path) == setName);
    FUZZ_CHECK(FindLastSetIndex(sets, ReadLastSet(path)) == (setName == "Apprentissage" ? 0 : 1));
    return 0;
}
