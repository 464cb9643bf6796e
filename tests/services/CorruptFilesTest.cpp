// Damaged data files: seeded mutations of valid pictures, sounds and modules
// (flipped bits, cut files, overwritten header fields) must each give either a
// clean result or the documented failure, never a crash or a hang.

#include "services/Audio.h"
#include "tests/services/Fixtures.h"
#include "tests/support/GlContext.h"
#include "platform/Random.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One damaged copy of data, chosen by the generator's next draws.
std::string Damage(const std::string& data)
{
    std::string out = data;
    // The draws come in a fixed order after SeedRandom, so a seed names one exact damage. Adding
    // or moving a draw changes what every seed produces.
    const int kind = NextRandom() % 4;
    // Always below the size, so it is a valid place to cut or insert; the 1 avoids a division by
    // zero on empty data.
    const size_t at = static_cast<size_t>(NextRandom()) * 7919u % (out.size() ? out.size() : 1);
    switch (kind) {
    case 0:  // flip a few bits
        // The limit is drawn anew at each turn, so these draws belong to the sequence too. It lies
        // between 1 and 8: at least one bit is flipped and at most eight, and two flips may meet
        // on the same bit and cancel out.
        for (int i = 0; i < 1 + NextRandom() % 8; ++i) {
            size_t k = static_cast<size_t>(NextRandom()) * 104729u % out.size();
            out[k] = static_cast<char>(out[k] ^ (1 << (NextRandom() % 8)));
        }
        break;
    case 1:  // cut the file short
        // At least one byte is lost, and at 0 the file becomes empty.
        out.resize(at);
        break;
    case 2:  // a header field overwritten with an extreme value
        // Up to four bytes starting within the first 64, each drawn separately as 0xFF or 0x00;
        // the minimum stops at the end of shorter data.
        for (size_t k = at % 64; k < std::min(out.size(), at % 64 + 4); ++k)
            out[k] = static_cast<char>(NextRandom() % 2 ? 0xFF : 0x00);
        break;
    default:  // bytes inserted
        out.insert(at, std::string(static_cast<size_t>(1 + NextRandom() % 16), static_cast<char>(NextRandom())));
        break;
    }
    return out;
}

// Red grows with x and green with y in steps of 16, so the pixel at x 3, y 2 is (48, 32, 128). Up
// to 16 pixels a side the values stay within a byte (15 * 16 = 240).
FixtureRows Gradient(int width, int height)
{
    FixtureRows rows(static_cast<size_t>(height), std::vector<FixturePixel>(static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = {static_cast<unsigned char>(x * 16),
                                                                    static_cast<unsigned char>(y * 16), 128};
    return rows;
}

class CorruptPicturesTest : public GlTest {
protected:
    cTempDir dir;
};

TEST_F(CorruptPicturesTest, DamagedPicturesLoadOrGiveNoTexture)
{
    dir.Enter();
    WriteJpeg("good.jpg", Gradient(16, 16));
    WriteBmp("good.bmp", Gradient(12, 8));
    const std::string sources[] = {ReadFile("good.jpg"), ReadFile("good.bmp")};
    const char* names[] = {"damaged.jpg", "damaged.bmp"};
    int loaded = 0, refused = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // Seeded once for both pictures: the second one's damage depends on the draws made for the
        // first, so a failing seed has to be replayed in the same order.
        SeedRandom(seed);
        for (int k = 0; k < 2; ++k) {
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before it is loaded.
            std::ofstream(names[k], std::ios::binary) << Damage(sources[k]);
            const int before = gltest::LiveTextureCount();
            unsigned int texture = LoadTexture(names[k], seed % 2 == 0, false);
            if (texture == kNoTexture) {
                ++refused;
                // A refused picture must not leave behind a texture created before the failure was
                // found.
                ASSERT_EQ(gltest::LiveTextureCount(), before) << names[k] << " seed " << seed;
            } else {
                ++loaded;
                ASSERT_TRUE(glIsTexture(texture)) << names[k] << " seed " << seed;
                // Deleted at once, so that 300 loads do not pile up textures.
                glDeleteTextures(1, &texture);
            }
        }
    }
    // Both outcomes occur, so both paths were exercised.
    EXPECT_GT(loaded, 20);
    EXPECT_GT(refused, 20);
}

TEST_F(CorruptPicturesTest, PicturesDeclaringMoreThanTheyHoldGiveNoTexture)
{
    dir.Enter();
    // 16256 x 8960 pixels of 3 bytes declare about 437 MB, while the file holds 34 bytes.
    dir.Write("F/T/Huge.bmp", BmpHeaders(16256, 8960, 24, true) + std::string(8, '\0'));
    dir.Write("F/T/Huge.jpg", ForgedJpeg(11015, 16384));
    // A modest size this time: only the missing picture data can make it fail.
    dir.Write("F/T/Short.jpg", ForgedJpeg(256, 256));
    const int before = gltest::LiveTextureCount();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTexture("F/T/Huge.bmp", false, false), kNoTexture);
    EXPECT_EQ(LoadTexture("F/T/Huge.jpg", true, false), kNoTexture);
    EXPECT_EQ(LoadTexture("F/T/Short.jpg", false, true), kNoTexture);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gltest::LiveTextureCount(), before);
}

TEST(CorruptSoundsTest, DamagedSoundsAndModulesOpenOrStayEmpty)
{
    cTempDir dir;
    dir.Enter();
    WriteWav("good.wav", 22050, 2, 0.05, 0.5, 300);
    const std::string sources[] = {ReadFile("good.wav"), MakeModule(8)};
    cAudioDevice device = cAudioDevice::CreateOffline(44100);
    std::vector<short> out(512 * 2);
    int opened = 0, refused = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SeedRandom(seed);
        for (const std::string& source : sources) {
            // The name has no extension, so the kind of file can be told only from its damaged
            // content.
            std::ofstream("damaged", std::ios::binary) << Damage(source);
            cSound sound;
            OpenMusic(device, "./damaged", sound, 1.0f);
            if (sound.IsEmpty()) {
                ++refused;
            } else {
                // Whatever was decoded plays and mixes without trouble.
                ++opened;
                ASSERT_TRUE(sound.IsPlaying()) << "seed " << seed;
                device.MixOffline(out.data(), 512);
                device.MixOffline(out.data(), 512);
            }
            // Opening into the same handle also releases the music while it is playing, and Replay
            // must cope with whichever result comes back.
            OpenSound(device, "./damaged", 1.0f, sound);
            Replay(sound, true);
            device.MixOffline(out.data(), 512);
        }
    }
    // Guards the test itself: damage that was always refused, or never, would leave one branch
    // untried.
    EXPECT_GT(opened, 20);
    EXPECT_GT(refused, 20);
}

}  // namespace
