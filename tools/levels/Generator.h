#pragma once
// A search for new levels: a themed, symmetric wall layout with flames, improved
// by random changes that keep the symmetry, kept when its optimal move count lies
// within the bounds asked for. Seeded: the same options give the same levels.

#include <cstdint>
#include <string>
#include <vector>

struct cGenerateOptions {
    std::uint32_t seed = 1;
    int count = 5;  // levels wanted
    int minMoves = 4;
    int maxMoves = 12;
    std::string theme = "hall";  // hall, rooms, maze, fortress
    bool requireCube = false;    // keep only levels unsolvable with the cube still
    int minFlames = 2;
    int maxFlames = 10;
    int steps = 400;      // changes tried per level
    int wallChanges = 8;  // wall cells that may differ from the theme's layout
    int attempts = 40;    // fresh starts before giving up on the count
    std::uint64_t stateLimit = 400000;
};

struct cGeneratedLevel {
    std::string cells;
    int moves = 0;
    std::uint64_t states = 0;
};

// The theme names the generator knows.
std::vector<std::string> GeneratorThemes();

// Levels found, sorted by move count; fewer than asked when the attempts run out.
std::vector<cGeneratedLevel> GenerateLevels(const cGenerateOptions& options);
