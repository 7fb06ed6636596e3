/*
 * Opens recordings and plays them back through the game itself, to verify them, watch them, take
 * them over or write them as a cast. LoadRecording reads a file and OpenRecording turns away what
 * this version cannot replay; the reader they give feeds a ReplayHost, on which the game runs as
 * on any host. An OutOfStep from that run is caught and kept in the outcome, which the callers
 * turn into a line and an exit code. The runs share the one game state, so they follow one another
 * and the state is read during a run or right after it.
 */
#include "app/replays.h"

#include <cstdio>
#include <exception>

#include "app/shift_words.h"
#include "app/usage.h"
#include "base/shown_text.h"
#include "coach/hint.h"
#include "host/state_files.h"
#include "polish/code_page.h"
#include "recording/cast_writer.h"
#include "recording/paced_viewer.h"
#include "recording/watched_replay.h"
#include "shell/program.h"
#include "simulation/shift_seed.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"

namespace semator {

namespace {

// Lateness in ticks as minutes: "2.5".
std::string Minutes(Word ticks) { return std::to_string(ticks / 2) + (ticks % 2 != 0 ? ".5" : ".0"); }

// An empty seed in the header means the shift had none, and the game must then be started without
// one rather than with an empty code.
std::optional<std::string> SeedOf(const RecordingHeader& header) {
    return header.seedCode.empty() ? std::nullopt : std::optional<std::string>(header.seedCode);
}

}  // namespace

std::variant<RecordingReader, std::string> OpenRecording(std::vector<std::uint8_t> bytes) {
    auto opened = RecordingReader::Open(std::move(bytes));
    if (auto* fault = std::get_if<std::string>(&opened)) return *fault;
    RecordingReader& reader = std::get<RecordingReader>(opened);
    // Another version may play the shift otherwise: its recording would only go out of step.
    if (reader.Header().programVersion != Version()) {
        return "a recording of semator " + ShownText(reader.Header().programVersion) + ", and this is semator " +
               std::string(Version()) + ", which replays the recordings of its own version only";
    }
    const std::string& seed = reader.Header().seedCode;
    // The stored seed must be exactly what SeedCodeOf makes of it, so a code in any other form is
    // refused as well as one that is no code.
    if (!seed.empty() && SeedCodeOf(seed) != seed) return std::string("damaged: its seed is no code");
    return std::move(reader);
}

std::variant<RecordingReader, std::string> LoadRecording(const std::string& givenPath) {
    // Only the name in the messages goes through ShownText; the file is opened by the name as
    // given.
    const std::string path = ShownText(givenPath);
    auto bytes = ReadWholeFile(givenPath, kLargestRecording);
    if (auto* fault = std::get_if<FileFault>(&bytes)) return "semator: " + path + ": " + fault->what;
    auto opened = OpenRecording(std::move(std::get<std::vector<std::uint8_t>>(bytes)));
    if (auto* fault = std::get_if<std::string>(&opened)) return "semator: " + path + ": " + *fault;
    return std::move(std::get<RecordingReader>(opened));
}

// The viewer may be null, as it is for /VERIFY=, where nobody watches.
ReplayOutcome ReplayRecording(RecordingReader& recording, ReplayViewer* viewer) {
    ReplayHost host(recording, viewer);
    return ReplayOn(host, recording.Header());
}

ReplayOutcome ReplayOn(ReplayHost& host, const RecordingHeader& header) {
    ReplayOutcome outcome;
    outcome.shift = PlayShift(host, SeedOf(header));
    outcome.exitCode = outcome.shift.exitCode;
    try {
        // PlayShift hands back an exception that ended the shift instead of letting it through.
        // Thrown again here, an OutOfStep is kept in the outcome and anything else goes on to the
        // caller. Finish is reached only when nothing broke the shift off, and it stands inside
        // the try so that an OutOfStep of its own is kept too.
        if (outcome.shift.unwoundBy) std::rethrow_exception(outcome.shift.unwoundBy);
        host.Finish();
    } catch (const OutOfStep& e) {
        outcome.outOfStep = e;
    }
    return outcome;
}

// PlayRecordedShift supplies the program and run supplies the live host; between them this puts a
// TakeOverHost, which holds both the replay and the live host. The request is made first because
// the viewer and the host share it, and all of them last until the program returns.
TakeOverOutcome ReplayOrTakeOver(RecordingReader& recording, const HostRun& run, const ViewerFor& viewerFor,
                                 const std::function<void()>& beforeLook) {
    TakeOverOutcome outcome;
    bool takenOver = false;
    RecordedShift played = PlayRecordedShift(
        [&](const std::function<int(Host&)>& program) {
            return run([&](Host& live) {
                TakeOverRequest request;
                const std::unique_ptr<ReplayViewer> viewer = viewerFor(live, request);
                ReplayHost replay(recording, viewer.get());
                TakeOverHost host(replay, live, request);
                host.beforeLook = beforeLook;
                try {
                    const int code = program(host);
                    takenOver = host.TakenOver();
                    // After a take-over the rest of the recording is rightly unplayed, so only an
                    // untouched replay is held to its end.
                    if (!takenOver) replay.Finish();
                    return code;
                } catch (const OutOfStep& e) {
                    outcome.outOfStep = e;
                    // The clock is noted at once, while the game still stands where the two
                    // parted.
                    outcome.outOfStepAt = game.clock;
                    return kExitOutOfStep;
                } catch (const ReplayLeft&) {
                    outcome.left = true;
                    return 0;
                }
            });
        },
        SeedOf(recording.Header()));
    outcome.exitCode = played.code;
    // takenOver is set only when the program returns normally, so a replay that was left or fell
    // out of step is never handed on as a shift to keep.
    if (takenOver && played.shift) {
        outcome.continued = std::move(played.shift);
        outcome.continued->practice = true;
    }
    return outcome;
}

namespace {

// A text of the game as the adapter holds it, in the chosen code page.
std::vector<std::uint8_t> Shown(TextView text) {
    const String shown = TranslateText(text);
    return {shown.begin(), shown.end()};
}

// The exit of a /FROM= the recording never reaches, as of any argument the program cannot take.
constexpr int kExitFromPastTheEnd = 2;

}  // namespace

WatchedRecording WatchRecording(RecordingReader& recording, const std::string& path, const HostRun& run,
                                std::optional<Tick> from, bool coach) {
    // The whole recording is played once unseen before the watched replay starts. With /FROM= this
    // is skipped, as the replay can run ahead to one place only.
    const std::optional<WentWrongInRecording> wrong =
        coach && !from ? WhereItWentWrong(recording) : std::optional<WentWrongInRecording>{};
    // Borrowed from the viewer that ReplayOrTakeOver owns, and null until it is made. The hook
    // below runs only while that viewer lives.
    PacedViewer* paced = nullptr;
    bool stopped = false;
    bool reachedFrom = false;
    const auto stopWhereItWentWrong = [&] {
        // The clock alone does not name a moment, as the train waited for is part of it. The game
        // may look for a key several times in one moment, so stopped keeps it to a single stop.
        if (!wrong || stopped || paced == nullptr || !(Moment{game.clock, trainWaitedFor} == wrong->at)) return;
        stopped = true;
        paced->StopForAKey(
            {{24, 0x0B, Shown(WentWrongText(wrong->wrong))}, {25, 0x0B, Shown(HintText(HintFrom(wrong->facts)))}});
    };
    TakeOverOutcome outcome = ReplayOrTakeOver(
        recording, run,
        [&](Host& live, TakeOverRequest& request) {
            std::function<bool()> stopAt;
            if (from) {
                // Once true it stays true. The test is "at or after", so a clock that steps past
                // the tick still counts, and the flag outlives the viewer for the check after the
                // replay.
                stopAt = [tick = *from, &reachedFrom] {
                    if (game.clock >= tick) reachedFrom = true;
                    return reachedFrom;
                };
            }
            // To where it went wrong at once: the stop there is made at its first look for a key.
            if (wrong) stopAt = [] { return false; };
            auto viewer = std::make_unique<PacedViewer>(live, &request, stopAt);
            paced = viewer.get();
            return viewer;
        },
        stopWhereItWentWrong);
    WatchedRecording watched;
    watched.exitCode = outcome.exitCode;
    // The first run also finds nothing when the recording falls out of step, so the line is held
    // back then: it would praise a shift that was not played through.
    if (coach && !from && !wrong && !outcome.outOfStep) {
        watched.lines.push_back("semator: " + path + ": the least delay still reachable never went up in it");
    }
    if (outcome.outOfStep) {
        // OutOfStepLine takes a ReplayOutcome, so one is filled with just the fault and the clock
        // noted when it happened.
        ReplayOutcome parted;
        parted.outOfStep = outcome.outOfStep;
        parted.shift.clock = outcome.outOfStepAt;
        watched.lines.push_back(OutOfStepLine(path, parted));
        watched.exitCode = kExitOutOfStep;
        return watched;
    }
    // A recording that ends before the time asked for never stops there: say so, not a silent end.
    if (from && !reachedFrom && !outcome.left && !outcome.continued) {
        watched.lines.push_back("semator: " + path + ": the recorded shift ends before /FROM=" + GameTime(*from));
        watched.exitCode = kExitFromPastTheEnd;
        return watched;
    }
    watched.continued = std::move(outcome.continued);
    return watched;
}

// The reader is taken by value: this run uses up a copy, and the caller still has its own to play
// from the start.
std::optional<WentWrongInRecording> WhereItWentWrong(RecordingReader recording) {
    ReplayHost replay(recording, nullptr);
    // The game at each moment's first look for a key while the shift runs.
    std::vector<PassedMoment> moments;
    WatchedReplay noted(replay, [&moments] {
        const Moment now{game.clock, trainWaitedFor};
        // Later looks in the same moment are dropped by comparing with the last one noted, and
        // nothing is noted once the clock is past the shift's end.
        if (game.clock > game.shiftEnd || (!moments.empty() && moments.back().at == now)) return;
        moments.push_back({now, game});
    });
    const ShiftResult played = PlayShift(noted, SeedOf(recording.Header()));
    // A run that was broken off is not judged, since the game then stands somewhere other than the
    // recording's end.
    if (played.unwoundBy || moments.empty()) return std::nullopt;
    // Read from the shift as it stands at the recording's end: its seed and level, or without a
    // seed the postponements the recording drew.
    const ShiftFacts facts = FactsToCome();
    const std::optional<WentWrong> wrong = FirstCostlyMoment(facts, moments);
    if (!wrong) return std::nullopt;
    // wrong->moment is an index into moments, which ends with this function, so the moment itself
    // is given back, with the facts the hint is made from.
    return WentWrongInRecording{moments[wrong->moment].at, *wrong, facts};
}

// A clock still at the start of the shift is told in words, as no tick had been played when the
// two parted.
std::string OutOfStepLine(const std::string& path, const ReplayOutcome& outcome) {
    const Tick tick = outcome.OutOfStepAt();
    const std::string where = tick == kShiftStart ? std::string("before the first tick")
                                                  : "at tick " + std::to_string(tick) + " (" + GameTime(tick) + ")";
    return "semator: " + ShownText(path) + ": out of step " + where + ": " +
           (outcome.outOfStep ? outcome.outOfStep->what : "");
}

std::string VerifyReport(const std::string& path, const RecordingHeader& header, const ShiftResult& shift) {
    std::string text = ShownText(path) + ": in step to the end, ";
    text += shift.RanToItsEnd() ? "the shift played to 12:05" : "the game ended at " + GameTime(shift.clock);
    if (!header.startedAt.empty()) text += " (started " + header.startedAt + ")";
    text += "\nSeed: " + (header.seedCode.empty() ? std::string("none") : header.seedCode);
    if (shift.lateRunningLevel != 1) text += "\nLevel: " + std::to_string(shift.lateRunningLevel);
    text += "\nTotal delay: " + MinutesText(shift.totalDelayMinutes) + "\n";
    text += "Train   Arrived late  Left late  (minutes)\n";
    for (const TrainResult& t : shift.trains) {
        char row[96];
        // A usual row is 6 + 2 + 12 + 2 + 9 characters and the line end, 32 in all. A much longer
        // train number would be cut at the buffer's end, not written past it.
        std::snprintf(row, sizeof row, "%-6s  %12s  %9s\n", t.number.c_str(), Minutes(t.arrivalLateness).c_str(),
                      Minutes(t.departureLateness).c_str());
        text += row;
    }
    // The par is that of a whole shift.
    if (shift.RanToItsEnd()) text += ParReport(FindPar(FactsOf(shift)), shift);
    return text;
}

int VerifyRecordingFile(const std::string& path) {
    auto loaded = LoadRecording(path);
    if (auto* fault = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "%s\n", ShownText(*fault).c_str());
        return kExitBadRecording;
    }
    RecordingReader& recording = std::get<RecordingReader>(loaded);
    const ReplayOutcome outcome = ReplayRecording(recording, nullptr);
    if (outcome.outOfStep) {
        std::fprintf(stderr, "%s\n", ShownText(OutOfStepLine(path, outcome)).c_str());
        return kExitOutOfStep;
    }
    // Success also needs the report to have been written, so a script can rely on exit code 0.
    return Wrote(stdout, VerifyReport(path, recording.Header(), outcome.shift)) ? 0 : CannotWriteOutput();
}

int WriteCastOf(const std::string& path, const std::string& castPath) {
    // The cast would take the recording's place before it was played.
    if (const auto recordingFile = FileIdentity(path); recordingFile && recordingFile == FileIdentity(castPath)) {
        std::fprintf(stderr, "semator: /CAST= names the recording itself (%s), which it would write over\n",
                     ShownText(castPath).c_str());
        return kExitBadRecording;
    }
    auto loaded = LoadRecording(path);
    if (auto* fault = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "%s\n", ShownText(*fault).c_str());
        return kExitBadRecording;
    }
    RecordingReader& recording = std::get<RecordingReader>(loaded);
    CastWriter cast(ChosenLetters);
    const ReplayOutcome outcome = ReplayRecording(recording, &cast);
    if (outcome.outOfStep) {
        std::fprintf(stderr, "%s\n", ShownText(OutOfStepLine(path, outcome)).c_str());
        return kExitOutOfStep;
    }
    const RecordingHeader& header = recording.Header();
    std::string title = "Semator";
    if (!header.seedCode.empty()) title += ", seed " + header.seedCode;
    if (!header.startedAt.empty()) title += ", " + header.startedAt;
    // The file is written only after the replay has stayed in step to its end, so a failed one
    // leaves whatever stood at castPath as it was.
    const std::string text = cast.Text(title);
    if (auto fault = WriteNamedFile(castPath, std::vector<std::uint8_t>(text.begin(), text.end()), 0666)) {
        std::fprintf(stderr, "semator: %s\n", ShownText(*fault).c_str());
        return 1;
    }
    return 0;
}

}  // namespace semator
