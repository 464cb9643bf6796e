#include "Fixtures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <sndfile.h>

void WriteJpeg(const std::string& path, const FixtureRows& rows, bool grayscale)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grayscale ? 1 : 3;
    info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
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
void PutBig16(std::string& out, unsigned v)
{
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
} // namespace

void WriteBmp(const std::string& path, const FixtureRows& rows)
{
    const unsigned height = static_cast<unsigned>(rows.size());
    const unsigned width = static_cast<unsigned>(rows[0].size());
    const unsigned rowBytes = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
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

void WriteWav(const std::string& path, int sampleRate, int channels, double seconds, double amplitude,
              double frequency)
{
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    const int frames = static_cast<int>(seconds * sampleRate);
    std::vector<double> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i * channels + c)] =
                amplitude * std::sin(2 * M_PI * frequency * i / sampleRate);
    sf_writef_double(file, data.data(), frames);
    sf_close(file);
}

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
    std::string order(128, '\0');
    out += order;
    out += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    auto cell = [&](int row, int channel) { return &pattern[static_cast<size_t>((row * 4 + channel) * 4)]; };
    // Row 0: sample 1 at period 428 (C-2), speed 1; last wanted row: pattern break.
    unsigned char* c = reinterpret_cast<unsigned char*>(cell(0, 0));
    c[0] = static_cast<unsigned char>((428 >> 8) & 0x0F);
    c[1] = static_cast<unsigned char>(428 & 0xFF);
    c[2] = 0x1F;  // sample 1, effect F
    c[3] = 0x01;  // speed 1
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
