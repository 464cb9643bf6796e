#pragma once
// Small helpers shared by the tests of the level-set choice, the options and the
// congratulations screens.

#include "Audio.h"
#include "StageHarness.h"

#include <GL/gl.h>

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
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Writes a review picture of the last frame when TORVANE_REVIEW_DIR is set.
inline void Review(const std::string& name)
{
    const std::string dir = stagetest::ReviewDir();
    if (!dir.empty())
        stagetest::WritePng(stagetest::ReadFrame(), dir + "/" + name + ".png");
}

} // namespace screentest
