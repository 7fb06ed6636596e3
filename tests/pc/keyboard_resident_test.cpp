// A program resident between the keyboard and the game: what it sees, what it types, and when.
#include <deque>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/timing.h"
#include "pc/machine.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

// Hundredths of a second since midnight, the unit of typesAt: 01:00:00.50 gives 360050. The count
// starts again at midnight, so two values compare only within one day.
std::uint32_t Now() {
    const pc::DosTime t = pc::machine().dos.GetTime();
    return t.hours * 360000u + t.minutes * 6000u + t.seconds * 100u + t.hundredths;
}

class FakeResident : public pc::KeyboardResident {
public:
    // The key is noted before the decision, so a kept key appears in seen as well. While kept is
    // 0, only a key with character 0 is held back.
    bool LetThrough(HostKey key) override {
        seen += static_cast<char>(key.character);
        return key.character != static_cast<std::uint8_t>(kept);
    }
    // Gives one key per call, and none before typesAt; with typesAt unset the keys are ready at
    // once.
    std::optional<HostKey> KeyOfItsOwn() override {
        ++asked;
        if (own.empty() || (typesAt && Now() < *typesAt)) return std::nullopt;
        const HostKey key = ScriptedHost::Char(static_cast<std::uint8_t>(own.front()));
        own.pop_front();
        return key;
    }
    // Empty when there is nothing to type, and also when keys are waiting but no moment is set for
    // them.
    std::optional<std::uint32_t> NextKeyAt() override { return own.empty() ? std::nullopt : typesAt; }
    void Flushed() override { ++flushes; }

    std::string seen;
    std::deque<char> own;
    char kept = 0;  // a key it keeps from the buffer
    std::optional<std::uint32_t> typesAt;
    int asked = 0;
    int flushes = 0;
};

class KeyboardResident : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        pc::machine().dos.SetResident(&resident);
    }
    // The machine was given the address of a fixture member, so it is detached before that member
    // is destroyed.
    void TearDown() override { pc::machine().dos.SetResident(nullptr); }

    std::string Read(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += static_cast<char>(ReadKey());
        return keys;
    }

    FakeResident resident;
};

TEST_F(KeyboardResident, TypesOnlyIntoAnEmptyBufferAfterTheKeyboardsKeys) {
    host.Type("ab");
    // The resident's keys are queued before the first read, yet they come after both keys from the
    // keyboard.
    resident.own = {'x', 'y'};
    EXPECT_EQ(Read(4), "abxy");
    EXPECT_EQ(resident.seen, "ab");
    EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardResident, AKeyItKeepsNeverReachesTheGame) {
    host.Type("abc");
    resident.kept = 'b';
    EXPECT_EQ(Read(2), "ac");
    EXPECT_EQ(resident.seen, "abc");
}

TEST_F(KeyboardResident, AReadWaitsForItsMomentWhenTheKeyboardIsSilent) {
    ReadTime();
    const std::uint32_t now = static_cast<std::uint32_t>(HundredthsOfDay());
    resident.own = {'x'};
    resident.typesAt = now + 50;
    const std::uint64_t before = host.Elapsed();
    EXPECT_EQ(Read(1), "x");  // no ScriptEnded: the host was never asked to wait for a key
    // The key is due 50 hundredths ahead; the bounds allow ten either way for the steps of the
    // clock.
    EXPECT_GE(host.Elapsed() - before, 40u);
    EXPECT_LE(host.Elapsed() - before, 60u);
}

TEST_F(KeyboardResident, AWaitEndsWhenItWillType) {
    ReadTime();
    const std::uint32_t now = static_cast<std::uint32_t>(HundredthsOfDay());
    resident.own = {'x'};
    resident.typesAt = now + 20;
    // The wait asks for now + 100 but must stop at now + 20, the earlier of the two moments.
    IdleUntil(static_cast<std::int32_t>(now + 100));
    EXPECT_EQ(host.lastIdleTarget, now + 20);
    // A moment after the wait's end changes nothing.
    resident.typesAt = now + 200;
    IdleUntil(static_cast<std::int32_t>(now + 100));
    EXPECT_EQ(host.lastIdleTarget, now + 100);
}

TEST_F(KeyboardResident, HearsOfAFlush) {
    host.Type("ab");
    FlushKeys();
    EXPECT_EQ(resident.flushes, 1);
    EXPECT_TRUE(resident.seen.empty()) << "flushed keys are dropped unseen";
}

}  // namespace
}  // namespace semator::testing
