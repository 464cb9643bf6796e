#include "play/Records.h"

#include "platform/Profile.h"

#include <cerrno>
#include <cstdlib>

namespace {

std::string BestKey(int level)
{
    return "Best" + std::to_string(level);
}

}  // namespace

int ReadBest(const std::string& setName, int level, const char* path)
{
    if (level < 0)
        return -1;
    // Only a plain count is a record: "abc" or "-3" (a hand-edited file) would
    // otherwise read as a record no play could beat.
    char text[16];
    ProfileGetString(setName.c_str(), BestKey(level).c_str(), "", text, sizeof text, path);
    char* end = nullptr;
    errno = 0;
    const long best = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || best < 0 || best > kMaxRecord)
        return -1;
    return static_cast<int>(best);
}

bool RecordBest(const std::string& setName, int level, int moves, const char* path)
{
    if (level < 0 || moves < 0 || moves > kMaxRecord)
        return false;
    const int best = ReadBest(setName, level, path);
    if (best >= 0 && best <= moves)
        return false;
    const std::string text = std::to_string(moves);
    return ProfileWriteString(setName.c_str(), BestKey(level).c_str(), text.c_str(), path);
}
