/*
 * Scales one draw linearly, so b may also lie below a.
 */
#include "particles/RandomBetween.h"

#include "platform/Random.h"

double RandomBetween(double a, double b)
{
    const int k = NextRandom();
    return a + (b - a) * static_cast<double>(k) / static_cast<double>(kRandomMax);
}
