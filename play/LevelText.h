#pragma once
// The text form of a level set, for people to read and edit:
//
//   # any comment
//   # require: cube        (set rule: no level may be solvable with the cube still)
//   # moves: 7             (the optimal move count of the level that follows)
//   WWWWWWWWWWWWWWWW       (12 lines of 16 cell codes: W F B C V)
//   ...
//
// Levels are separated by blank lines; lines starting with '#' are comments. A
// level may also be given as its code, one line (LevelCode.h: "torvane1:..."),
// in place of its 12 rows.

#include <string>
#include <vector>

struct cTextLevel {
    std::string cells;  // 192 cell codes
    int moves = -1;     // from "# moves: N"; -1 when not given
    std::string title;  // the last other comment before the level, if any
    int line = 0;       // line of its first row in the source
};

struct cTextSet {
    std::vector<cTextLevel> levels;
    bool requireCube = false;
};

// Parses the text form. Returns false with a message naming the line on error.
bool ParseLevelText(const std::string& text, cTextSet& set, std::string& error);

// The text form of one level, rows only (no comments), each row ended by '\n'.
// Codes other than W F B C V are written as V.
std::string LevelRowsText(const std::string& cells);
