// Recordings, timed on the scripted host: checking a whole recorded shift (what /VERIFY= does),
// and what recording adds to a tick in which the game only waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include "app/replays.h"
#include "console/video.h"
#include "recording/paced_viewer.h"
#include "recording/recording_host.h"
#include "shell/main_loop.h"
#include "shell/reset.h"
#include "shell/start_up.h"
#include "support/play.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::bench {
namespace {

constexpr Tick kMidShift = 1000;

// A whole shift of the signalman at the speed, recorded on a host that sleeps through idle waits
// as the terminal host does.
std::vector<std::uint8_t> RecordedShiftAt(int speed) {
    ScriptedHost host;
    host.sleepsWhenIdle = true;
    host.timeLimit = 300000;
    testing::Signalman signalman;
    signalman.WorkOn(host);
    host.Type(std::string(static_cast<std::size_t>(speed < 5 ? 5 - speed : speed - 5), speed < 5 ? '+' : '-'));
    return testing::RecordShift(host, "TATRY").recording;
}

// /VERIFY= of a whole shift: the file checked and opened, the shift replayed on virtual time.
void BM_VerifyShift(benchmark::State& state) {
    const std::vector<std::uint8_t> recording = RecordedShiftAt(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto opened = RecordingReader::Open(recording);
        if (!std::holds_alternative<RecordingReader>(opened)) {
            state.SkipWithError("the recording does not open");
            break;
        }
        if (ReplayRecording(std::get<RecordingReader>(opened), nullptr).outOfStep) {
            state.SkipWithError("the replay went out of step");
            break;
        }
    }
    state.counters["recording_bytes"] = static_cast<double>(recording.size());
    state.counters["budget_ms"] = 20;
}
BENCHMARK(BM_VerifyShift)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// /REPLAY= with /FROM=11:00: the recording opened and replayed, as it would be in a terminal with
// a viewer that takes the take-over key, up to the first screen of 11:00, where it stops for a key.
// The whole replay goes through the take-over host and is recorded for the shift that may follow.
void BM_ReplayFrom1100(benchmark::State& state) {
    const std::vector<std::uint8_t> recording = RecordedShiftAt(static_cast<int>(state.range(0)));
    constexpr Tick kFrom = 1320;
    bool reached = false;
    double slowestMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto opened = RecordingReader::Open(recording);
        ScriptedHost screen;
        screen.sleepsWhenIdle = true;
        // The key that answers the stop: Q leaves there.
        screen.Type("q");
        reached = false;
        const TakeOverOutcome outcome = ReplayOrTakeOver(
            std::get<RecordingReader>(opened),
            [&](const std::function<int(Host&)>& program) { return program(screen); },
            [&](Host& live, TakeOverRequest& request) {
                return std::make_unique<PacedViewer>(live, &request, [&reached] {
                    reached = reached || game.clock >= kFrom;
                    return reached;
                });
            });
        if (!outcome.left) state.SkipWithError("the replay did not stop for its key");
        benchmark::DoNotOptimize(outcome.exitCode);
        slowestMs = std::max(
            slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!reached) state.SkipWithError("the replay did not reach 11:00");
    if (slowestMs > 100) state.SkipWithError("/FROM=11:00 missed its budget: 100 ms");
    state.counters["slowest_ms"] = slowestMs;
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_ReplayFrom1100)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// One pass of the main loop in the middle of a shift, in which the game only waits out its tick
// (the host sleeps through the wait), without and with the recording host in between. The
// difference is what recording costs a waiting game per tick.
void BM_WaitingTick(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    ScriptedHost host;
    host.sleepsWhenIdle = true;
    std::optional<RecordingHost> recorder;
    if (recorded) recorder.emplace(host, RecordingHeader{});
    Host& used = recorded ? static_cast<Host&>(*recorder) : host;
    ResetEverything(used);
    testing::Signalman signalman;
    signalman.WorkOn(host);
    auto act = host.whenIdle;
    host.whenIdle = [act](ScriptedHost& h) {
        if (game.clock >= kMidShift && h.KeysLeft() == 0 && !console.screenCopy) throw testing::StopGame{};
        act(h);
    };
    testing::Play();
    host.whenIdle = nullptr;
    const GameState snapshot = game;
    for (auto _ : state) {
        game = snapshot;
        MainLoopPass();
    }
    state.SetLabel(recorded ? "recorded" : "not recorded");
    if (recorder)
        state.counters["events_per_tick"] =
            static_cast<double>(recorder->Events()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WaitingTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace semator::bench
