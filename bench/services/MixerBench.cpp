// The mixer mixing 16 playing effects and one module, 1024 frames at a time.

#include "services/Audio.h"
#include "tests/services/Fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void MixSixteenEffectsAndMusic(benchmark::State& state)
{
    auto folder = std::filesystem::temp_directory_path() / "torvane-bench-mixer";
    std::filesystem::create_directories(folder);
    const std::string wav = (folder / "effect.wav").string();
    const std::string mod = (folder / "music.mod").string();
    WriteWav(wav, 44100, 2, 2.0, 0.05, 330);
    std::ofstream(mod, std::ios::binary) << MakeModule(64);

    cAudioDevice device = cAudioDevice::CreateOffline(44100);
    std::vector<cSound> effects(16);
    for (cSound& effect : effects) {
        OpenSound(device, wav.c_str(), 0.5f, effect);
        effect.SetRepeat(true);
        Replay(effect, false);
    }
    cSound music;
    OpenMusic(device, mod.c_str(), music, 0.7f);
    if (effects[0].IsEmpty() || music.IsEmpty()) {
        state.SkipWithError("fixtures did not open");
        return;
    }
    std::vector<short> out(1024 * 2);
    for (auto _ : state) {
        device.MixOffline(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    // 1024 frames last 23.2 ms of real time at 44100 Hz: the share of the audio
    // thread's time the mix takes is the time per iteration over 23.2 ms.
}

}  // namespace

BENCHMARK(MixSixteenEffectsAndMusic)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
