/*
 * Builds the tests' pictures, sounds and modules from code, so that their exact content is known.
 * JPEG and sound files go through libjpeg and libsndfile, while bitmaps and modules are put
 * together byte by byte in a string with the small Put helpers, little-endian for bitmaps and
 * big-endian for modules. The Write functions put a file on disk; the others return the bytes,
 * which the caller saves or damages first. The forged headers declare sizes that their data does
 * not back up.
 */
#include "tests/services/Fixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <sndfile.h>

// The width is taken from the first row, so there must be at least one row and all must be equally
// long. In grayscale only the red value is used.
void WriteJpeg(const std::string& path, const FixtureRows& rows, bool grayscale)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the compressor is created, because creation can
    // already report errors. The standard one ends the program on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grayscale ? 1 : 3;
    info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so it is set before; they also reset quality
    // and sampling, which are therefore set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // The defaults for colour store chroma at half resolution; one sample per pixel everywhere
    // keeps neighbouring colours from mixing.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const FixturePixel& p = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (grayscale) {
                line[static_cast<size_t>(x)] = p.r;
            } else {
                line[static_cast<size_t>(x) * 3] = p.r;
                line[static_cast<size_t>(x) * 3 + 1] = p.g;
                line[static_cast<size_t>(x) * 3 + 2] = p.b;
            }
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

namespace {
// Low byte first, as bitmaps need: 300 (0x012C) gives 2C 01. Bits above the sixteenth are dropped.
void Put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// High byte first, as module headers need: 32 gives 00 20.
void PutBig16(std::string& out, unsigned v)
{
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
}  // namespace

void WriteBmp(const std::string& path, const FixtureRows& rows)
{
    const unsigned height = static_cast<unsigned>(rows.size());
    const unsigned width = static_cast<unsigned>(rows[0].size());
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16,
    // while 12 pixels take 36 and need no padding.
    const unsigned rowBytes = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    // Pixels start after the 14-byte file header and the 40-byte picture header.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);  // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, rowBytes * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Tests before decrementing, so y runs from height - 1 down to 0 and the unsigned counter
    // never wraps inside the loop.
    for (unsigned y = height; y-- > 0;) {
        std::string line;
        for (const FixturePixel& p : rows[y]) {
            line += static_cast<char>(p.b);
            line += static_cast<char>(p.g);
            line += static_cast<char>(p.r);
        }
        line.resize(rowBytes, '\0');
        out += line;
    }
    std::ofstream(path, std::ios::binary) << out;
}

void WriteWav(const std::string& path, int sampleRate, int channels, double seconds, double amplitude, double frequency)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Rounded down: 0.05 s at 22050 Hz gives 1102 frames. Every channel gets the same wave.
    const int frames = static_cast<int>(seconds * sampleRate);
    std::vector<double> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i * channels + c)] = amplitude * std::sin(2 * M_PI * frequency * i / sampleRate);
    // Takes values from -1 to 1 and scales them to 16 bits, so amplitude 0.5 peaks near 16383. The
    // count is in frames, not in single samples.
    sf_writef_double(file, data.data(), frames);
    sf_close(file);
}

// Expects rows from 1 to 64. The result is 2172 bytes whatever the value, because the pattern
// always has 64 rows and a shorter tune just leaves it early.
std::string MakeModule(int rows)
{
    // Four-channel module ("M.K."): 20-byte title, 31 sample headers, order
    // table, signature, one pattern of 64 rows, then the sample data.
    const unsigned sampleWords = 32;  // 64 bytes: a square wave
    std::string out(20, '\0');
    std::memcpy(&out[0], "fixture", 7);
    for (int s = 0; s < 31; ++s) {
        std::string header(22, '\0');
        if (s == 0) {
            // Sample lengths and loops are counted in 16-bit words, so 32 stands for 64 bytes.
            PutBig16(header, sampleWords);
            header += static_cast<char>(0);   // finetune
            header += static_cast<char>(64);  // volume
            PutBig16(header, 0);              // loop start
            PutBig16(header, sampleWords);    // loop length: the whole sample
        } else {
            PutBig16(header, 0);
            header += '\0';
            header += '\0';
            PutBig16(header, 0);
            PutBig16(header, 1);
        }
        out += header;
    }
    out += static_cast<char>(1);    // song length
    out += static_cast<char>(127);  // restart
    // All zeros: the single song position plays pattern 0.
    std::string order(128, '\0');
    out += order;
    out += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    // Four bytes a cell, four cells a row: row 15, channel 1 starts at byte (15 * 4 + 1) * 4 =
    // 244.
    auto cell = [&](int row, int channel) { return &pattern[static_cast<size_t>((row * 4 + channel) * 4)]; };
    // Row 0: sample 1 at period 428 (C-2), speed 1; last wanted row: pattern break.
    unsigned char* c = reinterpret_cast<unsigned char*>(cell(0, 0));
    // The period takes twelve bits: 428 is 0x1AC, so 1 goes here and 0xAC into the next byte.
    c[0] = static_cast<unsigned char>((428 >> 8) & 0x0F);
    c[1] = static_cast<unsigned char>(428 & 0xFF);
    c[2] = 0x1F;  // sample 1, effect F
    c[3] = 0x01;  // speed 1
    // A full pattern ends by itself. The break sits in channel 1 so that it does not overwrite the
    // note when rows is 1.
    if (rows < 64) {
        unsigned char* b = reinterpret_cast<unsigned char*>(cell(rows - 1, 1));
        b[2] = 0x0D;  // pattern break
        b[3] = 0x00;
    }
    out += pattern;
    for (unsigned i = 0; i < sampleWords * 2; ++i)
        out += static_cast<char>(i < sampleWords ? 100 : -100);
    return out;
}

std::string BmpHeaders(uint32_t width, int32_t height, uint16_t bitsPerPixel, bool olderForm)
{
    std::string out = "BM";
    Put32(out, 0);  // file size: not trusted by readers
    Put32(out, 0);
    if (olderForm) {
        Put32(out, 26);  // pixel data offset
        Put32(out, 12);
        // Only the low 16 bits of each size fit in this form.
        Put16(out, width);
        Put16(out, static_cast<uint32_t>(height));
        Put16(out, 1);
        Put16(out, bitsPerPixel);
        return out;
    }
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    // A negative height, which means rows stored from the top, goes in as two's complement: -8
    // becomes F8 FF FF FF.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0);  // uncompressed
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    return out;
}

// Compresses a real 16 x 16 picture in memory, then copies it segment by segment, changing the
// declared size, dropping the Huffman tables and cutting the coded data.
std::string ForgedJpeg(uint16_t width, uint16_t height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Null and 0 make libjpeg allocate the buffer itself; it is freed here once its bytes are
    // copied.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.write_JFIF_header = FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            line[static_cast<size_t>(x)] = static_cast<unsigned char>((x * 37 + y * 91) & 0xFF);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string real(reinterpret_cast<char*>(memory), size);
    std::free(memory);

    // Segments after the start marker: 0xFF, code, big-endian length (itself
    // included). The frame header holds the height at +5 and the width at +7.
    std::string out = real.substr(0, 2);
    // Needs four readable bytes, for the marker and the length. The length leaves out the two
    // marker bytes, hence the step of 2 + length.
    for (size_t at = 2; at + 4 <= real.size();) {
        const unsigned char code = static_cast<unsigned char>(real[at + 1]);
        const size_t length = static_cast<size_t>(static_cast<unsigned char>(real[at + 2])) << 8 |
                              static_cast<unsigned char>(real[at + 3]);
        std::string segment = real.substr(at, 2 + length);
        // The baseline frame header. A width of 11015 (0x2B07) is written as 2B 07.
        if (code == 0xC0) {
            segment[5] = static_cast<char>(height >> 8);
            segment[6] = static_cast<char>(height & 0xFF);
            segment[7] = static_cast<char>(width >> 8);
            segment[8] = static_cast<char>(width & 0xFF);
        }
        if (code != 0xC4)
            out += segment;
        // Coded data follows the scan header without a length of its own, so the walk must end
        // here. At most 24 bytes of it are kept.
        if (code == 0xDA) {
            out += real.substr(at + 2 + length, 24);
            break;
        }
        at += 2 + length;
    }
    return out;
}

void WriteSilence(const std::string& path, int format, int sampleRate, long frames)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A format that libsndfile cannot write at this rate leaves nothing to fill.
    if (!file)
        return;
    std::vector<short> block(4096, 0);
    // Written in blocks, so memory use does not grow with the length: 10000 frames go out as 4096,
    // 4096 and 1808. In mono a frame is one sample, so the block is large enough.
    for (long left = frames; left > 0;) {
        const sf_count_t n = left < 4096 ? left : 4096;
        sf_writef_short(file, block.data(), n);
        left -= static_cast<long>(n);
    }
    sf_close(file);
}
