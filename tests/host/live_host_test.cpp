#include "host/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "console/keyboard.h"
#include "pc/machine.h"
#include "shell/reset.h"
#include "simulation/announcement.h"
#include "simulation/game_clock.h"

namespace semator::testing {
namespace {

constexpr std::int64_t kNanosPerHundredth = DayClock::kNanosPerStep;
constexpr std::int64_t kStartOfDay = 8LL * 3600 * 1'000'000'000;
// What one reading of the clock costs the program: a game that polls without sleeping reads it
// a hundred thousand times a second.
constexpr std::int64_t kReadingCost = 10'000;

// The waiting policy of the hosts with a player at them, on virtual time: sleeping moves time on
// to its deadline or to the next key typed, each reading of the clock costs a little, and the
// readings and the sleeps are counted.
class VirtualLiveHost : public LiveHost {
public:
    VirtualLiveHost() : LiveHost(DayClock(kStartOfDay, 0)) {}

    std::uint32_t ReadClock() override {
        ++readings;
        now_ += kReadingCost;
        return LiveHost::ReadClock();
    }
    void WriteStandardOutput(std::span<const std::uint8_t>) override {}
    std::optional<std::string> Environment(std::string_view) override { return std::nullopt; }
    std::vector<std::string> Arguments() override { return {}; }
    std::uint16_t CountryCodePage() override { return 852; }

    // A key typed that many hundredths from now.
    void TypeAfter(std::int64_t hundredths, char c) { typed_.push_back({now_ + hundredths * kNanosPerHundredth, c}); }
    std::int64_t Hundredths() const { return now_ / kNanosPerHundredth; }

    // A press of the pointer now, after the keys already typed.
    void PressNow(PointerPress press) {
        TakeTypedKeys();
        Enqueue(PlayerInput{{}, press});
    }
    void ShowOverBottomRow(const std::optional<BottomRowCells>& cells) override { shownOver.push_back(cells); }

    // The player has gone away (a hidden page): asked once, the host types a P.
    bool PauseWanted() override {
        ++pauseAsks;
        return std::exchange(pauseWanted, false);
    }

    unsigned readings = 0;
    unsigned sleeps = 0;
    bool pauseWanted = false;
    unsigned pauseAsks = 0;
    std::vector<std::optional<BottomRowCells>> shownOver;  // each call, in order

protected:
    void Prepare() override { TakeTypedKeys(); }
    void Present() override {}
    void Await(std::optional<std::int64_t> deadline) override {
        std::int64_t until = deadline ? *deadline : typed_.empty() ? now_ : typed_.front().at;
        if (!typed_.empty()) until = std::min(until, typed_.front().at);
        if (until > now_) {
            ++sleeps;
            now_ = until;
        }
        TakeTypedKeys();
    }
    std::int64_t SteadyNow() const override { return now_; }
    std::int64_t WallTimeOfDay() const override { return kStartOfDay + now_; }

private:
    struct Typed {
        std::int64_t at;
        char c;
    };
    void TakeTypedKeys() {
        while (!typed_.empty() && typed_.front().at <= now_) {
            Enqueue(HostKey{static_cast<std::uint8_t>(typed_.front().c), 0});
            typed_.pop_front();
        }
    }

    std::int64_t now_ = 0;
    std::deque<Typed> typed_;
};

class LiveHostWaits : public ::testing::Test {
protected:
    void SetUp() override { ResetEverything(host); }
    VirtualLiveHost host;
};

// The announcement shows for two seconds and reads no key meanwhile. A key typed during it, or
// one already in the keyboard buffer, must not keep the host awake: the pause sleeps to its end.
TEST_F(LiveHostWaits, APauseThatServesNoKeysSleepsToItsEndWhateverKeysWait) {
    struct Case {
        const char* what;
        bool keyInBufferBefore;
        std::int64_t typedAfter;  // hundredths from the start of the pause; negative: none
    };
    const Case cases[] = {
        {"no key", false, -1},
        {"a key typed during the pause", false, 50},
        {"a key in the buffer before it", true, -1},
        {"both", true, 50},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.keyInBufferBefore) {
            host.TypeAfter(0, 'x');
            ASSERT_TRUE(KeyPressed()) << c.what;
        }
        if (c.typedAfter >= 0) host.TypeAfter(c.typedAfter, 'y');
        const std::int64_t before = host.Hundredths();
        host.readings = host.sleeps = 0;
        ShowAnnouncement(0x0E, "Pociąg"_cp, {});
        // A handful of readings and one or two sleeps, not one reading every few microseconds.
        EXPECT_LE(host.readings, 8u) << c.what;
        EXPECT_LE(host.sleeps, 3u) << c.what;
        EXPECT_GE(host.Hundredths() - before, 200) << c.what;
        EXPECT_LE(host.Hundredths() - before, 202) << c.what;
        // The keys still wait, to be served after it.
        const std::size_t keys = (c.keyInBufferBefore ? 1u : 0u) + (c.typedAfter >= 0 ? 1u : 0u);
        EXPECT_EQ(pc::machine().dos.KeysWaiting(), keys) << c.what;
    }
}

// The keys a wait served, at the moment of virtual time each was served.
VirtualLiveHost* servingHost = nullptr;
std::vector<std::int64_t> servedAt;
void NoteServed(Byte) { servedAt.push_back(servingHost->Hundredths()); }

// A wait that serves keys serves a key as soon as it comes, and keys typed together one right
// after the other.
TEST_F(LiveHostWaits, AWaitThatServesKeysServesThemWhenTheyCome) {
    servingHost = &host;
    servedAt.clear();
    const std::int64_t start = host.Hundredths();
    host.TypeAfter(10, 'x');
    host.TypeAfter(20, 'y');
    host.TypeAfter(20, 'z');
    WaitTick(50, NoteServed);
    EXPECT_EQ(servedAt, (std::vector<std::int64_t>{start + 10, start + 20, start + 20}));
    EXPECT_GE(host.Hundredths() - start, 51);
    servingHost = nullptr;
}

// The keys a wait served, as text.
std::string servedKeys;
void NoteKey(Byte key) { servedKeys += static_cast<char>(key); }

// A player gone away pauses the game as P does: the P comes while the program waits on the clock,
// where the main loop serves it as a command key, and never into a wait for a key (the code entry,
// a question), where it would be a letter typed.
TEST_F(LiveHostWaits, APlayerGoneAwayPausesTheGameOnlyWhileItWaitsOnTheClock) {
    servedKeys.clear();
    host.pauseWanted = true;
    WaitTick(50, NoteKey);
    EXPECT_EQ(servedKeys, "P");

    SetUp();
    host.pauseWanted = true;
    host.pauseAsks = 0;
    host.TypeAfter(30, 'x');
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(host.pauseAsks, 0u);
    EXPECT_TRUE(host.pauseWanted);
}

TEST_F(LiveHostWaits, APressIsAnsweredWhenTheProgramLooksForItsKeyAndItsKeysComeFirst) {
    std::vector<PointerPress> asked;
    bool later = true;
    host.pointer = [&](const PointerPress& press) {
        asked.push_back(press);
        PointerAnswer answer;
        answer.later = std::exchange(later, false);
        if (!answer.later) answer.keys = {{'a', 30}, {'b', 48}};
        return answer;
    };
    host.PressNow({5, 22, false});
    host.TypeAfter(0, 'c');
    // The first answer asks to wait: nothing now, the press kept.
    EXPECT_EQ(host.PollKey(), std::nullopt);
    std::string keys;
    while (auto key = host.PollKey()) keys += static_cast<char>(key->character);
    EXPECT_EQ(keys, "abc");
    EXPECT_EQ(asked, (std::vector<PointerPress>{{5, 22, false}, {5, 22, false}}));
}

TEST_F(LiveHostWaits, WhatAPressShowsStaysUntilTheNextKey) {
    BottomRowCells cells{};
    cells[0] = 'Z' << 8 | 0x0B;
    host.pointer = [&](const PointerPress&) {
        PointerAnswer answer;
        answer.shown = cells;
        return answer;
    };
    host.PressNow({1, 22, true});
    EXPECT_EQ(host.PollKey(), std::nullopt);
    ASSERT_EQ(host.shownOver.size(), 1u);
    EXPECT_EQ(host.shownOver[0], cells);
    host.TypeAfter(0, 'x');
    EXPECT_EQ(host.PollKey(), (HostKey{'x', 0}));
    ASSERT_EQ(host.shownOver.size(), 2u);
    EXPECT_EQ(host.shownOver[1], std::nullopt);
    // Without a pointer a press is dropped.
    host.pointer = nullptr;
    host.PressNow({1, 22, false});
    EXPECT_EQ(host.PollKey(), std::nullopt);
    EXPECT_EQ(host.shownOver.size(), 2u);
}

}  // namespace
}  // namespace semator::testing
