// The board's verifier in process: a whole shift of the day submitted, verified by replaying it
// with the game's own code under the cap (the file checked, the shift replayed, the par of the
// day's seed found once and kept), as each verifier does for each submission.
#include <benchmark/benchmark.h>

#include "board/daily_shifts.h"
#include "board/verdict.h"

namespace semator::bench {
namespace {

void BM_VerifyWholeShiftOfTheDay(benchmark::State& state) {
    const testing::DailyShift shift = testing::PlayedShiftOf("20260307", static_cast<unsigned>(state.range(0)));
    board::Submission submission{shift.recording, *board::ParseInstant("2026-03-07T12:00:00Z"), shift.totalDelay};
    for (auto _ : state) {
        const board::Verdict verdict = board::Verify(submission, board::WorkCap{});
        if (verdict.refusal) {
            state.SkipWithError(verdict.why.c_str());
            break;
        }
        benchmark::DoNotOptimize(verdict.total);
    }
    state.counters["shifts_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["budget_per_second"] = 200;
    state.counters["recording_bytes"] = static_cast<double>(shift.recording.size());
}
BENCHMARK(BM_VerifyWholeShiftOfTheDay)->Arg(1)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace semator::bench

BENCHMARK_MAIN();
