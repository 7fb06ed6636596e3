// The peak resident memory of a whole shift with its par, at every level of late running: a shift
// of the signalman recorded on the scripted host, then verified by the real program (which replays
// the whole game and then searches its par), its peak read from the kernel. Budget: 8 MiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "simulation/late_running.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::bench {
namespace {

constexpr long kBudgetKib = 8 * 1024;

// The peak resident memory of `semator /VERIFY=file` in KiB, or -1 when it did not end with 0.
long PeakOfVerifying(const std::string& file) {
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 1);
        const std::string argument = "/VERIFY=" + file;
        execl(SEMATOR_PROGRAM, SEMATOR_PROGRAM, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_PeakMemoryOfAShiftWithItsPar(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    char folder[] = "/tmp/semator-memory-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    long worst = 0;
    for (auto _ : state) {
        for (int n = 0; n < 5; ++n) {
            ScriptedHost host;
            host.timeLimit = 300000;
            host.arguments = {"/LEVEL=" + std::to_string(level)};
            testing::Signalman signalman;
            signalman.WorkOn(host);
            host.Type("++++");
            const testing::RecordedShift shift = testing::RecordShift(host, "MEM" + std::to_string(n));
            const std::string file = std::string(folder) + "/shift" + std::to_string(n) + ".rec";
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(shift.recording.data()),
                       static_cast<std::streamsize>(shift.recording.size()));
            const long peak = PeakOfVerifying(file);
            std::remove(file.c_str());
            if (peak < 0) {
                state.SkipWithError("the recording did not verify");
                break;
            }
            worst = std::max(worst, peak);
        }
    }
    rmdir(folder);
    state.counters["peak_MiB"] = static_cast<double>(worst) / 1024;
    std::fprintf(stderr, "level %d: peak resident memory of a whole shift with its par %.2f MiB\n", level,
                 static_cast<double>(worst) / 1024);
    if (worst > kBudgetKib) state.SkipWithError("a whole shift with its par took more than 8 MiB");
}
BENCHMARK(BM_PeakMemoryOfAShiftWithItsPar)->DenseRange(1, kMostLateRunningLevel)->Iterations(1);

}  // namespace
}  // namespace semator::bench
