// The par of a shift, timed over 1,000 seeds at each level of late running: each shift's search on
// its own clock, the median and the worst beside their budgets (10 ms and 100 ms), and what the
// level makes of the mornings: the share with a par of 0, the median and the 95th percentile of
// the par, and how far the game's signalman (in thought) stays above it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "par/par.h"
#include "simulation/late_running.h"
#include "simulation/shift_seed.h"

namespace semator::bench {
namespace {

constexpr int kSeeds = 1000;
constexpr double kMedianBudgetMs = 10;
constexpr double kWorstBudgetMs = 100;

template <typename T>
T Percentile(std::vector<T> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

void BM_ParOfAShift(benchmark::State& state) {
    const auto level = static_cast<Byte>(state.range(0));
    std::vector<ShiftFacts> shifts;
    for (int n = 0; n < kSeeds; ++n) shifts.push_back(FactsOfTheSeed(SeedValueOf("PAR" + std::to_string(n)), level));
    std::vector<double> times;
    std::vector<long> pars, gaps;
    int belowSignalman = 0;
    for (auto _ : state) {
        times.clear();
        pars.clear();
        gaps.clear();
        belowSignalman = 0;
        for (const ShiftFacts& facts : shifts) {
            const auto start = std::chrono::steady_clock::now();
            const Par par = FindPar(facts);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            pars.push_back(par.minutes);
            gaps.push_back(par.signalmanMinutes - par.minutes);
            if (par.minutes < par.signalmanMinutes) ++belowSignalman;
            benchmark::DoNotOptimize(par.minutes);
        }
    }
    const double median = Percentile(times, 50);
    const double worst = Percentile(times, 100);
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["p99_ms"] = Percentile(times, 99);
    state.counters["par0_pct"] = 100.0 * static_cast<double>(std::count(pars.begin(), pars.end(), 0L)) / kSeeds;
    state.counters["par_median"] = static_cast<double>(Percentile(pars, 50));
    state.counters["par_p95"] = static_cast<double>(Percentile(pars, 95));
    state.counters["par_worst"] = static_cast<double>(Percentile(pars, 100));
    state.counters["signalman_gap_p95"] = static_cast<double>(Percentile(gaps, 95));
    state.counters["signalman_gap_worst"] = static_cast<double>(Percentile(gaps, 100));
    state.counters["below_signalman"] = belowSignalman;
    // Also on a line of its own: a missed budget hides the counters.
    std::fprintf(stderr,
                 "level %d: par 0 in %.1f %%, par median %ld, p95 %ld, worst %ld; signalman above par p95 %ld, worst "
                 "%ld; search median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                 level, state.counters["par0_pct"].value, Percentile(pars, 50), Percentile(pars, 95),
                 Percentile(pars, 100), Percentile(gaps, 95), Percentile(gaps, 100), median, Percentile(times, 99),
                 worst);
    if (median > kMedianBudgetMs || worst > kWorstBudgetMs) {
        state.SkipWithError("the par of a shift missed its budget: 10 ms median, 100 ms worst");
    }
}
BENCHMARK(BM_ParOfAShift)->DenseRange(1, kMostLateRunningLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace semator::bench
