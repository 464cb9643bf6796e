// The solver on the hardest shipped level (the highest optimal count of all
// sets), and one frame of Slide: time to solve and states searched per second.

#include "play/Board.h"
#include "play/LevelText.h"
#include "play/Slide.h"
#include "play/Solver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The levels of a text file, or none when it cannot be read.
std::vector<cTextLevel> ReadTextLevels(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    cTextSet parsed;
    std::string error;
    if (!ParseLevelText(text.str(), parsed, error))
        return {};
    return parsed.levels;
}

// The level with the most moves among the shipped sources.
std::string HardestLevel(std::string& name)
{
    std::string best;
    int bestMoves = -1;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TORVANE_SOURCE_DIR) + "/data/levels")) {
        if (entry.path().extension() != ".txt")
            continue;
        const std::vector<cTextLevel> levels = ReadTextLevels(entry.path().string());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].moves > bestMoves) {
                bestMoves = levels[i].moves;
                best = levels[i].cells;
                name = entry.path().stem().string() + " " + std::to_string(i);
            }
        }
    }
    return best;
}

void Solve(benchmark::State& state, const std::string& level, const std::string& name)
{
    if (level.empty()) {
        state.SkipWithError("no level found");
        return;
    }
    std::uint64_t states = 0;
    std::size_t moves = 0;
    for (auto _ : state) {
        const cSolveResult result = SolveLevel(level);
        states += result.statesSeen;
        moves = result.moves.size();
        benchmark::DoNotOptimize(result.moves.data());
    }
    state.SetLabel(name + ", " + std::to_string(moves) + " moves");
    state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void BM_SolveHardestLevel(benchmark::State& state)
{
    std::string name;
    const std::string level = HardestLevel(name);
    Solve(state, level, name);
}
BENCHMARK(BM_SolveHardestLevel)->Unit(benchmark::kMillisecond);

// The shipped levels are searched in a few milliseconds; this kept level of 36
// moves makes the solver walk about 340,000 states.
void BM_SolveLongSearch(benchmark::State& state)
{
    const std::vector<cTextLevel> levels =
        ReadTextLevels(std::string(TORVANE_SOURCE_DIR) + "/bench/play/LongSearch.txt");
    Solve(state, levels.empty() ? std::string() : levels.front().cells, "long search");
}
BENCHMARK(BM_SolveLongSearch)->Unit(benchmark::kMillisecond);

// The same search as a thread's first: its key set starts small and grows, in
// memory not yet paged in (a worker's first question, a tool's first level).
void BM_SolveLongSearchOnAFreshThread(benchmark::State& state)
{
    const std::vector<cTextLevel> levels =
        ReadTextLevels(std::string(TORVANE_SOURCE_DIR) + "/bench/play/LongSearch.txt");
    if (levels.empty()) {
        state.SkipWithError("no level found");
        return;
    }
    std::uint64_t states = 0;
    for (auto _ : state) {
        std::thread search([&] { states += SolveLevel(levels.front().cells).statesSeen; });
        search.join();
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveLongSearchOnAFreshThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveWithTheCubeStill(benchmark::State& state)
{
    std::string name;
    const std::string level = HardestLevel(name);
    cSolveOptions options;
    options.cubeMayMove = false;
    std::uint64_t states = 0;
    for (auto _ : state) {
        const cSolveResult result = SolveLevel(level, options);
        states += result.statesSeen;
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveWithTheCubeStill)->Unit(benchmark::kMicrosecond);

// A whole move across the board in 16 ms frames, as the play screen drives it.
void BM_SlideAcrossTheBoard(benchmark::State& state)
{
    std::string record(kBoardCells, kCellEmpty);
    for (int c = 2; c < 14; c += 2)
        record[5 * kBoardColumns + c] = kCellFlame;
    record[5 * kBoardColumns] = kCellBall;
    record[0] = kCellCube;
    float matrix[16];
    for (auto _ : state) {
        cBoard board;
        cPiecePos ball, cube;
        board.LoadCells(record.data(), ball, cube);
        cMoveState move;
        SetIdentity(matrix);
        StartMove(board, move, 1, 0, ball, cube);
        while (move.moving)
            StepMove(board, move, ball, cube, 16, matrix);
        benchmark::DoNotOptimize(ball.x);
    }
}
BENCHMARK(BM_SlideAcrossTheBoard);

}  // namespace

BENCHMARK_MAIN();
