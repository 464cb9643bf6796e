// Decoding and uploading a 512 x 512 JPEG, with and without mipmaps.

#include "bench/support/BenchWindow.h"
#include "tests/services/Fixtures.h"
#include "services/Texture.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// A picture with detail everywhere, as the game's are.
const char* MakePicture()
{
    static std::string path;
    // The path is static, so the picture is written once per program; later calls get the same
    // pointer, which stays valid because the string is never changed again.
    if (!path.empty())
        return path.c_str();
    auto folder = std::filesystem::temp_directory_path() / "torvane-bench";
    std::filesystem::create_directories(folder);
    // Moves the whole process into the folder, so the bare name returned below resolves there.
    std::filesystem::current_path(folder);
    FixtureRows rows(512, std::vector<FixturePixel>(512));
    // The two waves stay between 28 and 228 (128 plus or minus 100), so their casts to a byte
    // cannot wrap.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            rows[y][x] = {static_cast<unsigned char>(128 + 100 * std::sin(x * 0.05 + y * 0.013)),
                          static_cast<unsigned char>((x ^ y) & 255),
                          static_cast<unsigned char>(128 + 100 * std::cos(y * 0.07))};
    WriteJpeg("bench.jpg", rows);
    path = "bench.jpg";
    return path.c_str();
}

void DecodeOnly(benchmark::State& state)
{
    // Called for its effects: "./bench.jpg" below needs both the file and the changed working
    // folder.
    MakePicture();
    for (auto _ : state) {
        cPicture picture;
        benchmark::DoNotOptimize(LoadJpegPicture("./bench.jpg", picture));
    }
}

void LoadTextureBench(benchmark::State& state)
{
    if (!EnsureBenchWindow()) {
        state.SkipWithError("no display");
        return;
    }
    const char* name = MakePicture();
    const bool mipmaps = state.range(0) != 0;
    for (auto _ : state) {
        unsigned int texture = LoadTexture(name, mipmaps, false);
        // Waits until GL has carried out the upload, so that its cost falls inside the iteration.
        glFinish();
        glDeleteTextures(1, &texture);
    }
}

}  // namespace

BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTextureBench)->Arg(0)->Arg(1)->ArgName("mipmaps")->Unit(benchmark::kMillisecond);
