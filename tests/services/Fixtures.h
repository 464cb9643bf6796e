#pragma once
// Small files written by the tests themselves: pictures, a sound, a module, and
// hostile files whose headers declare far more than they hold.

#include <cstdint>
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

// The headers of a bitmap declaring width x height at bitsPerPixel, uncompressed,
// its pixel rows to follow at once (none follow here): 54 bytes, or 26 in the
// older form with 16-bit sizes.
std::string BmpHeaders(uint32_t width, int32_t height, uint16_t bitsPerPixel, bool olderForm = false);
// A greyscale JPEG of about a hundred bytes whose frame header declares
// width x height: a real picture's tables (none of its Huffman tables: the
// decoder has standard ones) and the first few bytes of its coded data.
std::string ForgedJpeg(uint16_t width, uint16_t height);
// A sound file through libsndfile: format is an SF_FORMAT_ major | minor code;
// frames of silence at sampleRate, mono.
void WriteSilence(const std::string& path, int format, int sampleRate, long frames);
