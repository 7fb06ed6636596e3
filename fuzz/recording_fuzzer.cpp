// Feeds the recording parser arbitrary bytes, twice: as they are, and with the check at their end
// made right, so that the fuzzer gets past the check to the events. Whatever opens is read to its
// end and replayed to the game, which must end or go out of step, never crash or hang; however
// long its runs, the file opens only when its events are within what its size allows, so every
// replay is bounded by the file and a slow one is a find (the fuzzer's -timeout).
//
// The input: the bytes of a file given to /VERIFY= or /REPLAY=. The seed corpus holds recordings
// the program wrote (fuzz/recording_corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

#include "app/replays.h"
#include "recording/recording.h"
#include "recording/replay_host.h"

namespace {

using semator::RecordingReader;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "recording fuzzer: %s\n", what);
    std::abort();
}

void Try(std::vector<std::uint8_t> bytes) {
    auto opened = RecordingReader::Open(bytes);
    if (std::holds_alternative<std::string>(opened)) {
        const std::string& fault = std::get<std::string>(opened);
        if (fault.empty() || fault.find('\n') != std::string::npos) Fail("a fault is not one line");
        return;
    }
    RecordingReader& reader = std::get<RecordingReader>(opened);
    // The work of its replay: each token of at least a byte stands for at most a run's events.
    if (reader.EventCount() > bytes.size() * semator::kLongestRun || reader.EventCount() > semator::kMostRecordedEvents)
        Fail("a file opened with more events than its size allows");
    {
        auto again = RecordingReader::Open(bytes);
        semator::ReplayRecording(std::get<RecordingReader>(again), nullptr);
    }
    std::uint64_t read = 0;
    while (reader.Next() != nullptr) ++read;
    if (read != reader.EventCount()) Fail("the events read are not the events counted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    Try(bytes);
    if (size >= 4) {
        const std::uint32_t crc = semator::Crc32(bytes.data(), size - 4);
        for (std::size_t i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        Try(bytes);
    }
    return 0;
}
