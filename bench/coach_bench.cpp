// The coach's hint, timed over 1,000 moments of 1,000 seeds, each a shift played carelessly up to
// a moment picked at random: the search from there and the hint's words, the 99th percentile
// beside its budget (10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "coach/hint.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"
#include "support/careless_play.h"

namespace semator::bench {
namespace {

constexpr int kMoments = 1000;
constexpr double kP99BudgetMs = 10;

void BM_HintAtAMoment(benchmark::State& state) {
    std::vector<double> times;
    long above = 0;
    for (auto _ : state) {
        times.clear();
        above = 0;
        for (int n = 0; n < kMoments; ++n) {
            const std::uint64_t seed = SeedValueOf("COACH" + std::to_string(n));
            const ShiftFacts facts = FactsOfTheSeed(seed);
            const auto tick = static_cast<Tick>(kShiftStart + 1 + (n * 7919) % (kShiftEnd - kShiftStart));
            testing::PlayCarelesslyInThought(facts, static_cast<unsigned>(n), tick);
            randomState.shiftSeed = seed;
            const auto start = std::chrono::steady_clock::now();
            const Hint hint = BestHint();
            const String text = HintText(hint);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (hint.leastMinutes > 0) ++above;
            benchmark::DoNotOptimize(text.size());
        }
    }
    std::sort(times.begin(), times.end());
    const double p99 = times[times.size() * 99 / 100];
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = times.back();
    state.counters["least_above_0"] = static_cast<double>(above);
    if (p99 > kP99BudgetMs) state.SkipWithError("the coach's hint missed its budget: 10 ms at the 99th percentile");
}
BENCHMARK(BM_HintAtAMoment)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace semator::bench
