#include "Records.h"

#include "Profile.h"

namespace {

std::string BestKey(int level) { return "Best" + std::to_string(level); }

}  // namespace

int ReadBest(const std::string& setName, int level, const char* path) {
    if (level < 0) return -1;
    const int best = ProfileGetInt(setName.c_str(), BestKey(level).c_str(), -1, path);
    return best < 0 ? -1 : best;
}

bool RecordBest(const std::string& setName, int level, int moves, const char* path) {
    if (level < 0 || moves < 0) return false;
    const int best = ReadBest(setName, level, path);
    if (best >= 0 && best <= moves) return false;
    const std::string text = std::to_string(moves);
    return ProfileWriteString(setName.c_str(), BestKey(level).c_str(), text.c_str(), path);
}
