#pragma once
// The program's one pseudo-random generator.
//
// Its sequence is fixed so that screens and particle effects can be replayed
// from a seed: state = state * 214013 + 2531011 (modulo 2^32), and each draw is
// (state >> 16) & 32767. Unseeded, the state is 1.

constexpr int kRandomMax = 32767;

void SeedRandom(unsigned int seed);
int NextRandom();

// One of 0 to count - 1, each as likely: the next draw scaled as
// (draw x count) / 32768. Every random choice among a few things goes through
// here, so that replays from a seed make the same choices.
int RandomIndex(int count);

// What a screen seeds the generator with when it starts: the clock's
// milliseconds, so that looks differ from run to run, or the number in the
// environment variable TORVANE_SEED when that holds one, so that they repeat
// (the README's screenshots are taken so).
unsigned int ScreenSeed(unsigned int clockMilliseconds);
