#pragma once
// Layouts the level search may start from instead of random blocks, each with
// a look of its own that a contact sheet shows at a glance, and the small
// changes that keep that look while the search improves a level:
//
//   islands    a few big rounded blocks of wall in open floor, apart
//   sweep      lanes: lines of three or four flames between two walls, to put
//              out in one slide from either end; a few small blocks besides
//   rooms      the board cut into rooms by straight walls with doors in them
//   corridors  long walls across the board: corridors and long slides
//   maze       a maze of one-cell passages, opened here and there
//   field      the whole board used: a cross of walls with doors cuts it into
//              quarters, each filled another way (pillars, corridors, an
//              island, strokes), with flames in each quarter
//
// None of them is symmetric by design. Seeded through the caller's draws.

#include "play/BoardCells.h"

#include <string>
#include <vector>

// The motif names.
std::vector<std::string> SearchMotifs();

// A fresh board of the motif: its walls, and for "sweep" its lines of flames;
// the rest floor. The pieces and the other flames are the caller's.
std::string MotifLayout(const std::string& motif, cLevelRandom& random);

// Changes the walls a little the motif's way: a block moved or reshaped, a door
// opened or closed, a wall lengthened. Only floor and wall cells change. False
// when nothing changed.
bool ChangeMotifWalls(const std::string& motif, std::string& cells, cLevelRandom& random);

// For "sweep": moves one lane, or lengthens or shortens it; false for
// the other motifs (their flames move one by one) or when nothing changed.
bool ChangeMotifFlames(const std::string& motif, std::string& cells, cLevelRandom& random);

// Whether the flames still keep the motif: for "sweep", every flame in a line
// of three or more; for "field", a flame in each quarter of the board. True
// for the other motifs.
bool FlamesKeepMotif(const std::string& motif, const std::string& cells);
