// Recordings, timed on the scripted host: checking a whole recorded shift (what /VERIFY= does),
// the worst time per byte of any recording found (the fuzzer's among them) beside a whole
// shift's, and what recording adds to a tick in which the game only waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// A machine so fast that the game reads its clock a thousand times within a hundredth, and one
// that never sleeps: the densest recording a game can make, each of its runs as long as a run may
// be.
class FastMachine : public ScriptedHost {
public:
    std::uint32_t ReadClock() override {
        if (reading_ && ++reads_ % kReadsPerHundredth != 0) return *reading_;
        reading_ = ScriptedHost::ReadClock();
        return *reading_;
    }

private:
    static constexpr unsigned kReadsPerHundredth = 1000;
    std::optional<std::uint32_t> reading_;
    unsigned reads_ = 0;
};

std::vector<std::uint8_t> FastMachinesStart() {
    FastMachine host;
    host.timeLimit = 1500;
    return testing::RecordShift(host, "TATRY").recording;
}

struct Candidate {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The recordings found in the folders of $SEMATOR_RECORDINGS (separated by ':'), or else in the
// seed corpus and in what tools/fuzz left: its working corpus and its finds.
std::vector<Candidate> FoundRecordings() {
    std::vector<std::string> folders;
    if (const char* given = std::getenv("SEMATOR_RECORDINGS")) {
        std::string list = given;
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(':', at), list.size());
            if (end > at) folders.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    } else {
        const std::string source = SEMATOR_SOURCE_DIR;
        folders = {source + "/fuzz/recording_corpus", source + "/build-fuzz/corpus-recordings",
                   source + "/build-fuzz/finds"};
    }
    std::vector<Candidate> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || entry.file_size() > kLargestRecording) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found.push_back({entry.path().string(), std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                                                              std::istreambuf_iterator<char>())});
        }
    }
    return found;
}

// What /VERIFY= costs the file: opened, and replayed when it opens, in step or not. The least of
// three, in nanoseconds.
double VerifyNanoseconds(const std::vector<std::uint8_t>& bytes) {
    double least = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto opened = RecordingReader::Open(bytes);
        if (auto* reader = std::get_if<RecordingReader>(&opened))
            benchmark::DoNotOptimize(ReplayRecording(*reader, nullptr));
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        least = i == 0 ? ns : std::min(least, ns);
    }
    return least;
}

// The worst /VERIFY= time per byte of any recording found, and of the densest a game can make,
// beside that of whole shifts; the loop times the worst.
void BM_VerifyWorstPerByte(benchmark::State& state) {
    std::vector<Candidate> candidates = FoundRecordings();
    const std::size_t found = candidates.size();
    candidates.push_back({"the densest recording a game can make", FastMachinesStart()});
    double shiftNsPerByte = 0;
    for (int speed : {1, 5, 10}) {
        const std::vector<std::uint8_t> shift = RecordedShiftAt(speed);
        shiftNsPerByte = std::max(shiftNsPerByte, VerifyNanoseconds(shift) / static_cast<double>(shift.size()));
    }
    const Candidate* worst = nullptr;
    double worstNsPerByte = 0;
    double worstFoundNsPerByte = 0;
    for (const Candidate& c : candidates) {
        if (c.bytes.empty()) continue;
        const double perByte = VerifyNanoseconds(c.bytes) / static_cast<double>(c.bytes.size());
        if (&c - candidates.data() < static_cast<long>(found))
            worstFoundNsPerByte = std::max(worstFoundNsPerByte, perByte);
        if (worst == nullptr || perByte > worstNsPerByte) {
            worst = &c;
            worstNsPerByte = perByte;
        }
    }
    if (worst == nullptr) {
        state.SkipWithError("no recording to time");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(VerifyNanoseconds(worst->bytes));
    std::size_t events = 0;
    auto opened = RecordingReader::Open(worst->bytes);
    if (auto* reader = std::get_if<RecordingReader>(&opened)) events = reader->EventCount();
    state.SetLabel(worst->name);
    state.counters["files"] = static_cast<double>(candidates.size());
    state.counters["worst_ns_per_byte"] = worstNsPerByte;
    state.counters["worst_found_ns_per_byte"] = worstFoundNsPerByte;
    state.counters["worst_bytes"] = static_cast<double>(worst->bytes.size());
    state.counters["worst_events"] = static_cast<double>(events);
    state.counters["shift_ns_per_byte"] = shiftNsPerByte;
    // The bound: a file gives a replay at most kLongestRun events per byte; past it no file opens.
    state.counters["most_events_per_byte"] = static_cast<double>(kLongestRun);
    // A byte of any file may cost a replay some times what a byte of a shift does, not more.
    constexpr double kTimesAShift = 20;
    state.counters["budget_times_a_shift"] = kTimesAShift;
    if (worstNsPerByte > kTimesAShift * shiftNsPerByte)
        state.SkipWithError("a recording costs its replay more per byte than the budget: 20 times a shift's");
}
BENCHMARK(BM_VerifyWorstPerByte)->Unit(benchmark::kMillisecond)->Iterations(3);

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
