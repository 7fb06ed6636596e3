// Plays whole shifts on the scripted host from arbitrary key streams, with the game's invariants
// checked after every key and every pass (the fuzz build turns them on). Each shift is recorded as
// the terminal records it and replayed: the replay must stay in step to the recording's end.
//
// The input: one set-up byte, then keys, each a delay byte and a key byte.
//   set-up  bit 0 "/MONO", bit 1 "/VGAMONO", bit 2 a monochrome adapter, bit 3 a country code
//           page of 437, bits 4..6 the variable PL (0 unset, 1..6 a code page, 7 a bad name),
//           bit 7 a start two minutes before midnight, so that the day turns during the run.
//   delay   hundredths of virtual time after the key before: 0..199 as they are, 200..255 whole
//           seconds 1..56 (a shift at the slowest speed lasts over ten virtual minutes).
//   key     any character code; 0 marks a key of two codes, and the byte after it is its scan code,
//           except a scan code of 0: a press of the pointer, on the column (the next byte's low
//           7 bits, modulo 82) and the row (the byte after, modulo 27), naming when bit 7 of the
//           column's byte is set. The station's pointer answers it, as on the page.
// A run ends when the program ends, when it waits for a key after the last one, or a little
// after the last key's time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "app/replays.h"
#include "app/station_pointer.h"
#include "host/scripted_host.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "recording/recording_host.h"
#include "recording/replay_host.h"
#include "shell/reset.h"
#include "shell/start_up.h"

namespace {

using semator::HostKey;
using semator::ScriptedHost;

// Virtual time the game runs on after its last key, and at most in all.
constexpr std::uint64_t kTailHundredths = 3000;
constexpr std::uint64_t kMostHundredths = 120000;

constexpr std::uint32_t kMorning = 8 * 360000;
constexpr std::uint32_t kJustBeforeMidnight = semator::kHundredthsPerDay - 12000;

const char* const kPlNames[] = {"", "MAZOVIA", "npl", "Windows", "DHN", "LATIN2", "CYFROMAT", "KOI8"};

std::uint64_t DelayOf(std::uint8_t d) { return d < 200 ? d : (d - 199u) * 100u; }

void SetUp(ScriptedHost& host, std::uint8_t setup) {
    if (setup & 1) host.arguments.push_back("/MONO");
    if (setup & 2) host.arguments.push_back("/vgamono");
    if (setup & 4) host.startVideoMode = 7;
    if (setup & 8) host.countryCodePage = 437;
    if (const int pl = setup >> 4 & 7; pl != 0) host.environment["PL"] = kPlNames[pl];
}

// Types the keys of the input; returns the time of the last one.
std::uint64_t Script(ScriptedHost& host, const std::uint8_t* data, std::size_t size) {
    std::uint64_t at = 0;
    std::size_t i = 0;
    while (i + 1 < size) {
        at += DelayOf(data[i]);
        const std::uint8_t character = data[i + 1];
        i += 2;
        if (character == 0) {
            const std::uint8_t scan = i < size ? data[i++] : 0;
            if (scan == 0 && i + 1 < size) {
                const int column = (data[i] & 0x7F) % 82;
                const int row = data[i + 1] % 27;
                host.PressAt(at, {column, row, (data[i] & 0x80) != 0});
                i += 2;
                continue;
            }
            host.TypeAt(at, HostKey{0, scan});
        } else {
            host.TypeAt(at, ScriptedHost::Char(character));
        }
    }
    return at;
}

// The screen the machine of this run shows.
std::string Screen() {
    const semator::pc::VideoAdapter& adapter = semator::pc::machine().video;
    std::string cells;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            cells += static_cast<char>(adapter.ShownChar(column, row));
            cells += static_cast<char>(adapter.ShownAttr(column, row));
        }
    }
    return cells;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "play fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ScriptedHost host((data[0] & 0x80) != 0 ? kJustBeforeMidnight : kMorning);
    SetUp(host, data[0]);
    host.pointer = semator::StationPointer();
    const std::uint64_t last = Script(host, data + 1, size - 1);
    host.timeLimit = last + kTailHundredths < kMostHundredths ? last + kTailHundredths : kMostHundredths;
    semator::RecordingHost recorder(host, {});
    semator::ResetEverything(recorder);
    const std::string found = Screen();
    bool ended = false;
    try {
        semator::GameMain();
    } catch (const semator::pc::ProgramExit& e) {
        // Every way out puts back the screen and the cursor the program found.
        if (e.code != 0) Fail("the program ended with a non-zero code");
        if (semator::pc::machine().video.CursorHidden()) Fail("the program ended with the cursor hidden");
        if (Screen() != found) Fail("the program ended without putting back the screen it found");
        ended = true;
    } catch (const semator::ScriptEnded&) {
    }
    const std::string endedOn = Screen();
    auto recording = recorder.Finish();
    if (!recording) Fail("the shift was too long to record");
    auto opened = semator::RecordingReader::Open(*recording);
    if (!std::holds_alternative<semator::RecordingReader>(opened)) Fail("the recording does not open");
    const semator::ReplayOutcome replayed =
        semator::ReplayRecording(std::get<semator::RecordingReader>(opened), nullptr);
    // A script that ran out ends its recording there: the replay may only run out with it.
    if (ended ? replayed.outOfStep.has_value() : !(replayed.outOfStep && replayed.outOfStep->ranOut)) {
        Fail("the replay went out of step");
    }
    if (Screen() != endedOn) Fail("the replay ended on another screen");
    return 0;
}
