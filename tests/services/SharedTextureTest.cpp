// The store of pictures every screen shares: one upload while the file stays
// the same, a new one when it changes or its texture is gone, nothing for a
// file that is not there.

#include "tests/services/Fixtures.h"
#include "tests/support/GlContext.h"
#include "services/SharedTexture.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

FixtureRows Plain(unsigned char red)
{
    return FixtureRows(8, std::vector<FixturePixel>(8, FixturePixel{red, 10, 20}));
}

// The red of the texture's first pixel, as uploaded.
int FirstRed(unsigned int texture)
{
    unsigned char pixels[8 * 8 * 3] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return pixels[0];
}

class SharedTextureTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir.Enter();
        dir.Write("F/T/keep", "");
        WriteBmp("F/T/Shared.bmp", Plain(200));
    }
    cTempDir dir;
};

TEST_F(SharedTextureTest, OneUploadWhileTheFileStaysTheSame)
{
    const unsigned int first = SharedTexture("F/T/Shared.bmp", false, false);
    ASSERT_NE(first, kNoTexture);
    EXPECT_TRUE(IsSharedTexture(first));
    EXPECT_EQ(SharedTexture("F/T/Shared.bmp", false, false), first);
    EXPECT_EQ(SharedTexture("f/t/shared.BMP", false, false), SharedTexture("f/t/shared.BMP", false, false))
        << "another spelling of the name is kept too";
    const unsigned int mipmapped = SharedTexture("F/T/Shared.bmp", true, false);
    EXPECT_NE(mipmapped, first) << "other settings, another texture";
    EXPECT_EQ(SharedTexture("F/T/Shared.bmp", true, false), mipmapped);
    EXPECT_FALSE(IsSharedTexture(kNoTexture));
}

TEST_F(SharedTextureTest, AChangedRemovedOrDeletedPictureIsLoadedAgain)
{
    const unsigned int first = SharedTexture("F/T/Shared.bmp", false, false);
    ASSERT_NE(first, kNoTexture);
    EXPECT_EQ(FirstRed(first), 200);

    // Another picture in the same place, with another modification time.
    WriteBmp("F/T/Shared.bmp", Plain(90));
    struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimes("F/T/Shared.bmp", times), 0);
    const unsigned int changed = SharedTexture("F/T/Shared.bmp", false, false);
    ASSERT_NE(changed, kNoTexture);
    EXPECT_EQ(FirstRed(changed), 90);
    EXPECT_FALSE(IsSharedTexture(first)) << "the old texture is its screens' to delete";

    // A texture deleted behind the store's back (a context that went away).
    glDeleteTextures(1, &changed);
    const unsigned int again = SharedTexture("F/T/Shared.bmp", false, false);
    ASSERT_NE(again, kNoTexture);
    EXPECT_TRUE(glIsTexture(again));
    EXPECT_EQ(FirstRed(again), 90);

    ASSERT_EQ(std::remove("F/T/Shared.bmp"), 0);
    EXPECT_EQ(SharedTexture("F/T/Shared.bmp", false, false), kNoTexture);
    EXPECT_EQ(SharedTexture("", false, false), kNoTexture);
    EXPECT_EQ(SharedTexture(nullptr, false, false), kNoTexture);
}

}  // namespace
