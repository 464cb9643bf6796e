#pragma once
// Small files written by the tests themselves: pictures, a sound, a module.

#include <string>
#include <vector>

struct FixturePixel {
    unsigned char r, g, b;
};

// rows[0] is the TOP row of the picture, as people draw pictures.
using FixtureRows = std::vector<std::vector<FixturePixel>>;

// Quality 100 without chroma subsampling, so that flat colours survive.
void WriteJpeg(const std::string& path, const FixtureRows& rows, bool grayscale = false);
// 24-bit uncompressed Windows bitmap.
void WriteBmp(const std::string& path, const FixtureRows& rows);
// 16-bit PCM WAV of a sine wave.
void WriteWav(const std::string& path, int sampleRate, int channels, double seconds, double amplitude,
              double frequency);
// A four-channel module: one square-wave sample played on its first row, then
// rows at the fastest speed; about rows * 20 ms long.
std::string MakeModule(int rows);
