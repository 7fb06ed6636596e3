#include "recording/recording.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>

#include "support/sanitizers.h"

namespace semator::testing {
namespace {

Event Clock(std::uint32_t delta) { return Event(EventKind::kClock, delta); }
Event NoKey() { return Event(EventKind::kNoKey); }
Event Key(std::uint8_t c, std::uint8_t scan) {
    return Event(EventKind::kKey, std::uint32_t{c} | std::uint32_t{scan} << 8);
}
Event Same() { return Event(EventKind::kScreenSame); }
Event Screen(std::uint32_t check) { return Event(EventKind::kScreen, check); }

const RecordingHeader kHeader{"1.2.3", "TATRY7", "2025-03-07 09:31:12"};

// Events of each kind, values near every boundary of their encoding.
std::vector<Event> EveryKind() {
    Event environment(EventKind::kEnvironment);
    environment.name = "PL";
    environment.text = "Mazovia";
    Event unset(EventKind::kEnvironment);
    unset.name = "PL";
    Event arguments(EventKind::kArguments);
    arguments.list = {"/MONO", "", "PL=NPL", std::string("a\0b", 3)};
    return {Event(EventKind::kVideoMode, 7),
            Event(EventKind::kCodePage, 852),
            environment,
            unset,
            arguments,
            Clock(29'000'000),
            Clock(0),
            Clock(159),
            Clock(160),
            Clock(0xFFFFFFFFu),
            NoKey(),
            Key(0, 59),
            Key(255, 255),
            Event(EventKind::kKeyWait, 0),
            Event(EventKind::kKeyWait, 123456),
            Screen(0),
            Screen(0xDEADBEEF),
            Same()};
}

std::vector<Event> ReadBack(const std::vector<std::uint8_t>& bytes, RecordingHeader* header = nullptr) {
    auto opened = RecordingReader::Open(bytes);
    if (auto* fault = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *fault;
        return {};
    }
    RecordingReader& reader = std::get<RecordingReader>(opened);
    if (header != nullptr) *header = reader.Header();
    std::vector<Event> events;
    while (const Event* e = reader.Next()) events.push_back(*e);
    EXPECT_EQ(reader.EventsRead(), reader.EventCount());
    return events;
}

std::vector<std::uint8_t> Written(const std::vector<Event>& events, const RecordingHeader& header = kHeader) {
    RecordingWriter writer(header);
    for (const Event& e : events) EXPECT_TRUE(writer.Add(e));
    return writer.Finish();
}

TEST(Recording, GivesBackEveryEventAndTheHeader) {
    RecordingHeader header;
    EXPECT_EQ(ReadBack(Written(EveryKind()), &header), EveryKind());
    EXPECT_EQ(header.programVersion, "1.2.3");
    EXPECT_EQ(header.seedCode, "TATRY7");
    EXPECT_EQ(header.startedAt, "2025-03-07 09:31:12");
    EXPECT_EQ(ReadBack(Written({}, {})), std::vector<Event>{});
}

// The check at the end is the CRC-32 that zip, PNG and the crc32 tool compute (their check value
// of "123456789"), little-endian, over every byte before it.
TEST(Recording, ItsCheckIsTheCommonCrc32OfTheBytesBeforeIt) {
    const std::string nine = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(nine.data()), nine.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    const std::vector<std::uint8_t> bytes = Written(EveryKind());
    const std::uint32_t check = Crc32(bytes.data(), bytes.size() - 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[bytes.size() - 4 + i], (check >> (8 * i)) & 0xFF) << i;
}

TEST(Recording, AWaitingLoopCostsNextToNothing) {
    // A tick at the slowest speed on a host that polls: a hundred times the same three events.
    std::vector<Event> events = {Clock(3), Screen(77)};
    for (int i = 0; i < 100; ++i) {
        for (const Event& e : {Clock(1), NoKey(), Same()}) events.push_back(e);
    }
    events.push_back(Key('q', 16));
    const std::vector<std::uint8_t> bytes = Written(events);
    EXPECT_EQ(ReadBack(bytes), events);
    EXPECT_LT(bytes.size(), Written({}).size() + 20);
}

TEST(Recording, RandomStreamsComeBackAsTheyWent) {
    // Events drawn from a few, so that runs of every length and distance start and break off.
    std::mt19937 rng(7);
    const std::vector<Event> pool = {Clock(0), Clock(1), Clock(51), NoKey(), Same(), Screen(5), Key('L', 38)};
    for (int round = 0; round < 200; ++round) {
        std::vector<Event> events;
        const std::size_t length = rng() % 300;
        for (std::size_t i = 0; i < length; ++i) {
            // Now and then the same few again.
            if (events.size() > 8 && rng() % 3 == 0) {
                const std::size_t d = 1 + rng() % 8;
                for (std::size_t k = rng() % 20; k > 0; --k) events.push_back(events[events.size() - d]);
            } else {
                events.push_back(pool[rng() % pool.size()]);
            }
        }
        ASSERT_EQ(ReadBack(Written(events)), events) << "round " << round;
    }
}

std::string FaultOf(const std::vector<std::uint8_t>& bytes) {
    auto opened = RecordingReader::Open(bytes);
    const std::string* fault = std::get_if<std::string>(&opened);
    return fault != nullptr ? *fault : "";
}

// Bytes with the check at the end made right again, as a careless editor or another program
// might leave them.
std::vector<std::uint8_t> Rechecked(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 4) return bytes;
    const std::uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return bytes;
}

TEST(Recording, WhatIsWrongWithABadFileIsOneLine) {
    const std::vector<std::uint8_t> good = Written(EveryKind());
    const std::size_t magic = kRecordingMagic.size();
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[magic] = 9;
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::vector<std::uint8_t> unknownToken = good;
    // The first token after the header: the video mode. 0xAC is no token.
    const std::size_t firstToken = magic + 1 + 1 + 5 + 1 + 6 + 1 + 19;
    unknownToken[firstToken] = 0xAC;
    std::vector<std::uint8_t> runFromNowhere(good.begin(), good.begin() + static_cast<long>(firstToken));
    for (std::uint8_t b : {0xAA, 0x01, 0x05, 0xAB, 0x05, 0, 0, 0, 0}) runFromNowhere.push_back(b);
    std::vector<std::uint8_t> countWrong = good;
    countWrong[good.size() - 5] ^= 1;  // the number of events, just before the check
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, "not a recording"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a recording"},
        {"only the magic", std::vector<std::uint8_t>(kRecordingMagic.begin(), kRecordingMagic.end()),
         "not a recording"},
        {"another format", otherVersion, "format 9"},
        {"a byte changed", flipped, "damaged or cut short"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 9), "damaged or cut short"},
        {"an unknown event", Rechecked(unknownToken), "unknown event"},
        {"a run from nowhere", Rechecked(runFromNowhere), "reaches nowhere"},
        {"a wrong count", Rechecked(countWrong), "do not add up"},
    };
    for (const Case& c : cases) {
        const std::string fault = FaultOf(c.bytes);
        EXPECT_NE(fault.find(c.says), std::string::npos) << c.what << ": " << fault;
        EXPECT_EQ(fault.find('\n'), std::string::npos) << c.what;
    }
}

TEST(Recording, EveryCutAndEveryByteChangedIsRefused) {
    const std::vector<std::uint8_t> good = Written(EveryKind());
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_NE(FaultOf(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size))), "") << size;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::vector<std::uint8_t> bad = good;
        bad[at] ^= 0x41;
        EXPECT_NE(FaultOf(bad), "") << at;
        // With the check made right again the file may still parse; it must not crash.
        auto opened = RecordingReader::Open(Rechecked(bad));
        if (auto* reader = std::get_if<RecordingReader>(&opened)) {
            while (reader->Next() != nullptr) {
            }
        }
    }
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A file made by hand, as a hostile one would be: the header's texts, the tokens, the end with
// the number of events the tokens stand for, and a right check.
std::vector<std::uint8_t> Crafted(const std::vector<std::string>& header, const std::vector<std::uint8_t>& tokens,
                                  std::uint64_t events) {
    std::vector<std::uint8_t> bytes(kRecordingMagic.begin(), kRecordingMagic.end());
    bytes.push_back(kRecordingVersion);
    for (const std::string& text : header) {
        PutVarint(bytes, text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.insert(bytes.end(), tokens.begin(), tokens.end());
    bytes.push_back(0xAB);
    PutVarint(bytes, events);
    for (int i = 0; i < 4; ++i) bytes.push_back(0);
    return Rechecked(bytes);
}
const std::vector<std::string> kPlainHeader = {"1.2.3", "", "2025-03-07 09:31:12"};

// A clock reading of no time, then runs of it: each token (0xAA, distance 1, length) so long.
std::vector<std::uint8_t> RunsOfEqualReadings(std::size_t runs, std::uint64_t length) {
    std::vector<std::uint8_t> tokens = {0};
    for (std::size_t i = 0; i < runs; ++i) {
        tokens.push_back(0xAA);
        tokens.push_back(1);
        PutVarint(tokens, length);
    }
    return Crafted(kPlainHeader, tokens, 1 + runs * length);
}

Event Arguments(std::size_t count, std::size_t length) {
    Event e(EventKind::kArguments);
    e.list.assign(count, std::string(length, 'a'));
    return e;
}

Event PlainLetters(std::size_t length) {
    Event e(EventKind::kEnvironment);
    e.name = "PL";
    e.text = std::string(length, 'n');
    return e;
}

TEST(Recording, WhatTheGameRecordsItReadsBack) {
    // Anything a process can be given: an argument or a variable of up to 128 KB, a million
    // arguments. Read once, each goes into the file as it is, never as a run.
    const std::vector<std::vector<Event>> cases = {
        {Arguments(1025, 1)},
        {Arguments(1, (64 << 10) + 1)},
        {Arguments(2, kLongestRecordedText)},
        {PlainLetters(70 << 10), PlainLetters(70 << 10), PlainLetters(70 << 10)},
        {Arguments(3, 5), Arguments(3, 5), Clock(0), Arguments(3, 5)},
        {Event(EventKind::kVideoMode, 3), Arguments(kMostRecordedArguments, 0)},
    };
    for (const std::vector<Event>& events : cases) {
        const std::vector<std::uint8_t> bytes = Written(events);
        EXPECT_EQ(ReadBack(bytes), events) << events.size() << " events, " << bytes.size() << " bytes";
    }
}

TEST(Recording, TheWriterRefusesWhatAReaderWouldRefuse) {
    struct Case {
        const char* what;
        Event event;
    };
    Event longName(EventKind::kEnvironment);
    longName.name = std::string(kLongestRecordedText + 1, 'N');
    const Case cases[] = {
        {"a text too long", Arguments(1, kLongestRecordedText + 1)},
        {"a variable too long", PlainLetters(kLongestRecordedText + 1)},
        {"a name too long", longName},
        {"too many arguments", Arguments(kMostRecordedArguments + 1, 0)},
    };
    for (const Case& c : cases) {
        RecordingWriter writer(kHeader);
        EXPECT_TRUE(writer.Add(Clock(5)));
        EXPECT_FALSE(writer.Add(c.event)) << c.what;
        EXPECT_EQ(ReadBack(writer.Finish()), std::vector<Event>{Clock(5)}) << c.what;
    }
    // Texts that fit, but not in the bytes a recording may have.
    RecordingWriter writer(kHeader);
    std::size_t added = 0;
    while (writer.Add(Arguments(16, kLongestRecordedText))) ++added;
    const std::vector<std::uint8_t> bytes = writer.Finish();
    EXPECT_LE(bytes.size(), kLargestRecording);
    EXPECT_EQ(ReadBack(bytes).size(), added);
}

TEST(Recording, ALongWaitTakesAFewBytesForEachRunAndReadsBack) {
    // A game polling through a wait of hours: three events a hundredth.
    RecordingWriter writer(kHeader);
    const std::uint64_t hundredths = 200'000;
    for (std::uint64_t i = 0; i < hundredths; ++i) {
        for (const Event& e : {Clock(1), NoKey(), Same()}) ASSERT_TRUE(writer.Add(e));
    }
    const std::vector<std::uint8_t> bytes = writer.Finish();
    EXPECT_LT(bytes.size(), 5 * (3 * hundredths / kLongestRun + 10));
    auto opened = RecordingReader::Open(bytes);
    ASSERT_TRUE(std::holds_alternative<RecordingReader>(opened)) << std::get<std::string>(opened);
    EXPECT_EQ(std::get<RecordingReader>(opened).EventCount(), 3 * hundredths);
    // Past what a recording holds the writer takes no more (16 million events: too slow under the
    // sanitizers).
    if (kUnderSanitizers) return;
    RecordingWriter full(kHeader);
    std::uint64_t taken = 0;
    while (full.Add(Clock(0)) && taken <= kMostRecordedEvents) ++taken;
    EXPECT_EQ(taken, kMostRecordedEvents);
    EXPECT_EQ(FaultOf(full.Finish()), "");
}

TEST(Recording, AHostileFileIsRefusedBeforeItCostsAReplayMoreThanItsSize) {
    // The arguments "aaa" "aaa", then a run of them; a clock reading and a run reaching them; a
    // clock reading and a run of it alone.
    const std::vector<std::uint8_t> repeatedArguments = {0xA7, 2, 3, 'a', 'a', 'a', 3, 'a', 'a', 'a', 0xAA, 1, 100};
    const std::vector<std::uint8_t> argumentsBehindARun = {0xA7, 2,   3,   'a', 'a',  'a', 3,
                                                           'a',  'a', 'a', 0,   0xAA, 2,   100};
    const std::vector<std::uint8_t> runAfterArguments = {0xA7, 2, 3, 'a', 'a', 'a', 3, 'a', 'a', 'a', 0, 0xAA, 1, 100};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;  // empty: opens
    };
    const Case cases[] = {
        {"a run of equal readings near 2^28 in some bytes", RunsOfEqualReadings(1, (1u << 28) - 64), "longer than any"},
        {"one run too long", RunsOfEqualReadings(1, kLongestRun + 1), "longer than any"},
        {"runs as long as any", RunsOfEqualReadings(20, kLongestRun), ""},
        {"more events than a recorded shift", RunsOfEqualReadings(kMostRecordedEvents / kLongestRun, kLongestRun),
         "more events"},
        {"a run of the arguments", Crafted(kPlainHeader, repeatedArguments, 1 + 100), "repeats a text"},
        {"a run reaching back to the arguments", Crafted(kPlainHeader, argumentsBehindARun, 2 + 100), "repeats a text"},
        {"a run after the arguments", Crafted(kPlainHeader, runAfterArguments, 2 + 100), ""},
        {"a start time with escapes", Crafted({"1.2.3", "", "\x1b]0;owned\x07\x1b[2J"}, {0}, 1), "start time"},
        {"a start time over two lines", Crafted({"1.2.3", "", "2025-03-07\nSeed: FAKE"}, {0}, 1), "start time"},
        {"a start time not UTF-8", Crafted({"1.2.3", "", "2025-03-07 \xff\xfe"}, {0}, 1), "start time"},
        {"a seed with a space", Crafted({"1.2.3", "A B", "2025-03-07 09:31:12"}, {0}, 1), "seed"},
        {"a version with an escape", Crafted({"1.2\x1b[H", "", ""}, {0}, 1), "version"},
        {"a variable named with an escape", Crafted(kPlainHeader, {0xA6, 3, 'P', 0x1b, 'L', 0}, 1), "no name"},
        {"a variable of the game's naming", Crafted(kPlainHeader, {0xA6, 2, 'P', 'L', 0}, 1), ""},
        {"the header as written", Crafted(kPlainHeader, {0}, 1), ""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(FaultOf(c.bytes).find(c.says), std::string::npos) << c.what << ": " << FaultOf(c.bytes);
        if (*c.says == '\0') {
            EXPECT_EQ(FaultOf(c.bytes), "") << c.what;
        }
    }
    // A tighter bound of a caller's own (a server's): a file of more events is refused unread.
    const std::vector<std::uint8_t> twenty = RunsOfEqualReadings(20, kLongestRun);
    EXPECT_TRUE(std::holds_alternative<RecordingReader>(RecordingReader::Open(twenty, 20 * kLongestRun + 1)));
    EXPECT_NE(std::get<std::string>(RecordingReader::Open(twenty, 20 * kLongestRun)).find("more events"),
              std::string::npos);
}

}  // namespace
}  // namespace semator::testing
