#pragma once
// Random reals for the particle effects and the screens.
//
// Every draw comes from the program's one generator (platform's NextRandom), so a
// seeded run replays exactly.

// a + (b - a) * k / 32767 for the generator's next k in 0..32767: a when k is 0,
// b when k is 32767, in double precision.
double RandomBetween(double a, double b);
