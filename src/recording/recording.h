#pragma once
// The recording of a shift: everything the program read from outside, in the order it read it
// (clock readings, keys, arguments, environment values, the code page, the video mode), with a
// check of the screen at every moment the program waited, so that playing it back gives the same
// screens and a replay that goes out of step is caught where it does.
//
// The file: a magic line and a format version; the version of the program that played the shift
// (a replay needs the same game), the seed code and the local time of the start;
// the events, one token each (a clock reading is the hundredths since the one before, most in a
// single byte; a run of events that repeats the few before it, as a waiting loop does, is one
// token); an end token, the number of events and a CRC-32 of everything before it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace semator {

inline constexpr std::string_view kRecordingMagic = "SEMATOR RECORDING\n";
inline constexpr std::uint8_t kRecordingVersion = 2;
// What a recording holds at most. The writer records no more (the shift is then not recorded)
// and the reader calls a file that holds more damaged, so that what the game records it reads
// back, and the work of replaying a file (the events it gives the game) is bounded by its size:
// each token of a few bytes stands for at most kLongestRun events, and a file for at most
// kMostRecordedEvents.
//
// The bytes of a file.
inline constexpr std::size_t kLargestRecording = 16u << 20;
// Each text of an event (an argument, an environment variable's name or value): more than Linux
// gives a process in one (128 KB).
inline constexpr std::size_t kLongestRecordedText = 1u << 17;
// The arguments: more than a command line of Linux holds (6 MB with a pointer to each).
inline constexpr std::size_t kMostRecordedArguments = 1u << 20;
// The events a run stands for, one token: a game waiting for time to pass reads the clock and
// looks for keys again and again, and a longer wait takes another token.
inline constexpr std::uint64_t kLongestRun = 1u << 9;
// The events of a file. A whole shift has some tens of thousands (a player's pauses are waits for
// a key, one event each); a file past this one is no shift the game recorded.
inline constexpr std::uint64_t kMostRecordedEvents = 1u << 24;

enum class EventKind : std::uint8_t {
    kClock,        // value: hundredths since the reading before, modulo 2^32 (the first: since 0)
    kNoKey,        // a look for a key found none
    kKey,          // value: the character code, and the scan code shifted by 8
    kKeyWait,      // the program waited for a key; value: the hundredths it waited
    kScreen,       // value: the check of the screen shown when the program waited
    kScreenSame,   // the screen is as at the check before
    kEnvironment,  // name, and text if the variable is set
    kArguments,    // list
    kCodePage,     // value
    kVideoMode,    // value
};

struct Event {
    Event() = default;
    explicit Event(EventKind k, std::uint32_t v = 0) : kind(k), value(v) {}

    EventKind kind = EventKind::kNoKey;
    std::uint32_t value = 0;
    std::string name;
    std::optional<std::string> text;
    std::vector<std::string> list;
    friend bool operator==(const Event&, const Event&) = default;
};

// What a player would call the event, for messages: "a clock reading", "the key 81".
std::string Describe(const Event& event);

struct RecordingHeader {
    std::string programVersion;  // "1.0.0"
    std::string seedCode;        // empty: the shift had no seed
    std::string startedAt;       // local date and time of the start, "2025-03-07 09:31:12"
};

// Builds a recording event by event.
class RecordingWriter {
public:
    explicit RecordingWriter(const RecordingHeader& header);
    // False, and nothing added, when the event would take the recording past what a recording
    // holds (see kLargestRecording and after).
    [[nodiscard]] bool Add(const Event& event);
    // The whole file; the writer is done with.
    std::vector<std::uint8_t> Finish();
    std::size_t Bytes() const { return bytes_.size(); }
    std::uint64_t Events() const { return events_; }

private:
    void Literal(const Event& event);
    void EndRun();

    std::vector<std::uint8_t> bytes_;
    std::vector<Event> recent_;  // the last events, newest at the back, at most the longest distance
    std::uint64_t events_ = 0;
    std::size_t runDistance_ = 0;  // the run under way repeats the event this far back
    std::uint64_t runLength_ = 0;
};

// Reads a recording event by event, after a check of the whole file.
class RecordingReader {
public:
    // The reader, or one line saying what is wrong with the bytes. A file of more events than
    // mostEvents is refused unread (a caller may bound the work of a replay more tightly).
    static std::variant<RecordingReader, std::string> Open(std::vector<std::uint8_t> bytes,
                                                           std::uint64_t mostEvents = kMostRecordedEvents);

    const RecordingHeader& Header() const { return header_; }
    // The next event; none after the last.
    const Event* Next();
    std::uint64_t EventsRead() const { return read_; }
    // The events of the whole file: the work of replaying it.
    std::uint64_t EventCount() const { return count_; }

private:
    RecordingReader() = default;

    std::vector<std::uint8_t> bytes_;
    RecordingHeader header_;
    std::size_t start_ = 0;  // the first token
    std::size_t at_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t read_ = 0;
    std::vector<Event> recent_;
    std::size_t copyDistance_ = 0;
    std::uint64_t copyLeft_ = 0;
    Event current_;
};

// The CRC-32 (as zip and PNG use it) of the bytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace semator
