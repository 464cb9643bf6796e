#include "platform/Random.h"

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
    return NextRandom() * count / (kRandomMax + 1);
}
