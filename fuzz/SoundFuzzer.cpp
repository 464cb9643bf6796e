// Sound effects and music: any bytes as a sound file, opened as music on an
// offline device and mixed for a moment. Promises checked:
//  - only a RIFF or RF64 WAVE file becomes an effect, and an effect lasts at
//    most kMaxEffectSeconds at the device's rate;
//  - anything else opens as a module or not at all;
//  - whatever opened mixes, and a sound that was released is gone from the mix.

#include "services/Audio.h"
#include "fuzz/FuzzSupport.h"
#include "services/Mixer.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

bool IsWav(const uint8_t* data, size_t size)
{
    return size >= 12 && (std::memcmp(data, "RIFF", 4) == 0 || std::memcmp(data, "RF64", 4) == 0) &&
           std::memcmp(data + 8, "WAVE", 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    static cAudioDevice device = cAudioDevice::CreateOffline(kRate);
    WriteInput("F/W/Fuzz.wav", data, size);
    cSound sound;
    OpenMusic(device, "./F/W/Fuzz.wav", sound, 1.0f);
    if (sound.IsEmpty())
        return 0;
    if (sound.stream->IsModule()) {
        FUZZ_CHECK(!IsWav(data, size));
    } else {
        FUZZ_CHECK(IsWav(data, size));
        FUZZ_CHECK(sound.stream->EffectFrames() > 0);
        FUZZ_CHECK(sound.stream->EffectFrames() <= static_cast<size_t>(kMaxEffectSeconds) * kRate);
    }
    FUZZ_CHECK(sound.IsPlaying());
    std::vector<short> out(kBlock * 2);
    for (int i = 0; i < 4; ++i)
        device.MixOffline(out.data(), kBlock);
    sound.Release();
    device.MixOffline(out.data(), kBlock);
    for (short s : out)
        FUZZ_CHECK(s == 0);
    return 0;
}
