// The par of a shift, timed over 1,000 seeds: each shift's search on its own clock, the median
// and the worst beside their budgets (10 ms and 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "par/par.h"
#include "simulation/shift_seed.h"

namespace semator::bench {
namespace {

constexpr int kSeeds = 1000;
constexpr double kMedianBudgetMs = 10;
constexpr double kWorstBudgetMs = 100;

void BM_ParOfAShift(benchmark::State& state) {
    std::vector<ShiftFacts> shifts;
    for (int n = 0; n < kSeeds; ++n) shifts.push_back(FactsOfTheSeed(SeedValueOf("PAR" + std::to_string(n))));
    std::vector<double> times;
    int above = 0, belowSignalman = 0;
    for (auto _ : state) {
        times.clear();
        above = belowSignalman = 0;
        for (const ShiftFacts& facts : shifts) {
            const auto start = std::chrono::steady_clock::now();
            const Par par = FindPar(facts);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (par.minutes > 0) ++above;
            if (par.minutes < par.signalmanMinutes) ++belowSignalman;
            benchmark::DoNotOptimize(par.minutes);
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["par_above_0"] = above;
    state.counters["below_signalman"] = belowSignalman;
    if (median > kMedianBudgetMs || worst > kWorstBudgetMs) {
        state.SkipWithError("the par of a shift missed its budget: 10 ms median, 100 ms worst");
    }
}
BENCHMARK(BM_ParOfAShift)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace semator::bench
