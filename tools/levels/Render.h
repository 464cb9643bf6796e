#pragma once
// Top-down pictures of levels, as PNG files.

#include <string>
#include <vector>

// One level, 32 pixels per cell. Returns false when the file cannot be written.
bool RenderLevel(const std::string& cells, const std::string& path);

// A contact sheet of many levels, 16 pixels per cell, `perRow` levels a row, in
// reading order.
bool RenderSheet(const std::vector<std::string>& levels, int perRow, const std::string& path);
