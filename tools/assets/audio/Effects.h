#pragma once
// The game's sound effects, synthesised: each starts and ends at silence and
// peaks below full scale.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

constexpr int kEffectRate = 44100;

struct cEffect {
    std::string fileName;  // e.g. "pop.wav"
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when stereo

    double Seconds() const { return samples.size() / static_cast<double>(channels) / kEffectRate; }
};

std::vector<std::string> EffectNames();
cEffect MakeEffect(const std::string& fileName);

} // namespace audio
