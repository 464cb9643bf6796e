#pragma once
// What the level generator and the level search share: their reproducible
// random draws, cell indices, and the cells a change touches so that a board
// keeps its symmetry.

#include "play/Board.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Draws from a seed, the same on every machine (the modulo is ours, not a
// library distribution's).
class cLevelRandom {
public:
    explicit cLevelRandom(std::uint32_t seed)
        : engine(seed)
    {}
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 engine;
};

inline int CellIndex(int column, int row)
{
    return row * kBoardColumns + column;
}

// The cells, in increasing order, that a change at `cell` touches: its mirror
// across the middle column, its half-turn image, or (both) all four.
std::vector<int> SymmetricCells(int cell, bool mirror, bool turn);

// A floor cell drawn at random, or -1 when there is none.
int RandomFreeCell(const std::string& cells, cLevelRandom& random);

// Turns the walls of `orbit` to floor, or its floor to walls, as `cell` (one of
// them) is now; false, and nothing changed, when the orbit holds anything else.
bool ToggleWalls(std::string& cells, const std::vector<int>& orbit, int cell);
