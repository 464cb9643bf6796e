#pragma once
// Levels for tests, written as rows of cell codes ('W' wall, 'F' flame, 'B' the
// ball, 'C' the cube, 'V' floor).

#include <string>
#include <vector>

// A 192-cell record: the rows given, each padded with 'V' to 16 cells, then
// empty rows up to 12.
std::string MakeRecord(const std::vector<std::string>& rows);
