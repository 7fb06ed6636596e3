#include "recording/recording.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>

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
    for (const Event& e : events) writer.Add(e);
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

}  // namespace
}  // namespace semator::testing
