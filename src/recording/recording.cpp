/*
 * Writes and reads the recording format: magic, version, three header texts, a stream of tokens,
 * the event count and a CRC over all before it. RecordingWriter::Add folds events that repeat
 * recent ones into runs, EndRun writes each run in its cheaper form, and Finish closes the stream.
 * RecordingReader::Open walks every token once to validate it, and Next then decodes them again
 * one event at a time. Writer and reader each keep the last eight events in a ring, with event n
 * in slot n % 8; both must push every event, copied ones included, or the distances in runs would
 * point at the wrong ones.
 */
#include "recording/recording.h"

#include <array>

namespace semator {

namespace {

// Token bytes. Below kClockWide a byte is a clock reading of that many hundredths.
constexpr std::uint8_t kClockWide = 0xA0;
constexpr std::uint8_t kNoKeyToken = 0xA1;
constexpr std::uint8_t kKeyToken = 0xA2;
constexpr std::uint8_t kKeyWaitToken = 0xA3;
constexpr std::uint8_t kScreenToken = 0xA4;
constexpr std::uint8_t kScreenSameToken = 0xA5;
constexpr std::uint8_t kEnvironmentToken = 0xA6;
constexpr std::uint8_t kArgumentsToken = 0xA7;
constexpr std::uint8_t kCodePageToken = 0xA8;
constexpr std::uint8_t kVideoModeToken = 0xA9;
// Followed by one byte of distance and a varint length.
constexpr std::uint8_t kCopyToken = 0xAA;
// Followed by the event count and the four bytes of the CRC.
constexpr std::uint8_t kEndToken = 0xAB;

// How far back a run may look, in events.
constexpr std::size_t kLongestDistance = 8;
constexpr std::size_t kLongestHeaderText = 64;
// Room for what Finish adds after the last event: a run still open, the end, the count, the check.
constexpr std::size_t kClosingBytes = 32;

// Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Has to agree with PutVarint: 0 and 127 take one byte, 128 takes two.
std::size_t VarintSize(std::uint64_t v) {
    std::size_t size = 1;
    for (; v >= 0x80; v >>= 7) ++size;
    return size;
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    PutVarint(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

// ReadToken undoes this field by field and TokenSize repeats its arithmetic; a change to a token
// has to be made in all three.
void PutToken(std::vector<std::uint8_t>& out, const Event& e) {
    switch (e.kind) {
        case EventKind::kClock:
            // The commonest short readings cost one byte: 159 is the single byte 0x9F, while 160
            // needs 0xA0 0xA0 0x01.
            if (e.value < kClockWide) {
                out.push_back(static_cast<std::uint8_t>(e.value));
            } else {
                out.push_back(kClockWide);
                PutVarint(out, e.value);
            }
            break;
        case EventKind::kNoKey: out.push_back(kNoKeyToken); break;
        case EventKind::kKey:
            out.push_back(kKeyToken);
            // The character is the low byte of the value and the scan code the next one; ReadToken
            // joins them the same way.
            out.push_back(static_cast<std::uint8_t>(e.value & 0xFF));
            out.push_back(static_cast<std::uint8_t>(e.value >> 8 & 0xFF));
            break;
        case EventKind::kKeyWait:
            out.push_back(kKeyWaitToken);
            PutVarint(out, e.value);
            break;
        case EventKind::kScreen:
            out.push_back(kScreenToken);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(e.value >> (8 * i)));
            break;
        case EventKind::kScreenSame: out.push_back(kScreenSameToken); break;
        case EventKind::kEnvironment:
            out.push_back(kEnvironmentToken);
            PutText(out, e.name);
            // The flag keeps a variable that is not set apart from one set to an empty text.
            out.push_back(e.text ? 1 : 0);
            if (e.text) PutText(out, *e.text);
            break;
        case EventKind::kArguments:
            out.push_back(kArgumentsToken);
            PutVarint(out, e.list.size());
            for (const std::string& a : e.list) PutText(out, a);
            break;
        case EventKind::kCodePage:
            out.push_back(kCodePageToken);
            PutVarint(out, e.value);
            break;
        case EventKind::kVideoMode:
            out.push_back(kVideoModeToken);
            PutVarint(out, e.value);
            break;
    }
}

std::size_t TextSize(std::string_view text) { return VarintSize(text.size()) + text.size(); }

// The bytes PutToken writes for the event, worked out without writing them: the writer asks for
// every event.
std::size_t TokenSize(const Event& e) {
    // Add's size limit and EndRun's choice both rest on these sizes matching PutToken exactly.
    switch (e.kind) {
        case EventKind::kClock: return e.value < kClockWide ? 1 : 1 + VarintSize(e.value);
        case EventKind::kNoKey:
        case EventKind::kScreenSame: return 1;
        case EventKind::kKey: return 3;
        case EventKind::kScreen: return 5;
        case EventKind::kKeyWait:
        case EventKind::kCodePage:
        case EventKind::kVideoMode: return 1 + VarintSize(e.value);
        // The 2 is the token and the set flag. Name "PL" with value "NPL" takes 2 + 3 + 4 = 9
        // bytes.
        case EventKind::kEnvironment: return 2 + TextSize(e.name) + (e.text ? TextSize(*e.text) : 0);
        case EventKind::kArguments: {
            std::size_t size = 1 + VarintSize(e.list.size());
            for (const std::string& a : e.list) size += TextSize(a);
            return size;
        }
    }
    return 0;
}

// Whether a run may repeat the event: not one that carries texts, whose copies would cost a
// replay far more than the few bytes of a run.
bool Repeatable(EventKind kind) { return kind != EventKind::kEnvironment && kind != EventKind::kArguments; }

// Whether a recording can hold the event's texts.
bool TextsFit(const Event& e) {
    // The same limits ReadToken applies, so that no text is written that is too long to be read
    // back.
    if (e.name.size() > kLongestRecordedText || (e.text && e.text->size() > kLongestRecordedText)) return false;
    if (e.list.size() > kMostRecordedArguments) return false;
    for (const std::string& a : e.list) {
        if (a.size() > kLongestRecordedText) return false;
    }
    return true;
}

// What the header's texts may hold, so that they can be shown as they are: a version and a seed
// code are printable ASCII without spaces, the start time digits and its separators.
bool HeaderTextFits(std::string_view text, bool isTime) {
    for (const char c : text) {
        // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
        // 0x7F. An empty text passes.
        const bool fits = isTime ? (c >= '0' && c <= '9') || c == '-' || c == ':' || c == ' ' : c > ' ' && c < 0x7F;
        if (!fits) return false;
    }
    return true;
}

// Reads tokens with every bound checked; a fault is a message.
class Cursor {
public:
    // Holds the bytes by reference, so they must outlive the cursor and stay in place; end is
    // exclusive.
    Cursor(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end)
        : bytes_(bytes), at_(at), end_(end) {}

    std::size_t At() const { return at_; }
    bool AtEnd() const { return at_ >= end_; }
    const std::string& Fault() const { return fault_; }

    // Past the end it gives 0 and stays put, so a caller may read several fields and look at Fault
    // once afterwards.
    std::uint8_t Byte() {
        if (at_ >= end_) return Fail("it ends in the middle of an event"), 0;
        return bytes_[at_++];
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // At most ten bytes, shifts 0 to 63; a tenth that still announces another is a fault.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            // The 0 that Byte returns on a fault would otherwise pass for the number's last byte.
            if (!fault_.empty()) return 0;
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) return v;
        }
        Fail("a number in it is too long");
        return 0;
    }
    std::uint32_t Varint32() {
        const std::uint64_t v = Varint();
        if (v > 0xFFFFFFFFu) Fail("a number in it is too large");
        return static_cast<std::uint32_t>(v);
    }
    std::string Text(std::size_t longest) {
        const std::uint64_t length = Varint();
        if (!fault_.empty()) return {};
        // Compared with the bytes remaining, not as at_ + length, which a huge length could make
        // wrap round.
        if (length > longest || length > end_ - at_) return Fail("a text in it is too long"), std::string();
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        return text;
    }
    void Fail(const std::string& what) {
        // The first fault is kept, as later ones may only follow from it.
        if (fault_.empty()) fault_ = what;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
    std::string fault_;
};

enum class TokenType { kEvent, kCopy, kEnd, kFault };

// The event belongs to kEvent, the distance and length to kCopy. The type starts as kFault, so an
// early return reports failure.
struct Token {
    TokenType type = TokenType::kFault;
    Event event;
    std::size_t distance = 0;
    std::uint64_t length = 0;
};

// Checks each token by itself. Whether a run's distance and length make sense depends on the
// events before it, which is left to Open.
Token ReadToken(Cursor& in) {
    Token t;
    const std::uint8_t b = in.Byte();
    if (!in.Fault().empty()) return t;
    Event& e = t.event;
    t.type = TokenType::kEvent;
    if (b < kClockWide) {
        e.kind = EventKind::kClock;
        e.value = b;
        return t;
    }
    switch (b) {
        case kClockWide:
            e.kind = EventKind::kClock;
            e.value = in.Varint32();
            break;
        case kNoKeyToken: e.kind = EventKind::kNoKey; break;
        case kKeyToken: {
            e.kind = EventKind::kKey;
            const std::uint8_t character = in.Byte();
            const std::uint8_t scan = in.Byte();
            e.value = std::uint32_t{character} | std::uint32_t{scan} << 8;
            break;
        }
        case kKeyWaitToken:
            e.kind = EventKind::kKeyWait;
            e.value = in.Varint32();
            break;
        case kScreenToken:
            e.kind = EventKind::kScreen;
            for (int i = 0; i < 4; ++i) e.value |= std::uint32_t{in.Byte()} << (8 * i);
            break;
        case kScreenSameToken: e.kind = EventKind::kScreenSame; break;
        case kEnvironmentToken: {
            e.kind = EventKind::kEnvironment;
            e.name = in.Text(kLongestRecordedText);
            // The game asks for variables of its own naming; a name is shown when a replay parts.
            if (!HeaderTextFits(e.name, false)) in.Fail("an environment variable in it has no name the game reads");
            const std::uint8_t set = in.Byte();
            if (set > 1) in.Fail("an environment value in it is neither set nor unset");
            if (set == 1) e.text = in.Text(kLongestRecordedText);
            break;
        }
        case kArgumentsToken: {
            e.kind = EventKind::kArguments;
            const std::uint64_t count = in.Varint();
            if (count > kMostRecordedArguments) in.Fail("it has too many arguments");
            // Stops at the first fault, so too large a count reads no arguments at all.
            for (std::uint64_t i = 0; i < count && in.Fault().empty(); ++i)
                e.list.push_back(in.Text(kLongestRecordedText));
            break;
        }
        case kCodePageToken:
            e.kind = EventKind::kCodePage;
            e.value = in.Varint32();
            break;
        case kVideoModeToken:
            e.kind = EventKind::kVideoMode;
            e.value = in.Varint32();
            break;
        case kCopyToken:
            t.type = TokenType::kCopy;
            t.distance = in.Byte();
            t.length = in.Varint();
            break;
        case kEndToken: t.type = TokenType::kEnd; break;
        default: in.Fail("it holds an unknown event (byte " + std::to_string(b) + ")"); break;
    }
    // A fault in any field overrides the type set above, so a half-read event never leaves here as
    // a good one.
    if (!in.Fault().empty()) t.type = TokenType::kFault;
    return t;
}

// Lowest byte first, as Finish writes it. The caller makes sure that four bytes are there.
std::uint32_t Load32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
    return v;
}

}  // namespace

// The usual reflected CRC-32, with its table built on the first call: the text "123456789" gives
// 0xCBF43926.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Describe(const Event& e) {
    switch (e.kind) {
        case EventKind::kClock: return "a reading of the clock";
        case EventKind::kNoKey: return "a look for a key that found none";
        // Character, then scan code: 0x1C0D reads "13,28".
        case EventKind::kKey: return "the key " + std::to_string(e.value & 0xFF) + "," + std::to_string(e.value >> 8);
        case EventKind::kKeyWait: return "a wait for a key";
        case EventKind::kScreen:
        case EventKind::kScreenSame: return "a check of the screen";
        case EventKind::kEnvironment: return "the environment variable " + e.name;
        case EventKind::kArguments: return "the arguments";
        case EventKind::kCodePage: return "the code page";
        case EventKind::kVideoMode: return "the video mode";
    }
    return "an event";
}

// The writer.

RecordingWriter::RecordingWriter(const RecordingHeader& header) {
    // Open reads these fields in this same order.
    bytes_.assign(kRecordingMagic.begin(), kRecordingMagic.end());
    bytes_.push_back(kRecordingVersion);
    PutText(bytes_, header.programVersion);
    PutText(bytes_, header.seedCode);
    PutText(bytes_, header.startedAt);
    recent_.reserve(kLongestDistance);
}

namespace {
// The writer's window on the events before, kept in a vector so that the header needs no more.
const Event& Back(const std::vector<Event>& recent, std::uint64_t total, std::size_t distance) {
    // The distance must be from 1 to the smaller of total and eight, or the subtraction wraps or
    // reaches an overwritten slot. With 10 events, distance 3 is event 7 in slot 7; with 3 events,
    // distance 1 is slot 2.
    return recent[static_cast<std::size_t>((total - distance) % kLongestDistance)];
}
}  // namespace

// Either extends the open run, starts a new one or writes the event out. A refusal comes before
// any change, so the recording can still be finished.
bool RecordingWriter::Add(const Event& e) {
    // An open run is not yet in bytes_. At worst it adds 12 bytes, the end token 1, the count 10
    // and the CRC 4: 27, within kClosingBytes.
    if (events_ >= kMostRecordedEvents || !TextsFit(e) ||
        bytes_.size() + TokenSize(e) + kClosingBytes > kLargestRecording) {
        return false;
    }
    const std::uint64_t total = events_;
    const std::size_t held = total < kLongestDistance ? static_cast<std::size_t>(total) : kLongestDistance;
    auto push = [this, &e] {
        if (recent_.size() < kLongestDistance) {
            recent_.push_back(e);
        } else {
            recent_[static_cast<std::size_t>(events_ % kLongestDistance)] = e;
        }
        ++events_;
    };
    // The distance stays fixed while the ring moves on, so a run may outgrow it: A B A B A B
    // becomes A, B and a copy of distance 2, length 4.
    if (runLength_ > 0 && runLength_ < kLongestRun && e == Back(recent_, total, runDistance_)) {
        ++runLength_;
        push();
        return true;
    }
    // Has to come before the push: EndRun looks back from events_ and expects the run's last event
    // at distance 1.
    EndRun();
    // The nearest match wins. An event carrying texts skips the search and is written in full.
    for (std::size_t d = 1; d <= held && Repeatable(e.kind); ++d) {
        if (e == Back(recent_, total, d)) {
            runDistance_ = d;
            runLength_ = 1;
            push();
            return true;
        }
    }
    Literal(e);
    push();
    return true;
}

void RecordingWriter::Literal(const Event& e) { PutToken(bytes_, e); }

// Does nothing when no run is open, so Add and Finish can call it freely.
void RecordingWriter::EndRun() {
    if (runLength_ == 0) return;
    std::vector<std::uint8_t> copy{kCopyToken, static_cast<std::uint8_t>(runDistance_)};
    PutVarint(copy, runLength_);
    // A short run whose events are all still at hand may cost less as the events themselves.
    if (runLength_ <= kLongestDistance) {
        std::size_t literal = 0;
        // Distance runLength_ is the run's first event and 1 its last, so counting down keeps the
        // original order.
        for (std::size_t d = static_cast<std::size_t>(runLength_); d >= 1; --d)
            literal += TokenSize(Back(recent_, events_, d));
        // A copy takes at least three bytes. Two looks without a key cost 2 and are written as
        // they are; four cost 4 and become a copy.
        if (literal <= copy.size()) {
            for (std::size_t d = static_cast<std::size_t>(runLength_); d >= 1; --d) Literal(Back(recent_, events_, d));
            runLength_ = 0;
            return;
        }
    }
    bytes_.insert(bytes_.end(), copy.begin(), copy.end());
    runLength_ = 0;
}

// Gives the bytes away, so the writer is spent afterwards. The CRC is taken after the end token
// and count are in, and covers both.
std::vector<std::uint8_t> RecordingWriter::Finish() {
    EndRun();
    bytes_.push_back(kEndToken);
    PutVarint(bytes_, events_);
    const std::uint32_t crc = Crc32(bytes_.data(), bytes_.size());
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return std::move(bytes_);
}

// The reader.

std::variant<RecordingReader, std::string> RecordingReader::Open(std::vector<std::uint8_t> bytes,
                                                                 std::uint64_t mostEvents) {
    const std::size_t magic = kRecordingMagic.size();
    // The length is tested first, as the comparison reads the whole magic.
    if (bytes.size() < magic + 1 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), magic) != kRecordingMagic) {
        return std::string("not a recording of a shift");
    }
    // Comes before the CRC, so that a recording of another format is reported as such and not as
    // damaged.
    if (bytes[magic] != kRecordingVersion) {
        return "a recording of format " + std::to_string(bytes[magic]) +
               ", and this version of the program reads format " + std::to_string(kRecordingVersion);
    }
    // Without the size test, size() - 4 could run back into the header or wrap below zero.
    if (bytes.size() < magic + 1 + 4 || Crc32(bytes.data(), bytes.size() - 4) != Load32(bytes, bytes.size() - 4)) {
        return std::string("damaged or cut short: its check does not match");
    }
    RecordingReader reader;
    Cursor in(bytes, magic + 1, bytes.size() - 4);
    reader.header_.programVersion = in.Text(kLongestHeaderText);
    reader.header_.seedCode = in.Text(kLongestHeaderText);
    reader.header_.startedAt = in.Text(kLongestHeaderText);
    if (!in.Fault().empty()) return "damaged: " + in.Fault();
    const RecordingHeader& header = reader.header_;
    if (!HeaderTextFits(header.programVersion, false)) return std::string("damaged: its version is no version");
    if (!HeaderTextFits(header.seedCode, false)) return std::string("damaged: its seed is no code");
    if (!HeaderTextFits(header.startedAt, true)) return std::string("damaged: its start time is no time");
    reader.start_ = in.At();
    // Every token once, without keeping the events: the runs' reach and length, the count. Of the
    // events a run may reach, which carry texts (a run never repeats those).
    std::uint64_t count = 0;
    std::array<bool, kLongestDistance> carriesTexts{};
    auto push = [&carriesTexts, &count](bool texts) {
        carriesTexts[static_cast<std::size_t>(count % kLongestDistance)] = texts;
        ++count;
    };
    for (;;) {
        const Token t = ReadToken(in);
        if (t.type == TokenType::kFault) return "damaged: " + in.Fault();
        if (t.type == TokenType::kEnd) break;
        if (t.type == TokenType::kCopy) {
            // Nothing is held before the first event, so a run at the very start is refused
            // whatever its distance.
            const std::uint64_t held = count < kLongestDistance ? count : kLongestDistance;
            if (t.distance == 0 || t.distance > held || t.length == 0)
                return std::string("damaged: a run in it reaches nowhere");
            if (t.length > kLongestRun) return std::string("damaged: a run in it is longer than any recorded");
            // Only these events lie before the run; the rest repeat the run itself. Distance 2
            // with length 5 needs just two flags looked at.
            const std::uint64_t reached = t.length < t.distance ? t.length : t.distance;
            for (std::uint64_t k = 0; k < reached; ++k) {
                if (carriesTexts[static_cast<std::size_t>((count - t.distance + k) % kLongestDistance)])
                    return std::string("damaged: a run in it repeats a text");
            }
            const std::uint64_t before = count;
            // Eight pushes already fill every slot, so a run of 1000 sets 8 flags; the count is
            // then put right in one step.
            for (std::uint64_t k = 0; k < t.length && k < kLongestDistance; ++k) push(false);
            count = before + t.length;
        } else {
            push(!Repeatable(t.event.kind));
        }
        // Tested after every token, since a few bytes of runs can stand for a great many events.
        if (count > mostEvents) return std::string("damaged: it holds more events than a recorded shift");
    }
    const std::uint64_t told = in.Varint();
    if (!in.Fault().empty()) return "damaged: " + in.Fault();
    // The count must be the last thing before the CRC; bytes left between them are refused too.
    if (told != count || !in.AtEnd()) return std::string("damaged: its events do not add up");
    reader.count_ = count;
    reader.at_ = reader.start_;
    // Moved only now, because the cursor has been reading these bytes by reference.
    reader.bytes_ = std::move(bytes);
    return reader;
}

// The event returned lives in current_ and is overwritten by the next call. At the end token at_
// stays where it is, so further calls give null again.
const Event* RecordingReader::Next() {
    auto push = [this](const Event& e) {
        if (recent_.size() < kLongestDistance) {
            recent_.push_back(e);
        } else {
            recent_[static_cast<std::size_t>(read_ % kLongestDistance)] = e;
        }
        ++read_;
    };
    if (copyLeft_ == 0) {
        // Open has checked every token: none fails here.
        Cursor in(bytes_, at_, bytes_.size() - 4);
        Token t = ReadToken(in);
        if (t.type != TokenType::kEvent && t.type != TokenType::kCopy) return nullptr;
        at_ = in.At();
        if (t.type == TokenType::kEvent) {
            current_ = std::move(t.event);
            push(current_);
            return &current_;
        }
        copyDistance_ = t.distance;
        copyLeft_ = t.length;
    }
    // read_ grows with each push, so the source moves along with the copy: after A B, distance 2
    // gives A, B, A and so on.
    current_ = Back(recent_, read_, copyDistance_);
    --copyLeft_;
    push(current_);
    return &current_;
}

}  // namespace semator
