// Hostile data files: tiny files whose headers declare huge pictures or long
// sounds. Each must be refused, and refused before the decoder allocates what the
// header asks for: this program counts every byte asked of the heap while a file
// is opened, so a refusal that first allocated the declared size shows here.

#include "services/Audio.h"
#include "tests/services/Fixtures.h"
#include "services/Mixer.h"
#include "platform/Profile.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>

namespace {
std::atomic<bool> counting{false};
std::atomic<size_t> requested{0};

void Count(size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        requested.fetch_add(size, std::memory_order_relaxed);
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator is the sanitizer's: it reports every
// allocation, the libraries' included, to this hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void CountHook(const volatile void*, size_t size)
{
    Count(size);
}
void IgnoreFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountHook, IgnoreFree);
}  // namespace
#else
// Every allocation of the process goes through these, the libraries' included;
// they forward to the C library's own allocator and add up what was asked.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

extern "C" void* malloc(size_t size)
{
    Count(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    Count(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    Count(size);
    return __libc_realloc(block, size);
}
#endif

namespace {

// Bytes asked of the heap (never given back in the sum) while action runs.
size_t BytesAllocatedBy(const std::function<void()>& action)
{
    requested = 0;
    counting = true;
    action();
    counting = false;
    return requested;
}

constexpr size_t kMegabyte = 1 << 20;

// What refusing a file may cost: reading it, twice over, and a few megabytes for
// the decoders' own state (trying a file as a module costs up to 2 MB). Far below
// what any of these headers declares: 42 MB and more.
size_t RefusalBudget(const std::string& contents)
{
    return 2 * contents.size() + 4 * kMegabyte;
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir.Enter(); }
    cTempDir dir;
};

struct PictureCase {
    const char* what;
    std::string contents;
    bool loads;
};

std::string Rows(size_t bytes)
{
    return std::string(bytes, '\x40');
}

TEST_F(HostileFilesTest, BitmapsMustHoldThePixelRowsTheirHeadersDeclare)
{
    const PictureCase cases[] = {
        {"34 bytes declaring 16256 x 8960", BmpHeaders(16256, 8960, 24, true) + Rows(8), false},
        {"34 bytes declaring 4096 x 4096", BmpHeaders(4096, 4096, 24, true) + Rows(8), false},
        {"older headers, 4 x 2 with all its rows", BmpHeaders(4, 2, 24, true) + Rows(24), true},
        {"the first 34 bytes of headers declaring 16256 x 8960", BmpHeaders(16256, 8960, 24).substr(0, 34), false},
        {"headers declaring 4096 x 4096, no rows", BmpHeaders(4096, 4096, 24), false},
        {"headers declaring 4096 x 4096 top-down, no rows", BmpHeaders(4096, -4096, 24), false},
        {"headers declaring 4096 x 4096 at 1 bit, no rows", BmpHeaders(4096, 4096, 1), false},
        {"4 x 3 with one byte of its rows missing", BmpHeaders(4, 3, 24) + Rows(12 * 3 - 1), false},
        {"4 x 3 with all its rows", BmpHeaders(4, 3, 24) + Rows(12 * 3), true},
        {"5 x 2 with rows padded to 16 bytes, one missing", BmpHeaders(5, 2, 24) + Rows(16 + 15), false},
        {"5 x 2 with rows padded to 16 bytes", BmpHeaders(5, 2, 24) + Rows(16 * 2), true},
        {"4097 x 1, a side too long", BmpHeaders(4097, 1, 24) + Rows(12292), false},
        {"4096 x 1, the longest side", BmpHeaders(4096, 1, 24) + Rows(12288), true},
    };
    for (const PictureCase& c : cases) {
        dir.Write("picture.bmp", c.contents);
        cPicture picture;
        bool loaded = false;
        const size_t bytes = BytesAllocatedBy([&] { loaded = LoadBitmapPicture("picture.bmp", picture); });
        EXPECT_EQ(loaded, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(picture.pixels, nullptr) << c.what;
            EXPECT_LE(bytes, RefusalBudget(c.contents)) << c.what;
        } else {
            EXPECT_NE(picture.pixels, nullptr) << c.what;
        }
    }
}

// A real 64 x 64 colour picture, as the game's pictures are written.
std::string RealJpeg(const cTempDir& dir)
{
    FixtureRows rows(64, std::vector<FixturePixel>(64));
    for (size_t y = 0; y < 64; ++y)
        for (size_t x = 0; x < 64; ++x)
            rows[y][x] = {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4),
                          static_cast<unsigned char>((x * y) & 0xFF)};
    WriteJpeg(dir / "real.jpg", rows);
    return dir.Read("real.jpg");
}

TEST_F(HostileFilesTest, JpegsWhoseDataEndsBeforeTheirRowsAreRefused)
{
    const std::string real = RealJpeg(dir);
    const PictureCase cases[] = {
        {"about 100 bytes declaring 11015 x 16384", ForgedJpeg(11015, 16384), false},
        {"about 100 bytes declaring 4000 x 4000", ForgedJpeg(4000, 4000), false},
        {"about 100 bytes declaring 256 x 256", ForgedJpeg(256, 256), false},
        {"a real picture cut in its coded data", real.substr(0, real.size() * 2 / 3), false},
        {"a real picture with a byte of its coded data changed into a marker",
         real.substr(0, real.size() / 2) + "\xFF\xD0" + real.substr(real.size() / 2 + 2), false},
        {"the real picture", real, true},
    };
    for (const PictureCase& c : cases) {
        dir.Write("picture.jpg", c.contents);
        cPicture picture;
        bool loaded = false;
        ::testing::internal::CaptureStderr();
        const size_t bytes = BytesAllocatedBy([&] { loaded = LoadJpegPicture("picture.jpg", picture); });
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(picture.pixels, nullptr) << c.what;
            EXPECT_NE(message, "") << c.what;
            EXPECT_LE(bytes, RefusalBudget(c.contents)) << c.what;
        } else {
            EXPECT_EQ(picture.width, 64u);
            EXPECT_EQ(message, "") << c.what;
        }
    }
}

constexpr int kDeviceRate = 44100;

struct SoundCase {
    const char* what;
    int format;
    int sampleRate;
    long frames;
};

// Sounds that are no WAV files never reach the effect decoder, however they are
// named: the FLAC of two minutes at 1000 Hz would fill 42 MB once resampled.
TEST_F(HostileFilesTest, OnlyWavFilesAreDecodedAsEffects)
{
    const SoundCase cases[] = {
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1000, 120000},
        {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1000, 120000},
        {"Sun audio", SF_FORMAT_AU | SF_FORMAT_PCM_S8, 1000, 120000},
    };
    cAudioDevice device = cAudioDevice::CreateOffline(kDeviceRate);
    for (const SoundCase& c : cases) {
        WriteSilence(dir / "effect.wav", c.format, c.sampleRate, c.frames);
        const std::string contents = dir.Read("effect.wav");
        ASSERT_GT(contents.size(), 100u) << c.what;
        cSound sound;
        const size_t bytes = BytesAllocatedBy([&] { OpenSound(device, "effect.wav", 1.0f, sound); });
        EXPECT_TRUE(sound.IsEmpty()) << c.what;
        EXPECT_LE(bytes, RefusalBudget(contents)) << c.what;
    }
}

// A minute at the device's rate is the longest effect: counted after
// resampling, and checked from the header before anything is decoded.
TEST_F(HostileFilesTest, EffectsLongerThanAMinuteAtTheDeviceRateAreRefused)
{
    cAudioDevice device = cAudioDevice::CreateOffline(kDeviceRate);
    const long minuteAt1000 = 60 * 1000;
    const SoundCase cases[] = {
        {"a minute at 1000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1000, minuteAt1000},
        {"a minute and a frame at 1000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1000, minuteAt1000 + 1},
        {"a minute and a frame at 8000 Hz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 8 * minuteAt1000 + 1},
        {"a second in the 64-bit form", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 22050, 22050},
    };
    for (const SoundCase& c : cases) {
        WriteSilence(dir / "effect.wav", c.format, c.sampleRate, c.frames);
        const std::string contents = dir.Read("effect.wav");
        cSound sound;
        const size_t bytes = BytesAllocatedBy([&] { OpenSound(device, "effect.wav", 1.0f, sound); });
        const double seconds = static_cast<double>(c.frames) / c.sampleRate;
        if (seconds > 60) {
            EXPECT_TRUE(sound.IsEmpty()) << c.what;
            EXPECT_LE(bytes, RefusalBudget(contents)) << c.what;
        } else {
            ASSERT_FALSE(sound.IsEmpty()) << c.what;
            EXPECT_FALSE(sound.stream->IsModule()) << c.what;
            EXPECT_LE(sound.stream->EffectFrames(), static_cast<size_t>(60 * kDeviceRate)) << c.what;
            EXPECT_GE(sound.stream->EffectFrames(), static_cast<size_t>(seconds * kDeviceRate) - 50) << c.what;
        }
    }
}

// Effects are gathered at their own rate before they are resampled: the frames
// of the file are capped too (60 seconds at 48 kHz), or a 384 kHz effect of a
// minute would gather 23 million frames, 180 MB, before its cut.
TEST_F(HostileFilesTest, EffectsAreCappedInTheFramesOfTheFileToo)
{
    cAudioDevice device = cAudioDevice::CreateOffline(kDeviceRate);
    const SoundCase cases[] = {
        {"the cap at 384 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 384000, kMaxEffectSourceFrames},
        {"a frame more at 384 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 384000, kMaxEffectSourceFrames + 1},
        {"ten seconds at 384 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 384000, 3840000},
    };
    for (const SoundCase& c : cases) {
        WriteSilence(dir / "effect.wav", c.format, c.sampleRate, c.frames);
        const std::string contents = dir.Read("effect.wav");
        cSound sound;
        const size_t bytes = BytesAllocatedBy([&] { OpenSound(device, "effect.wav", 1.0f, sound); });
        if (c.frames > kMaxEffectSourceFrames) {
            EXPECT_TRUE(sound.IsEmpty()) << c.what;
            EXPECT_LE(bytes, RefusalBudget(contents)) << c.what;
        } else {
            ASSERT_FALSE(sound.IsEmpty()) << c.what;
            // The file, its frames once in stereo floats, the resampled effect.
            const size_t played = sound.stream->EffectFrames();
            EXPECT_LE(bytes, 2 * contents.size() + size_t(c.frames) * 8 + played * 8 + 4 * kMegabyte) << c.what;
        }
    }
}

// Pictures larger than any the game could use are not even opened: a sparse
// file of 65 MB costs nothing to refuse.
TEST_F(HostileFilesTest, PicturesBeyondTheirCapAreRefusedUnread)
{
    for (const char* name : {"huge.jpg", "huge.bmp"}) {
        dir.Write(name, "");
        ASSERT_EQ(truncate((dir / name).c_str(), 65LL << 20), 0);
        cPicture picture;
        const size_t bytes = BytesAllocatedBy([&] {
            EXPECT_FALSE(name[5] == 'j' ? LoadJpegPicture(name, picture) : LoadBitmapPicture(name, picture)) << name;
        });
        EXPECT_LE(bytes, kMegabyte) << name;
    }
}

// A profile file is read in time and memory that follow its size: a megabyte of
// blank lines costs about a megabyte, not a line record for each of them.
TEST_F(HostileFilesTest, ProfileFilesCostWhatTheyWeigh)
{
    const std::string text = std::string((1 << 20) - 64, '\n') + "[Jeu]\nMax=3\n";
    dir.Write("Niveaux.ini", text);
    int max = 0;
    size_t bytes = BytesAllocatedBy([&] { max = ProfileGetInt("Jeu", "Max", 0, "./Niveaux.ini"); });
    EXPECT_EQ(max, 3);
    EXPECT_LE(bytes, 2 * text.size() + 65536);
    bytes = BytesAllocatedBy([&] { ProfileWriteEntries({{"Jeu", "Nb", "2"}, {"Jeu", "Max", "4"}}, "./Niveaux.ini"); });
    EXPECT_EQ(ProfileGetInt("Jeu", "Max", 0, "./Niveaux.ini"), 4);
    EXPECT_EQ(ProfileGetInt("Jeu", "Nb", 0, "./Niveaux.ini"), 2);
    EXPECT_LE(bytes, 4 * text.size() + 65536);
    char names[64];
    bytes = BytesAllocatedBy([&] { ProfileGetSectionNames(names, sizeof names, "./Niveaux.ini"); });
    EXPECT_STREQ(names, "Jeu");
    EXPECT_LE(bytes, 2 * text.size() + 65536);
}

}  // namespace
