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

class cRandom;

// One line of the table of sounds.
struct cEffectSpec {
    const char* fileName;  // in F/W
    int channels;
    double minSeconds, maxSeconds;
    std::vector<int16_t> (*make)(cRandom& random);
};

const std::vector<cEffectSpec>& AllEffects();
cEffect MakeEffect(const cEffectSpec& spec);

}  // namespace audio
