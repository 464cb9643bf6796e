// torvane-audio-preview OUTDIR FILE...
//
// For listening to and looking at the generated audio: renders each tracker
// module with libopenmpt (one pass plus a few seconds past its loop point) or
// reads each WAV, writes the result as OUTDIR/NAME.wav and a picture
// OUTDIR/NAME.png (the level envelope over a log-frequency spectrogram, a red
// line at the loop point), and prints duration, loudness, peak and DC offset.

#include "tools/assets/audio/ModuleRender.h"
#include "platform/Version.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>
#include <sndfile.h>

// The picture writer is a single-header library whose code trips -Wextra.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Rate in Hz for rendering modules, for the WAVs written and for the picture's frequency scale.
constexpr int kRate = 44100;

// In-place forward transform, radix 2, without scaling. The size must be a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, which the butterflies below expect. The inner loop
    // adds one to j from its top bit down; with 8 elements this swaps 1 with 4 and 3 with 6. The
    // test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of length len, with wn stepping
    // round the unit circle.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

void Colour(double level, unsigned char* p)
{
    // Dark blue through red to yellow-white.
    level = std::clamp(level, 0.0, 1.0);
    // Red is full from level 0.5, and green rises between 0.4 and 0.9. Blue climbs from 0.35 to
    // 0.85 at the middle, then falls to 0.15 at the top; at or below 0.02 it is dimmed so that
    // near silence looks almost black.
    p[0] = static_cast<unsigned char>(255 * std::clamp(level * 2.0, 0.0, 1.0));
    p[1] = static_cast<unsigned char>(255 * std::clamp(level * 2.0 - 0.8, 0.0, 1.0));
    p[2] = static_cast<unsigned char>(
        255 * std::clamp(0.35 + level - 2.0 * std::max(0.0, level - 0.5) * 1.2, 0.0, 1.0) * (level > 0.02 ? 1.0 : 0.3));
}

// Works column by column: each takes an equal share of the frames for the level strip on top, and
// one transform around the middle of that share for the spectrogram below. A loopSeconds of 0
// draws no loop line. Returns false when the PNG cannot be written.
bool Picture(const std::string& path, const std::vector<float>& stereo, double loopSeconds)
{
    const size_t frames = stereo.size() / 2;
    const int width = 1400, envHeight = 90, specHeight = 360, height = envHeight + specHeight;
    std::vector<unsigned char> img(static_cast<size_t>(width * height * 3), 0);
    const size_t n = 4096;
    std::vector<double> window(n);
    // A Hann window fades both ends of the slice to zero, which keeps its cut edges from smearing
    // energy over the whole spectrum.
    for (size_t i = 0; i < n; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * static_cast<double>(i) / (n - 1));
    for (int x = 0; x < width; ++x) {
        // A column ends where the next begins, so no frame is lost or counted twice. With fewer
        // than 1400 frames some columns are empty, which the rms line below allows for.
        const size_t from = frames * static_cast<size_t>(x) / width, to = frames * static_cast<size_t>(x + 1) / width;
        double peak = 0, sum = 0;
        for (size_t i = from; i < to; ++i) {
            double m = 0.5 * (stereo[i * 2] + stereo[i * 2 + 1]);
            peak = std::max(peak, std::fabs(m));
            sum += m * m;
        }
        double rms = to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
        for (int y = 0; y < envHeight; ++y) {
            double v = 1.0 - static_cast<double>(y) / envHeight;
            unsigned char* p = &img[static_cast<size_t>((y * width + x) * 3)];
            // Bright green up to the RMS level, darker green from there to the peak. The grey
            // lines mark the base and half of full scale.
            if (v <= rms) {
                p[0] = 80;
                p[1] = 200;
                p[2] = 120;
            } else if (v <= peak) {
                p[0] = 40;
                p[1] = 90;
                p[2] = 60;
            }
            if (y == envHeight - 1 || std::fabs(v - 0.5) < 0.006) {
                p[0] = p[1] = p[2] = 70;
            }
        }
        std::vector<std::complex<double>> a(n);
        const size_t centre = (from + to) / 2;
        for (size_t i = 0; i < n; ++i) {
            // The slice is always 4096 frames, about 93 ms, however narrow the column is. The
            // index is signed because it goes negative near the start; frames outside the audio
            // count as silence.
            long k = static_cast<long>(centre) + static_cast<long>(i) - static_cast<long>(n / 2);
            double m = k >= 0 && static_cast<size_t>(k) < frames
                           ? 0.5 * (stereo[static_cast<size_t>(k) * 2] + stereo[static_cast<size_t>(k) * 2 + 1])
                           : 0;
            a[i] = m * window[i];
        }
        Fft(a);
        for (int y = 0; y < specHeight; ++y) {
            // 30 Hz at the bottom to 16 kHz at the top, logarithmic.
            double f = 30.0 * std::pow(16000.0 / 30.0, 1.0 - static_cast<double>(y) / specHeight);
            // Bins are about 10.8 Hz apart, so 1000 Hz falls in bin 92. At the low end several
            // pixel rows share one bin.
            size_t bin = std::min(n / 2 - 1, static_cast<size_t>(f * n / kRate));
            // A full-scale sine reaches about n / 4 in its bin, half of it lost to the window and
            // half to the mirrored negative frequency, so this puts it near 0 dB. The tiny addend
            // below keeps silence out of log10(0).
            double mag = std::abs(a[bin]) / (n / 4.0);
            double db = 20 * std::log10(mag + 1e-12);
            // Maps -100 dB to level 0 and -10 dB to level 1.
            Colour((db + 100) / 90.0, &img[static_cast<size_t>(((y + envHeight) * width + x) * 3)]);
        }
    }
    if (loopSeconds > 0) {
        // For a 60 s piece rendered to 64 s this is 60 / 64 of 1400, column 1312. Drawing every
        // second row leaves the picture visible through the line.
        int x = static_cast<int>(loopSeconds * kRate / frames * width);
        for (int y = 0; y < height && x < width; y += 2) {
            unsigned char* p = &img[static_cast<size_t>((y * width + x) * 3)];
            p[0] = 255;
            p[1] = 40;
            p[2] = 40;
        }
    }
    return stbi_write_png(path.c_str(), width, height, 3, img.data(), width * 3) != 0;
}

// Measures only the first frames frames, both channels together, so a module's figures leave out
// what was rendered past its loop point. The buffer must hold at least that many, and frames must
// not be 0, as it is a divisor.
void Stats(const char* name, const std::vector<float>& stereo, size_t frames, double duration, const char* extra)
{
    double sum = 0, peak = 0, dc = 0;
    for (size_t i = 0; i < frames * 2; ++i) {
        sum += stereo[i] * stereo[i];
        dc += stereo[i];
        peak = std::max(peak, static_cast<double>(std::fabs(stereo[i])));
    }
    double rms = std::sqrt(sum / (frames * 2.0));
    std::printf("%-14s %6.2f s  RMS %6.1f dBFS  peak %6.1f dBFS (%.3f)  DC %+.5f  %s\n", name, duration,
                20 * std::log10(rms + 1e-12), 20 * std::log10(peak + 1e-12), peak, dc / (frames * 2.0), extra);
}

// The level of each channel played alone, to balance the parts of a piece.
void ChannelLevels(const std::string& bytes, double duration)
{
    int error = 0;
    // Loads the module a second time, because muting single channels needs libopenmpt's extension
    // interface. When this fails the line of levels is simply left out.
    openmpt_module_ext* ext =
        openmpt_module_ext_create_from_memory(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                              openmpt_error_func_store, nullptr, &error, nullptr, nullptr);
    if (!ext)
        return;
    openmpt_module_ext_interface_interactive interactive;
    openmpt_module_ext_get_interface(ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE, &interactive, sizeof interactive);
    // This handle belongs to ext and goes with it, so only ext is destroyed at the end.
    openmpt_module* mod = openmpt_module_ext_get_module(ext);
    const int channels = openmpt_module_get_num_channels(mod);
    std::printf("    solo RMS dBFS:");
    for (int solo = 0; solo < channels; ++solo) {
        // Each pass starts again from the beginning with all channels but one muted, so the whole
        // piece is rendered once per channel.
        openmpt_module_set_position_seconds(mod, 0);
        for (int ch = 0; ch < channels; ++ch)
            interactive.set_channel_mute_status(ext, ch, ch != solo);
        std::vector<float> buffer(2048);
        double sum = 0;
        size_t count = 0;
        const size_t frames = static_cast<size_t>(duration * kRate);
        while (count < frames) {
            size_t n = openmpt_module_read_interleaved_float_stereo(mod, kRate, 1024, buffer.data());
            if (n == 0)
                break;
            for (size_t i = 0; i < n * 2; ++i)
                sum += buffer[i] * buffer[i];
            count += n;
        }
        // The sum is of squares, so 10 * log10 of the mean gives the RMS level without a square
        // root. The max avoids dividing by zero when nothing was rendered.
        std::printf(" %d:%.1f", solo, 10 * std::log10(sum / std::max<size_t>(1, count * 2) + 1e-12));
    }
    std::printf("\n");
    openmpt_module_ext_destroy(ext);
}

void Usage(std::FILE* out)
{
    std::fputs("usage: torvane-audio-preview OUTDIR FILE...\n"
               "       torvane-audio-preview --help | --version\n"
               "Renders each tracker module (.it, .xm) or reads each WAV, writes OUTDIR/NAME.wav\n"
               "and a picture OUTDIR/NAME.png, and prints duration, loudness, peak and DC offset.\n"
               "Exit status: 0 every file previewed, 1 a file could not be read or written,\n"
               "2 a usage mistake.\n",
               out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnsweredHelpOrVersion(argc, argv, "torvane-audio-preview", Usage))
        return 0;
    // Checks every argument before any work is done, so a mistyped option at the end leaves no
    // half-finished output. A file whose name starts with a dash has to be given as ./-name.
    for (int a = 1; a < argc; ++a) {
        if (argv[a][0] == '-') {
            std::fprintf(stderr, "torvane-audio-preview: unknown option %s\n", argv[a]);
            Usage(stderr);
            return 2;
        }
    }
    if (argc < 3) {
        Usage(stderr);
        return 2;
    }
    const std::string outDir = argv[1];
    // A file that fails sets this and the loop goes on, so one bad file does not keep the others
    // from being previewed.
    bool failed = false;
    for (int a = 2; a < argc; ++a) {
        const std::string path = argv[a];
        // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the
        // whole path. The extension stays in the name, so a.it and a.xm get separate outputs.
        std::string base = path.substr(path.find_last_of('/') + 1);
        std::vector<float> stereo;
        double loop = 0, duration = 0;
        std::string extra;
        if (base.size() > 4 && base.substr(base.size() - 4) == ".wav") {
            SF_INFO info;
            // libsndfile wants the format field to be zero when opening a file for reading.
            std::memset(&info, 0, sizeof info);
            SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
            if (!f) {
                std::fprintf(stderr, "%s: cannot read\n", path.c_str());
                failed = true;
                continue;
            }
            std::vector<float> data(static_cast<size_t>(info.frames * info.channels));
            sf_readf_float(f, data.data(), info.frames);
            sf_close(f);
            for (sf_count_t i = 0; i < info.frames; ++i) {
                // Everything later expects stereo pairs: mono is copied to both sides, and beyond
                // two channels only the first two are kept.
                stereo.push_back(data[static_cast<size_t>(i * info.channels)]);
                stereo.push_back(data[static_cast<size_t>(i * info.channels + (info.channels > 1 ? 1 : 0))]);
            }
            duration = static_cast<double>(info.frames) / info.samplerate;
            Stats(base.c_str(), stereo, stereo.size() / 2, duration, info.channels > 1 ? "stereo" : "mono");
        } else {
            std::ifstream in(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int error = 0;
            openmpt_module* mod =
                openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                   openmpt_error_func_store, nullptr, &error, nullptr, nullptr);
            if (!mod) {
                // The buffer iterators above do not touch the stream's state, so in is false here
                // only if the file could not be opened.
                std::fprintf(stderr, "%s: %s\n", path.c_str(), in ? "not a module that loads" : "cannot read");
                failed = true;
                continue;
            }
            duration = openmpt_module_get_duration_seconds(mod);
            const char* type = openmpt_module_get_metadata(mod, "type_long");
            const char* warnings = openmpt_module_get_metadata(mod, "warnings");
            // Copies both strings into extra before they are freed; libopenmpt hands them over to
            // the caller, who must release them with its own function.
            extra = std::string(type) + (warnings && *warnings ? std::string(" WARNINGS: ") + warnings : "");
            openmpt_free_string(type);
            openmpt_free_string(warnings);
            // Repeats without end, so that rendering continues through the loop point instead of
            // stopping there; the four extra seconds below show how the piece comes round.
            openmpt_module_set_repeat_count(mod, -1);
            loop = duration;
            stereo = RenderModule(mod, kRate, static_cast<size_t>((duration + 4.0) * kRate));
            openmpt_module_destroy(mod);
            Stats(base.c_str(), stereo, static_cast<size_t>(duration * kRate), duration, extra.c_str());
            ChannelLevels(bytes, duration);
            // Across the loop point: the level half a second either side, and the
            // widest step between samples there against the widest anywhere before.
            const size_t join = static_cast<size_t>(duration * kRate), half = kRate / 2;
            // Needs half a second of audio after the join, and before it half a second plus the
            // 2000 frames that count as the join's surroundings. Shorter pieces skip the check.
            if (join + half < stereo.size() / 2 && join > half + 2000) {
                double before = 0, after = 0;
                float widest = 0, atJoin = 0;
                for (size_t i = 0; i < half * 2; ++i) {
                    before += stereo[(join - half) * 2 + i] * stereo[(join - half) * 2 + i];
                    after += stereo[join * 2 + i] * stereo[join * 2 + i];
                }
                for (size_t i = 1; i < join + 2000; ++i) {
                    // Steps are taken on the left channel. Those within 2000 frames of the join,
                    // about 45 ms either side, go to atJoin and earlier ones to widest, so a click
                    // at the loop shows as atJoin well above widest.
                    float step = std::fabs(stereo[i * 2] - stereo[(i - 1) * 2]);
                    (i + 2000 < join ? widest : atJoin) = std::max(i + 2000 < join ? widest : atJoin, step);
                }
                std::printf("    loop join: level %.1f dB -> %.1f dB, largest step %.3f (elsewhere %.3f)\n",
                            10 * std::log10(before / (half * 2)), 10 * std::log10(after / (half * 2)), atJoin, widest);
            }
        }
        // Side by side: the file as the game hears it, and its picture.
        SF_INFO out;
        std::memset(&out, 0, sizeof out);
        out.samplerate = kRate;
        out.channels = 2;
        out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* w = sf_open((outDir + "/" + base + ".wav").c_str(), SFM_WRITE, &out);
        const sf_count_t frames = static_cast<sf_count_t>(stereo.size() / 2);
        // A short write counts as a failure too. The picture is still attempted afterwards, as it
        // needs only the samples in memory.
        if (!w || sf_writef_float(w, stereo.data(), frames) != frames) {
            std::fprintf(stderr, "%s/%s.wav: cannot be written\n", outDir.c_str(), base.c_str());
            failed = true;
        }
        if (w)
            sf_close(w);
        if (!Picture(outDir + "/" + base + ".png", stereo, loop)) {
            std::fprintf(stderr, "%s/%s.png: cannot be written\n", outDir.c_str(), base.c_str());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
