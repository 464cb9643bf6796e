// The generated sounds and music, as the build put them into the game folder:
// every module loads cleanly, lasts long enough, plays at a healthy level without
// clipping or offset, and loops without a jump; every sound effect is 16-bit
// 44.1 kHz, short, below full scale and silent at its ends; the game's own
// loader plays them; and the generator gives the same bytes on every run.

#include "services/Audio.h"
#include "tools/assets/audio/Effects.h"
#include "tests/tools/assets/audio/LoadedModule.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const std::string kGame = TORVANE_GAME_DIR;
constexpr int kRate = 44100;

// Root mean square over both channels, on a scale where full level is 1.0. The range is in frames
// of two samples and excludes to, which is cut to the end of the data; an empty range gives 0. A
// sine of amplitude 0.5 gives about 0.354.
double Rms(const std::vector<float>& stereo, size_t from, size_t to)
{
    to = std::min(to, stereo.size() / 2);
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from * 2; i < to * 2; ++i)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return std::sqrt(sum / static_cast<double>((to - from) * 2));
}

// --- Music ---------------------------------------------------------------------

struct cMusicCase {
    const char* name;
    const char* type;      // libopenmpt's short format name
    const char* typeLong;  // what its long name starts with
    // Also sets the upper limit, which is 60 seconds more: 90 accepts 90 to 150 seconds.
    double minSeconds;
};

const cMusicCase kMusic[] = {
    {"intro.it", "it", "Impulse Tracker", 60},   {"menu.xm", "xm", "FastTracker 2", 60},
    {"0.it", "it", "Impulse Tracker", 90},       {"1.it", "it", "Impulse Tracker", 90},
    {"2.it", "it", "Impulse Tracker", 90},       {"3.it", "it", "Impulse Tracker", 90},
    {"victoire0.xm", "xm", "FastTracker 2", 30}, {"victoire1.xm", "xm", "FastTracker 2", 30},
};

// Each TEST_P on this fixture runs once for each entry of kMusic, so a new row in the table is
// covered by all of them.
class Music : public ::testing::TestWithParam<cMusicCase> {};

TEST_P(Music, LoadsCleanlyAndLastsLongEnough)
{
    const cMusicCase c = GetParam();
    const std::string bytes = ReadFile(kGame + "/F/M/" + c.name);
    ASSERT_FALSE(bytes.empty()) << c.name << " is missing from the game folder";
    cLoadedModule m(bytes);
    // The checks after this one pass the module to libopenmpt, so a failed load has to end the
    // test here.
    ASSERT_NE(m.module, nullptr);
    EXPECT_EQ(m.Metadata("type"), c.type);
    // rfind from position 0 can match only at the start, so more text may follow the format's
    // name.
    EXPECT_EQ(m.Metadata("type_long").rfind(c.typeLong, 0), 0u) << m.Metadata("type_long");
    EXPECT_EQ(m.Metadata("warnings"), "");
    for (const std::string& message : m.messages)
        ADD_FAILURE() << "loader said: " << message;
    const double seconds = openmpt_module_get_duration_seconds(m.module);
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.minSeconds + 60);
    EXPECT_GE(openmpt_module_get_num_instruments(m.module), 5);
}

TEST_P(Music, PlaysAtAHealthyLevelWithoutClippingOrOffset)
{
    const cMusicCase c = GetParam();
    cLoadedModule m(ReadFile(kGame + "/F/M/" + c.name));
    ASSERT_NE(m.module, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(m.module);
    std::vector<float> out = m.Render(kRate, seconds);
    const size_t frames = out.size() / 2;
    // The render may end up to 0.1 s, or 4410 frames, before the reported duration.
    ASSERT_GE(frames, static_cast<size_t>((seconds - 0.1) * kRate));

    float peak = 0;
    double dc[2] = {0, 0};
    for (size_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            peak = std::max(peak, std::fabs(out[i * 2 + ch]));
            // The offset is summed for each channel separately, so a positive one on the left
            // cannot cancel a negative one on the right.
            dc[ch] += out[i * 2 + ch];
        }
    }
    const double rms = Rms(out, 0, frames);
    // The limits 0.05 and 0.3 are about -26 and -10.5 dBFS, and the peak limit 0.95 is about -0.4
    // dBFS.
    EXPECT_GT(rms, 0.05) << "whole piece, RMS " << 20 * std::log10(rms) << " dBFS";
    EXPECT_LT(rms, 0.3);
    EXPECT_LT(peak, 0.95f) << "peak " << 20 * std::log10(peak) << " dBFS";
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT(std::fabs(dc[ch] / frames), 0.005) << "channel " << ch;

    // No dropout anywhere: every second of the piece carries sound.
    for (size_t s = 0; s + kRate <= frames; s += kRate)
        EXPECT_GT(Rms(out, s, s + kRate), 0.01) << "second " << s / kRate;
}

TEST_P(Music, LoopsBackToItsStartWithoutAJump)
{
    const cMusicCase c = GetParam();
    cLoadedModule m(ReadFile(kGame + "/F/M/" + c.name));
    ASSERT_NE(m.module, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(m.module);
    // A repeat count of -1 loops without end. It must be set before rendering, since by default
    // the module plays once and the two extra seconds would be missing.
    openmpt_module_set_repeat_count(m.module, -1);
    std::vector<float> out = m.Render(kRate, seconds + 2.0);
    const size_t frames = out.size() / 2;
    ASSERT_GE(frames, static_cast<size_t>((seconds + 1.9) * kRate)) << "playback stopped at the loop";
    // It plays on from the first order.
    EXPECT_EQ(openmpt_module_get_current_order(m.module), 0);

    // The frame where the second pass begins: a 100-second piece joins at frame 4410000. The
    // levels compared below cover half a second, 22050 frames, on each side.
    const size_t join = static_cast<size_t>(seconds * kRate);
    // The level does not leap or fall away across the join.
    const double before = Rms(out, join - kRate / 2, join), after = Rms(out, join, join + kRate / 2);
    EXPECT_GT(after, 0.01);
    EXPECT_GT(before, 0.01);
    // Dividing the larger level by the smaller catches a leap and a drop alike: 0.05 then 0.2
    // gives 4 and fails, and so does 0.2 then 0.05.
    EXPECT_LT(std::max(before, after) / std::min(before, after), 3.0) << before << " then " << after;
    // No click: the largest step between samples at the join is no larger than
    // the largest one in the music before it.
    float widest = 0, atJoin = 0;
    // The steps are measured on the left channel. This search stops 2000 frames, about 45 ms,
    // before the join, so a click there cannot raise the limit it is judged by.
    for (size_t i = 1; i < join - 2000; ++i)
        widest = std::max(widest, std::fabs(out[i * 2] - out[(i - 1) * 2]));
    // The window spans 2000 frames on both sides, so the join need not fall exactly on the
    // computed frame.
    for (size_t i = join - 2000; i < join + 2000; ++i)
        atJoin = std::max(atJoin, std::fabs(out[i * 2] - out[(i - 1) * 2]));
    EXPECT_LE(atJoin, widest);
}

TEST_P(Music, GamesLoaderPlaysIt)
{
    const cMusicCase c = GetParam();
    // The offline device lets the test pull the mix into its own buffer and measure what the
    // game's loading and mixing code produces.
    cAudioDevice device = cAudioDevice::CreateOffline(kRate);
    cSound music;
    OpenMusic(device, (kGame + "/F/M/" + c.name).c_str(), music, 1.0f);
    ASSERT_FALSE(music.IsEmpty());
    EXPECT_TRUE(music.IsPlaying());
    // Four seconds of stereo are 352800 samples, while MixOffline is given the length in frames,
    // 176400.
    std::vector<short> out(static_cast<size_t>(kRate) * 2 * 4);
    device.MixOffline(out.data(), kRate * 4);
    double sum = 0;
    int top = 0;
    for (short s : out) {
        sum += static_cast<double>(s) * s;
        // Widening to int lets -32768 count as 32768, so the limit below catches clipping in both
        // directions.
        top = std::max(top, std::abs(static_cast<int>(s)));
    }
    // Dividing by 32768 brings 16-bit samples to the scale of the float renders; the limit 0.02 is
    // about -34 dBFS.
    const double rms = std::sqrt(sum / static_cast<double>(out.size())) / 32768.0;
    EXPECT_GT(rms, 0.02) << "four seconds from the start";
    EXPECT_LT(top, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Files, Music, ::testing::ValuesIn(kMusic),
                         [](const ::testing::TestParamInfo<cMusicCase>& param) {
                             std::string n = param.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so menu.xm becomes menu_xm.
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

// --- Sounds --------------------------------------------------------------------

// The sounds are the generator's own table (file, channels, length span): every
// file the table names must be in the game folder and keep its span.
class Sound : public ::testing::TestWithParam<audio::cEffectSpec> {};

TEST_P(Sound, IsShortCleanAndBelowFullScale)
{
    const audio::cEffectSpec c = GetParam();
    const std::string path = kGame + "/F/W/" + c.fileName;
    SF_INFO info;
    // libsndfile expects the format field to be zero when a file is opened for reading.
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, c.channels);
    // Samples are interleaved, so the buffer needs frames times channels, while sf_readf_short
    // below counts in frames.
    std::vector<short> s(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_short(file, s.data(), info.frames), info.frames);
    sf_close(file);
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    int peak = 0;
    for (short v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Against a full scale of 32768, 32000 is about -0.2 dBFS and 8000 about -12 dBFS, so the
    // loudest sample must lie between them.
    EXPECT_LT(peak, 32000) << "at full scale";
    EXPECT_GT(peak, 8000) << "too quiet to hear";

    // Silence at both ends: the first and last millisecond are near zero.
    const size_t edge = static_cast<size_t>(44 * info.channels);
    // Keeps the indexing below in bounds and the two end windows apart: a stereo file has 88
    // samples in an edge and needs more than 352.
    ASSERT_GT(s.size(), edge * 4);
    // The first and last frame hold one sample for each channel, so a stereo file has two samples
    // checked at each end.
    for (size_t i = 0; i < static_cast<size_t>(info.channels); ++i) {
        EXPECT_LE(std::abs(s[i]), 16) << "first sample";
        EXPECT_LE(std::abs(s[s.size() - 1 - i]), 16) << "last sample";
    }
    int head = 0, tail = 0;
    for (size_t i = 0; i < edge; ++i) {
        head = std::max(head, std::abs(static_cast<int>(s[i])));
        tail = std::max(tail, std::abs(static_cast<int>(s[s.size() - 1 - i])));
    }
    EXPECT_LT(tail, 330) << "last millisecond";  // -40 dBFS
    EXPECT_LT(head, peak) << "first millisecond already at the peak: a click";
}

TEST_P(Sound, GamesLoaderPlaysIt)
{
    const audio::cEffectSpec c = GetParam();
    cAudioDevice device = cAudioDevice::CreateOffline(48000);  // converted to the device's rate
    cSound sound;
    OpenSound(device, (kGame + "/F/W/" + c.fileName).c_str(), 1.0f, sound);
    ASSERT_FALSE(sound.IsEmpty());
    // The sound is started explicitly, whereas the music test expects OpenMusic to leave its piece
    // already playing.
    Replay(sound, false);
    // Half a second of stereo at 48000 Hz is 48000 samples, or the 24000 frames asked of
    // MixOffline.
    std::vector<short> out(48000 * 2 / 2);
    device.MixOffline(out.data(), 48000 / 2);
    int top = 0;
    for (short s : out)
        top = std::max(top, std::abs(static_cast<int>(s)));
    EXPECT_GT(top, 2000);
}

INSTANTIATE_TEST_SUITE_P(Files, Sound, ::testing::ValuesIn(audio::AllEffects()),
                         [](const ::testing::TestParamInfo<audio::cEffectSpec>& param) {
                             std::string n = param.param.fileName;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

// --- The generator -------------------------------------------------------------

// Runs the generator into dir; returns what it printed, or "" when it failed.
std::string Generate(const std::string& dir)
{
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-assets audio " + dir;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string output;
    char buffer[512];
    // Reading until the end of the output lets the generator finish writing before pclose waits
    // for its exit status.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // A non-zero exit discards the output, so callers need only test for an empty string; a run
    // that prints nothing also counts as failed.
    return pclose(pipe) == 0 ? output : "";
}

TEST(Generator, GivesTheSameBytesOnEveryRunAndShowsItsProgress)
{
    cTempDir first, second;
    const std::string printed = Generate(first.Path());
    ASSERT_FALSE(printed.empty()) << "the generator failed";
    ASSERT_FALSE(Generate(second.Path()).empty());
    // The list joins the effects table and kMusic, so its size is also the total the generator
    // must report at the end.
    std::vector<std::string> files;
    for (const audio::cEffectSpec& c : audio::AllEffects())
        files.push_back(std::string("F/W/") + c.fileName);
    for (const cMusicCase& c : kMusic)
        files.push_back(std::string("F/M/") + c.name);
    for (const std::string& f : files) {
        const std::string a = ReadFile(first / f);
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == ReadFile(second / f)) << f << " differs between two runs";
        // Comparing with the game folder as well shows that the files built earlier match what the
        // generator writes now.
        EXPECT_TRUE(a == ReadFile(kGame + "/" + f)) << f << " differs from the game folder's";
        // One progress line per file.
        EXPECT_NE(printed.find(f), std::string::npos) << f << " not reported";
    }
    // With 8 music files and, for example, 20 effects, the output must contain [28/28].
    const std::string last = "[" + std::to_string(files.size()) + "/" + std::to_string(files.size()) + "]";
    EXPECT_NE(printed.find(last), std::string::npos) << printed;
}

TEST(Generator, RefusesAMissingOutputFolderArgument)
{
    // The error text is discarded because this run is expected to fail; the exit status alone is
    // checked.
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-assets audio 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
