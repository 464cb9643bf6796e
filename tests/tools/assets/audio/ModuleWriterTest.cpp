// The module writers, checked on tiny modules: a note plays at its pitch in both
// formats, and a released note dies away with its envelope.

#include "tools/assets/audio/Module.h"
#include "tests/tools/assets/audio/LoadedModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace audio;

namespace {

// One instrument: a looped sine of 100 whole cycles in 44100 frames, tuned so
// that note 60 plays 261.63 Hz.
cModule SineModule(int note, int releaseRow)
{
    cInstrument ins;
    ins.name = "sine";
    const int length = 44100;
    for (int i = 0; i < length; ++i)
        ins.pcm.push_back(static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * 100.0 * i / length))));
    // The loop spans the whole sample, which holds complete cycles, so the wave runs on from its
    // last frame to its first without a step.
    ins.loop = true;
    ins.loopEnd = length;
    // One cycle is 441 frames, so note 60 needs about 115377 frames per second: 115377 / 441 =
    // 261.63 Hz.
    ins.c5Speed = 44100 * 261.6255653 / 100.0;
    // Points are pairs of tick and level. Point 1 holds the level at 64 until the release, then it
    // falls to 0 over 38 ticks; at tempo 125 a tick is 20 ms, so that takes 0.76 s.
    ins.envelope = {{0, 64}, {2, 64}, {40, 0}};
    ins.sustainPoint = 1;
    ins.fadeout = 1024;

    cModule m;
    m.name = "probe";
    m.channels = 2;
    m.tempo = 125;
    m.channelPan = {32, 32};
    m.instruments = {ins};
    cPattern p;
    // The cells run row by row with two channels each, so row r of the first channel is at index r
    // * 2.
    p.cells.resize(64 * 2);
    p.cells[0].note = note;
    p.cells[0].instrument = 1;
    p.cells[0].volume = 64;
    p.cells[static_cast<size_t>(releaseRow * 2)].note = kNoteOff;
    m.patterns = {p};
    m.orders = {0};
    return m;
}

// Frequency from rising zero crossings of the left channel.
double Pitch(const std::vector<float>& stereo, int rate)
{
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < stereo.size() / 2; ++i) {
        if (stereo[(i - 1) * 2] < 0 && stereo[i * 2] >= 0) {
            if (first < 0)
                first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++count;
        }
    }
    // The cycles number one less than the crossings: 441 crossings spread over 48000 frames at
    // 48000 Hz give 440 Hz. Fewer than two crossings give 0.
    return count > 1 ? (count - 1) * static_cast<double>(rate) / (last - first) : 0;
}

double Rms(const std::vector<float>& stereo, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from * 2; i < to * 2 && i < stereo.size(); ++i)
        sum += stereo[i] * stereo[i];
    // Divides by the length asked for, at least 1, so an empty range gives 0 and a render that
    // ends early lowers the result.
    return std::sqrt(sum / std::max<size_t>(1, (to - from) * 2));
}

struct cPitchCase {
    int note;
    double hertz;
};

class ModuleWriterPitch : public ::testing::TestWithParam<cPitchCase> {};

TEST_P(ModuleWriterPitch, NotePlaysAtItsPitchInBothFormats)
{
    const cPitchCase c = GetParam();
    for (bool xm : {false, true}) {
        // Row 63 starts at 7.56 s, so the release lies far beyond the one second rendered.
        cModule m = SineModule(c.note, 63);
        cLoadedModule loaded(xm ? WriteXm(m) : WriteIt(m));
        ASSERT_NE(loaded.module, nullptr) << (xm ? "xm" : "it");
        EXPECT_EQ(loaded.Metadata("type"), xm ? "xm" : "it");
        EXPECT_TRUE(loaded.Metadata("warnings").empty()) << loaded.Metadata("warnings");
        std::vector<float> out = loaded.Render(48000, 1.0);
        // Within 5 cents (the .xm finetune steps allow 3).
        EXPECT_NEAR(Pitch(out, 48000), c.hertz, c.hertz * 0.003) << (xm ? "xm" : "it") << " note " << c.note;
        // Leaves out the first 0.1 s, so the level is that of the held note.
        EXPECT_GT(Rms(out, 4800, 48000), 0.05) << (xm ? "xm" : "it");
    }
}

// An octave is 12 notes and doubles the pitch: 84 is two octaves above 60, 4 * 261.63 = 1046.5 Hz,
// and 45 is two below 69, 440 / 4 = 110 Hz.
INSTANTIATE_TEST_SUITE_P(Notes, ModuleWriterPitch,
                         ::testing::Values(cPitchCase{60, 261.63}, cPitchCase{69, 440.0}, cPitchCase{45, 110.0},
                                           cPitchCase{84, 1046.5}),
                         [](const ::testing::TestParamInfo<cPitchCase>& param) {
                             return "note_" + std::to_string(param.param.note);
                         });

TEST(ModuleWriter, ReleasedNoteFadesOutWithItsEnvelope)
{
    for (bool xm : {false, true}) {
        cModule m = SineModule(60, 8);  // released after 8 rows = 0.96 s
        cLoadedModule loaded(xm ? WriteXm(m) : WriteIt(m));
        ASSERT_NE(loaded.module, nullptr);
        std::vector<float> out = loaded.Render(48000, 3.0);
        // Frames 24000 to 43000 are 0.5 to 0.9 s, before the release at 0.96 s.
        EXPECT_GT(Rms(out, 24000, 43000), 0.05) << (xm ? "xm" : "it") << ": held note sounds";
        // The envelope reaches zero at about 0.96 + 0.76 = 1.72 s, and this range starts at 2 s.
        EXPECT_LT(Rms(out, 96000, 144000), 0.001) << (xm ? "xm" : "it") << ": released note has died away";
    }
}

TEST(ModuleWriter, SameModuleGivesSameBytes)
{
    cModule m = SineModule(60, 8);
    // Both calls get the same unchanged module, so a difference could come only from the writer
    // itself.
    EXPECT_EQ(WriteIt(m), WriteIt(m));
    EXPECT_EQ(WriteXm(m), WriteXm(m));
}

}  // namespace
