#pragma once
// Writing the generated pictures: JPEG for the game's textures, PNG with alpha
// for its icon, PNG for the review sheet.

#include "tools/assets/pictures/Canvas.h"

#include <string>
#include <vector>

// 8-bit RGB, top row first, from a canvas whose values are clamped to 0..1.
std::vector<unsigned char> ToBytes(const cCanvas& canvas);

// Writes a baseline JPEG at the given quality, without chroma subsampling so
// that coloured edges and text stay clean. The file is written beside its final
// name and renamed into place. Returns false, with a message, on failure.
bool WriteJpeg(const std::string& path, const cCanvas& canvas, int quality);

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height);

// Writes an 8-bit RGBA PNG from straight colour and its coverage (both clamped
// to 0..1), beside its final name and renamed into place. Returns false, with a
// message, on failure.
bool WritePngRgba(const std::string& path, const cCanvas& colour, const cMask& alpha);

// Creates the folder and any missing parents; false, with a message, on failure.
bool MakeFolders(const std::string& path);
