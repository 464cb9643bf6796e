#pragma once
// Renders a tracker module with libopenmpt into interleaved stereo floats, as
// the game's mixer does; shared by the preview tool and the checks.

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// Up to frames frames from the module's current position; fewer when it ends.
inline std::vector<float> RenderModule(openmpt_module* module, int rate, std::size_t frames)
{
    std::vector<float> out(frames * 2, 0.0f);
    std::size_t got = 0;
    while (got < frames) {
        const std::size_t chunk = std::min<std::size_t>(1024, frames - got);
        const std::size_t n = openmpt_module_read_interleaved_float_stereo(module, rate, chunk, &out[got * 2]);
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got * 2);
    return out;
}
