#pragma once
// What the screen tests share: a copy of the game folder as the working folder,
// the game's frame set-up, the manual clock, and an offline audio device whose
// sounds can be watched (nothing mixes them, so a sound that was started stays
// "playing" until the test stops it); and the small helpers around them.

#include "tests/support/StageHarness.h"

#include "services/Audio.h"
#include "platform/Clock.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <filesystem>
#include <string>

namespace screentest {

// An offline output: sounds open and "play" until stopped, nothing is heard.
inline cAudioDevice OfflineDevice()
{
    return cAudioDevice::CreateOffline(22050);
}

// True when the sound was started since it was last stopped.
inline bool Sounded(const cSound& sound)
{
    return sound.IsPlaying();
}

// Stops a sound so that the next check sees only what follows.
inline void Hush(const cSound& sound)
{
    sound.Stop();
}

// Forgets earlier GL errors (the frame set-up's multisample hint is unknown to
// some drivers), so that a later glGetError speaks of the screen alone.
inline void ClearGlErrors()
{
    while (glGetError() != GL_NO_ERROR) {}
}

// Writes a review picture of the last frame when TORVANE_REVIEW_DIR is set.
inline void Review(const std::string& name)
{
    const std::string dir = stagetest::ReviewDir();
    if (!dir.empty())
        stagetest::WritePng(stagetest::ReadFrame(), dir + "/" + name + ".png");
}

}  // namespace screentest

// The fixture of the intro, menu and help tests.
class ScreenTest : public GlTest {
protected:
    static constexpr int kStart = 100000;  // the clock when a screen is built

    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(320, 240);
        stagetest::SetTime(kStart);
        device = screentest::OfflineDevice();
    }

    void TearDown() override { UseRealClock(); }

    // Removes a data file from the copy (a particle file, a picture).
    void Remove(const std::string& name) { std::filesystem::remove(game / name); }

    // The clock at kStart + ms.
    static void At(int ms) { stagetest::SetTime(kStart + ms); }

    stagetest::cGameCopy game;
    cAudioDevice device;
};

// True when frames a and b hold the same pixels.
inline bool SameFrame(const stagetest::cFrame& a, const stagetest::cFrame& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (size_t k = 0; k < a.pixels.size(); ++k)
        if (a.pixels[k].r != b.pixels[k].r || a.pixels[k].g != b.pixels[k].g || a.pixels[k].b != b.pixels[k].b)
            return false;
    return true;
}
