// The game's own work, timed on the scripted host: a whole shift, one station refresh and one
// train progress in the middle of a shift.
#include <benchmark/benchmark.h>

#include "interlocking/station_refresh.h"
#include "mid_shift.h"
#include "shell/command_keys.h"
#include "simulation/train_progress.h"

namespace semator::bench {
namespace {

// A busy moment: several trains in and around the station.
constexpr Tick kMidShift = 1000;

// A whole shift with the signalman at the given speed level, from start-up to the summary.
void BM_ScriptedShift(benchmark::State& state) {
    const auto speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScriptedHost host;
        testing::Signalman signalman;
        // Faster with "+", slower with "-", from the starting level.
        host.Type(std::string(static_cast<std::size_t>(speed < 5 ? 5 - speed : speed - 5), speed < 5 ? '+' : '-'));
        if (PlayWholeShift(host, signalman) != 0) {
            state.SkipWithError("the shift did not end with the summary");
            break;
        }
        benchmark::DoNotOptimize(game.trains);
    }
}
BENCHMARK(BM_ScriptedShift)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_RefreshStation(benchmark::State& state) {
    ScriptedHost host;
    testing::Signalman signalman;
    if (!PlayUntil(host, signalman, kMidShift)) {
        state.SkipWithError("the shift ended early");
        return;
    }
    for (auto _ : state) {
        RefreshStation();
        benchmark::DoNotOptimize(game.movementReady);
    }
}
BENCHMARK(BM_RefreshStation);

// Every pass starts from the same state, so each one does the work of the same tick; the copy
// back of the game state is timed with it (a few hundred bytes).
void BM_ProgressTrains(benchmark::State& state) {
    ScriptedHost host;
    testing::Signalman signalman;
    if (!PlayUntil(host, signalman, kMidShift)) {
        state.SkipWithError("the shift ended early");
        return;
    }
    const GameState snapshot = game;
    for (auto _ : state) {
        game = snapshot;
        ProgressTrains(ServeKey);
        benchmark::DoNotOptimize(game.trains);
    }
    state.counters["state_bytes"] = static_cast<double>(sizeof(GameState));
}
BENCHMARK(BM_ProgressTrains);

}  // namespace
}  // namespace semator::bench

BENCHMARK_MAIN();
