/*
 * Each value the program reads takes one path: inner_ is asked, the answer becomes an Event, Note
 * hands it to the writer, and the program gets the answer unchanged. Both kinds of wait record the
 * screen first and then wait. ReplayHost asks for events in this same order, so a change of order
 * here must be made there too.
 */
#include "recording/recording_host.h"

#include <chrono>

namespace semator {

namespace {
constexpr auto kHundredth = std::chrono::milliseconds(10);
}  // namespace

void RecordingHost::Attach(const pc::VideoAdapter& adapter) {
    Host::Attach(adapter);
    inner_.Attach(adapter);
}

// After one refusal no further event is offered: a smaller one might still fit, and the recording
// would then have a gap in its order.
void RecordingHost::Note(const Event& event) {
    // Past what a recording holds the shift goes on unrecorded: the writer writes no file its
    // reader would refuse.
    if (!overflowed_ && !writer_.Add(event)) overflowed_ = true;
}

std::uint32_t RecordingHost::ReadClock() {
    const std::uint32_t reading = inner_.ReadClock();
    // Unsigned subtraction keeps a clock that jumps back at midnight exact: from 8639999 to 5 it
    // gives 4286327302, and adding that to 8639999 modulo 2^32 gives 5 again.
    Note(Event(EventKind::kClock, reading - lastReading_));
    lastReading_ = reading;
    return reading;
}

void RecordingHost::CheckScreen() {
    if (adapter_ == nullptr) return;
    const std::uint32_t check = screenCheck_.Of(*adapter_);
    // lastCheck_ starts empty, so the first check is written with its value and kScreenSame has
    // one before it to refer to.
    Note(lastCheck_ == check ? Event(EventKind::kScreenSame) : Event(EventKind::kScreen, check));
    lastCheck_ = check;
}

void RecordingHost::IdleUntil(std::uint32_t timeOfDay) {
    CheckScreen();
    inner_.IdleUntil(timeOfDay);
}

std::optional<HostKey> RecordingHost::PollKey() {
    const std::optional<HostKey> key = inner_.PollKey();
    if (key) {
        // Character 0x0D with scan code 0x1C gives 0x1C0D.
        Note(Event(EventKind::kKey, std::uint32_t{key->character} | std::uint32_t{key->scan} << 8));
    } else {
        Note(Event(EventKind::kNoKey));
    }
    return key;
}

void RecordingHost::WaitForKey() {
    CheckScreen();
    // How long the player took, for a replay at the pace of the game; the program does not read it.
    const auto start = std::chrono::steady_clock::now();
    inner_.WaitForKey();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Whole hundredths, the rest dropped: 1234 ms becomes 123.
    Note(Event(EventKind::kKeyWait, static_cast<std::uint32_t>(waited / kHundredth)));
}

std::optional<std::string> RecordingHost::Environment(std::string_view name) {
    std::optional<std::string> value = inner_.Environment(name);
    Event e(EventKind::kEnvironment);
    e.name = name;
    e.text = value;
    Note(e);
    return value;
}

std::vector<std::string> RecordingHost::Arguments() {
    std::vector<std::string> arguments = inner_.Arguments();
    Event e(EventKind::kArguments);
    e.list = arguments;
    Note(e);
    return arguments;
}

std::uint16_t RecordingHost::CountryCodePage() {
    const std::uint16_t codePage = inner_.CountryCodePage();
    Note(Event(EventKind::kCodePage, codePage));
    return codePage;
}

std::uint8_t RecordingHost::StartVideoMode() {
    const std::uint8_t mode = inner_.StartVideoMode();
    Note(Event(EventKind::kVideoMode, mode));
    return mode;
}

std::optional<std::vector<std::uint8_t>> RecordingHost::Finish() {
    if (overflowed_) return std::nullopt;
    return writer_.Finish();
}

}  // namespace semator
