/*
 * Turns a submitted recording into a verdict. Verify makes the cheap checks first (size, format,
 * day, window, number of events), then replays the game on a CappedReplayHost, and last compares
 * the outcome with the end of the shift and the claimed total. The first check that fails ends it
 * through Refused, which keeps what was learnt until then. The par comes from a cache shared by
 * the calls in the process, which has no lock and relies on Verify running one at a time.
 */
#include "board/verdict.h"

#include <ctime>
#include <map>
#include <utility>
#include <variant>

#include "app/replays.h"
#include "app/shift_words.h"
#include "par/par.h"
#include "recording/replay_host.h"
#include "simulation/shift_seed.h"

namespace semator::board {

namespace {

// These words are stored in the database, so changing one leaves older rows with a word
// RefusalOfWord no longer knows.
constexpr std::pair<Refusal, std::string_view> kWords[] = {
    {Refusal::kDamaged, "damaged"},       {Refusal::kOtherVersion, "other-version"},
    {Refusal::kOutOfStep, "out-of-step"}, {Refusal::kNotTheDaysSeed, "not-the-days-seed"},
    {Refusal::kUnfinished, "unfinished"}, {Refusal::kOverTheCap, "over-the-cap"},
    {Refusal::kTooLarge, "too-large"},    {Refusal::kOutsideWindow, "outside-the-window"},
    {Refusal::kNameHeld, "name-held"},    {Refusal::kTotalDiffers, "total-differs"},
};

// Thrown from inside the game's calls to the host, which unwinds the replay from wherever it is;
// Verify catches it.
struct OverTheCap {
    std::string what;
};

// Counts the thread's own CPU time, so waiting on a busy machine does not use up the cap. 1 s and
// 250,000,000 ns give 1250.
std::uint64_t CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec) / 1'000'000;
}

// A replay host that stops the replay once it has taken more work than the cap allows: every
// call the game makes counts, and every few thousand the CPU time and the recording's time are
// looked at.
class CappedReplayHost : public ReplayHost {
public:
    CappedReplayHost(RecordingReader& recording, const WorkCap& cap)
        : ReplayHost(recording), cap_(cap), cpuStart_(CpuMilliseconds()) {}

    // The overrides count before they pass the call on, so a game looping on any one of them still
    // reaches the cap.
    std::uint32_t ReadClock() override {
        Count();
        return ReplayHost::ReadClock();
    }
    std::optional<HostKey> PollKey() override {
        Count();
        return ReplayHost::PollKey();
    }
    void WaitForKey() override {
        Count();
        ReplayHost::WaitForKey();
    }
    void IdleUntil(std::uint32_t timeOfDay) override {
        Count();
        ReplayHost::IdleUntil(timeOfDay);
    }

private:
    void Count() {
        // The limits are looked at on calls 4096, 8192 and so on, which keeps the system call for
        // the CPU time rare. A replay can therefore run somewhat past a limit before it is
        // stopped, and one with fewer calls is never measured.
        if (++calls_ % 4096 != 0) return;
        // The default cap is 36 × 3600 × 100 = 12,960,000 hundredths, or 36 hours of the
        // recording's time; exactly that much still passes.
        if (Elapsed() > cap_.hundredths) throw OverTheCap{"its time runs past the cap"};
        if (CpuMilliseconds() - cpuStart_ > cap_.cpuMilliseconds) throw OverTheCap{"its replay takes too long"};
    }

    WorkCap cap_;
    std::uint64_t cpuStart_;
    std::uint64_t calls_ = 0;
};

// Takes the verdict by value, so the seed, day or total already filled in stays beside the reason.
Verdict Refused(Verdict verdict, Refusal refusal, std::string why) {
    verdict.refusal = refusal;
    verdict.why = std::move(why);
    return verdict;
}

// The par of a shift depends on its seed alone: one search a day for every verifier.
const Par& ParOfSeed(const std::string& seedCode, const ShiftResult& shift) {
    // The reference returned holds until a later call clears the map, so the caller should copy
    // what it needs at once.
    static std::map<std::string, Par> known;
    auto found = known.find(seedCode);
    if (found == known.end()) {
        // Cleared before the new par goes in, so the one returned survives; the map never holds
        // more than 65.
        if (known.size() > 64) known.clear();
        found = known.emplace(seedCode, FindPar(FactsOf(shift))).first;
    }
    return found->second;
}

}  // namespace

std::string_view RefusalWord(Refusal refusal) {
    for (const auto& [r, word] : kWords) {
        if (r == refusal) return word;
    }
    // Reached by a value missing from kWords, so a new Refusal needs its row there.
    return "damaged";
}

std::optional<Refusal> RefusalOfWord(std::string_view word) {
    for (const auto& [r, w] : kWords) {
        if (w == word) return r;
    }
    return std::nullopt;
}

Verdict Verify(const Submission& submission, const WorkCap& cap) {
    Verdict verdict;
    if (submission.recording.size() > kLargestSubmission) {
        return Refused(verdict, Refusal::kTooLarge,
                       "the recording has " + std::to_string(submission.recording.size()) + " bytes, more than " +
                           std::to_string(kLargestSubmission));
    }
    auto opened = OpenRecording(submission.recording);
    if (auto* fault = std::get_if<std::string>(&opened)) {
        // Tells the two apart by how the fault's text begins, so this prefix must match the
        // wording OpenRecording uses.
        const bool otherVersion = fault->rfind("a recording of semator", 0) == 0;
        return Refused(verdict, otherVersion ? Refusal::kOtherVersion : Refusal::kDamaged, *fault);
    }
    RecordingReader& recording = std::get<RecordingReader>(opened);
    verdict.seedCode = recording.Header().seedCode;
    verdict.day = DayOfSeed(verdict.seedCode);
    if (!verdict.day) {
        return Refused(verdict, Refusal::kNotTheDaysSeed,
                       verdict.seedCode.empty() ? std::string("a shift without a seed")
                                                : "the seed " + verdict.seedCode + " is no shift of a day");
    }
    // Judged by the time of receipt, so a long wait in the queue costs the player nothing.
    if (!WindowOf(*verdict.day).Holds(submission.receivedAt)) {
        return Refused(
            verdict, Refusal::kOutsideWindow,
            "submitted " + InstantText(submission.receivedAt) + ", outside the window of " + DayText(*verdict.day));
    }
    if (recording.EventCount() > cap.events) {
        return Refused(verdict, Refusal::kOverTheCap,
                       "it holds " + std::to_string(recording.EventCount()) + " events, more than the cap of " +
                           std::to_string(cap.events));
    }
    CappedReplayHost host(recording, cap);
    ReplayOutcome outcome;
    try {
        outcome = ReplayOn(host, recording.Header());
    } catch (const OverTheCap& over) {
        return Refused(verdict, Refusal::kOverTheCap, over.what);
    }
    if (outcome.outOfStep) {
        std::string line = OutOfStepLine("the recording", outcome);
        // Cuts off whatever precedes the name. The text searched for must be the one passed to
        // OutOfStepLine, since substr throws when find finds nothing.
        return Refused(verdict, Refusal::kOutOfStep, line.substr(line.find("the recording")));
    }
    const ShiftResult& shift = outcome.shift;
    // Filled in before the check for the end, so an unfinished shift is refused with its total and
    // lateness so far.
    verdict.total = shift.totalDelayMinutes;
    for (int i = 1; i <= kTrainCount; ++i) {
        // The game numbers trains from 1 and the array from 0: train 1 goes to trains[0].
        verdict.trains[static_cast<std::size_t>(i - 1)] = {shift.trains[i].arrivalLateness,
                                                           shift.trains[i].departureLateness};
    }
    if (!shift.RanToItsEnd()) {
        return Refused(verdict, Refusal::kUnfinished, "the game ended at " + GameTime(shift.clock) + ", before 12:05");
    }
    // The search for a par is spent on whole shifts alone.
    const Par& par = ParOfSeed(verdict.seedCode, shift);
    verdict.par = par.minutes;
    verdict.parReport = ParReport(par, shift);
    // A claim of 40 against a replay of 42 is refused; without a claim there is nothing to
    // compare.
    if (submission.claimedTotal && *submission.claimedTotal != verdict.total) {
        return Refused(verdict, Refusal::kTotalDiffers,
                       "it was sent with a total of " + MinutesText(*submission.claimedTotal) +
                           ", and its replay has " + std::to_string(verdict.total));
    }
    return verdict;
}

}  // namespace semator::board
