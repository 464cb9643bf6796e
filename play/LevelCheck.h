#pragma once
// What the level check refuses in a level: the level tool's check and set rules
// and the workshop's warnings read the same counts.
//
// A proper level holds exactly one ball, one cube, at least one flame and no
// code other than W F B C V. A level whose whole edge is walls is "walled in":
// the edge stops the pieces anyway, so the ring only wastes the board, and the
// shipped sets hold none.

#include <string>

struct cLevelCheck {
    int balls = 0;
    int cubes = 0;
    int flames = 0;
    int walls = 0;
    int otherCodes = 0;     // cells of no known code
    bool walledIn = false;  // every cell on the board's edge is a wall

    // One ball, one cube, a flame, no unknown code.
    bool Proper() const { return balls == 1 && cubes == 1 && flames > 0 && otherCodes == 0; }
};

// Counts a record's cells (192 codes; missing cells count as empty floor).
cLevelCheck CheckLevel(const std::string& record);

// Whether every cell on the board's edge is a wall.
bool WalledIn(const std::string& record);
