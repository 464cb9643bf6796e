/*
 * Keeps one linear congruential generator in a single shared state, so a given seed and order of
 * calls repeat the same numbers.
 */
#include "platform/Random.h"

#include <cerrno>
#include <cstdlib>

namespace {
unsigned int state = 1;
}

void SeedRandom(unsigned int seed)
{
    state = seed;
}

int NextRandom()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767u);
}

int RandomIndex(int count)
{
    // Scales the number down to 0..count - 1; the product fits a 32-bit int for counts up to
    // 65538.
    return NextRandom() * count / (kRandomMax + 1);
}

unsigned int ScreenSeed(unsigned int clockMilliseconds)
{
    const char* fixed = std::getenv("TORVANE_SEED");
    if (!fixed || *fixed < '0' || *fixed > '9')
        return clockMilliseconds;
    char* end = nullptr;
    errno = 0;
    const unsigned long seed = std::strtoul(fixed, &end, 10);
    return *end == '\0' && errno == 0 && seed <= 0xffffffffUL ? static_cast<unsigned int>(seed) : clockMilliseconds;
}
