#pragma once
// Deterministic noise for the procedural textures: the same seed gives the same
// numbers on every machine (integer hashing, no library generator).
//
// The 2-D functions take a period in lattice cells so that a texture made of
// whole periods tiles without a seam.

#include <cstdint>

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A float in [0, 1) from a hash.
float HashFloat(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

// Gradient noise, about -1..1, repeating every periodX by periodY lattice cells.
float Noise2(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of octaves, each twice the frequency and `gain` times the amplitude of the
// one before; normalised to about -1..1. x, y in lattice cells of the first octave.
float Fbm2(float x, float y, int period, int octaves, uint32_t seed, float gain = 0.5f);
// Non-periodic 3-D gradient noise and its octave sum, for spheres and the sky.
float Noise3(float x, float y, float z, uint32_t seed);
float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

// Cellular noise over a grid of period x period cells, one jittered point per cell.
struct cCellInfo {
    float f1;      // distance to the nearest point, in cells
    float f2;      // distance to the second nearest
    uint32_t id;   // hash of the nearest point's cell (the same across the wrap)
    float cx, cy;  // nearest point, in cells (unwrapped, near x, y)
};
cCellInfo Cells(float x, float y, int period, uint32_t seed, float jitter = 0.8f);
