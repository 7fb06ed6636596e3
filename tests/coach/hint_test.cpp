// The coach's hint: asked at every moment from any moment of a carelessly played shift, it never
// names a code the game refuses, and following it ends the shift with exactly the least delay it
// announced first.
#include "coach/hint.h"

#include <optional>
#include <string>
#include <vector>

#include "console/formatting.h"
#include "console/language.h"
#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "simulation/delay.h"
#include "simulation/shift_seed.h"
#include "simulation/timetable.h"
#include "simulation/train_progress.h"
#include "state/game_state.h"
#include "support/careless_play.h"
#include "support/fixture.h"
#include "support/plan_at_the_keys.h"
#include "support/sanitizers.h"

namespace semator::testing {
namespace {

constexpr int kShifts = kUnderSanitizers ? 2 : 24;

// What a hint on the bottom row says, read back in English.
struct ReadHint {
    bool now = false;
    std::string code;  // empty: nothing more to type
    long least = -1;
};

std::optional<ReadHint> HintOnTheRow(const std::string& row) {
    const std::string leastWords = "Best from here: ";
    const std::size_t least = row.find(leastWords);
    if (least == std::string::npos) return std::nullopt;
    ReadHint hint;
    hint.least = std::stol(row.substr(least + leastWords.size()));
    auto codeAfter = [&row](std::size_t at) { return row.substr(at, row.find_first_of(",.", at) - at); };
    if (row.rfind("Best now: ", 0) == 0) {
        hint.now = true;
        hint.code = codeAfter(10);
    } else if (row.rfind("Wait until ", 0) == 0) {
        hint.code = codeAfter(row.find(", then ") + 7);
    } else if (row.rfind("Nothing more to type.", 0) != 0) {
        return std::nullopt;
    }
    return hint;
}

bool IsACode(const std::string& code) {
    for (Byte m = 1; m <= 14; ++m) {
        if (MovementCodeText(static_cast<MovementCode>(m)).Bytes() == code) return true;
    }
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        if (SegmentCodeText(static_cast<SegmentCode>(s)).Bytes() == code) return true;
    }
    return false;
}

// At the keys: the careless player's codes up to the moment, then at every moment H, and each
// code the hint says is for now, with H again after it, until a hint says to wait.
class HintFollower : public pc::KeyboardResident {
public:
    HintFollower(ScriptedHost& host, std::vector<PlannedCode> before, Moment from)
        : host_(host), before_(std::move(before)), from_(from) {}

    bool LetThrough(HostKey) override { return true; }
    std::optional<HostKey> KeyOfItsOwn() override {
        if (typed_ < keys_.size()) return Key(keys_[typed_++]);
        if (game.clock > game.shiftEnd) {
            if (quitTyped_) return std::nullopt;
            quitTyped_ = true;
            return Key('Q');
        }
        const Moment now{game.clock, trainWaitedFor};
        if (now.Order() < from_.Order()) return before_.KeyOfItsOwn();
        if (awaiting_) {
            const std::optional<ReadHint> hint = HintOnTheRow(host_.Row(25));
            if (!hint) {
                ADD_FAILURE() << "no hint on the bottom row at " << now.clock << ": " << host_.Row(25);
                return std::nullopt;
            }
            awaiting_ = false;
            Check(*hint);
            keys_ = "x";  // closes the hint
            if (hint->now) {
                keys_ += " " + hint->code + "\rH";
                awaiting_ = true;
            }
            typed_ = 0;
            return Key(keys_[typed_++]);
        }
        if (now == asked_) return std::nullopt;
        asked_ = now;
        awaiting_ = true;
        return Key('H');
    }
    std::optional<std::uint32_t> NextKeyAt() override { return std::nullopt; }

    std::optional<long> firstLeast;
    int hints = 0;
    int codesFollowed = 0;
    int atShortWaits = 0;

private:
    void Check(const ReadHint& hint) {
        ++hints;
        if (trainWaitedFor != 0) ++atShortWaits;
        if (!firstLeast) firstLeast = hint.least;
        EXPECT_EQ(hint.least, *firstLeast) << "at " << game.clock << "/" << int{trainWaitedFor};
        if (!hint.now) return;
        ++codesFollowed;
        ASSERT_TRUE(IsACode(hint.code)) << hint.code;
        // The code is typed once the hint has gone, after the refresh that closes the key.
        const GameState shown = game;
        RefreshInThought();
        for (Byte m = 1; m <= 14; ++m) {
            const auto movement = static_cast<MovementCode>(m);
            if (MovementCodeText(movement).Bytes() == hint.code) {
                EXPECT_EQ(int{MovementRefusal(movement)}, 0) << hint.code << " at " << game.clock;
            }
        }
        game = shown;
    }
    static HostKey Key(char c) { return KeyOfCharacter(static_cast<std::uint8_t>(c)); }

    ScriptedHost& host_;
    PlanAtTheKeys before_;
    Moment from_;
    std::string keys_;
    std::size_t typed_ = 0;
    bool awaiting_ = false;
    bool quitTyped_ = false;
    Moment asked_{0, 0};
};

class CoachOverSeeds : public Fresh {};

TEST_F(CoachOverSeeds, FollowingEveryHintFromAnyMomentEndsWithTheLeastItAnnounced) {
    int shortWaits = 0;
    for (int n = 0; n < kShifts; ++n) {
        const std::string code = "HINT" + std::to_string(n);
        SCOPED_TRACE(code);
        const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(code));
        // Moments all over the shift, none at its very end.
        const auto tick = static_cast<Tick>(kShiftStart + 1 + (n * 6007) % (kShiftEnd - kShiftStart - 30));
        std::vector<PlannedCode> careless;
        const Moment from = PlayCarelesslyInThought(facts, static_cast<unsigned>(n), tick, &careless);
        ScriptedHost game(8 * 360000);
        game.arguments = {"/COACH", "/EN"};
        HintFollower follower(game, careless, from);
        // At the slowest speed, so that each short wait takes its keys.
        const long total = PlayAtTheKeys(game, follower, code, "-----");
        ASSERT_TRUE(follower.firstLeast.has_value());
        EXPECT_EQ(total, *follower.firstLeast);
        shortWaits += follower.atShortWaits;
    }
    if (!kUnderSanitizers) {
        EXPECT_GT(shortWaits, 0) << "some hints are asked in the short wait of a late train";
    }
}

// The time a waiting hint names, read back from its English text: a whole minute as the screen's
// clock shows it, or the half minute after it as HH:MM:30.
std::optional<Tick> TimeOnTheRow(const std::string& row) {
    const std::string words = "Wait until ";
    if (row.rfind(words, 0) != 0) return std::nullopt;
    const std::string time = row.substr(words.size(), row.find(',') - words.size());
    if (time.size() != 5 && !(time.size() == 8 && time.substr(5) == ":30")) return std::nullopt;
    const auto tick = static_cast<Tick>(std::stoi(time.substr(0, 2)) * 120 + std::stoi(time.substr(3, 2)) * 2);
    return time.size() == 8 ? static_cast<Tick>(tick + 1) : tick;
}

// What following a waiting hint gives: nothing typed up to the first moment at the time it names,
// then its code there.
struct Followed {
    bool taken = false;  // the code changed the station: a segment or a train moved
    long least = 0;      // the least still reachable once it is typed
};

Followed FollowTheWait(const ShiftFacts& facts, Moment from, Tick until, const std::string& code) {
    const GameState before = game;
    Moment at = from;
    while (at.clock < until) {
        RefreshInThought();
        at = *NextMoment(at, facts.lastTick);
    }
    const GameState was = game;
    ServeInThought(TextView::Of(code));
    Followed followed;
    followed.taken = !(game.segments == was.segments);
    for (int i = 1; i <= kTrainCount; ++i) {
        followed.taken = followed.taken || game.trains[i].location != was.trains[i].location;
    }
    followed.least = FindParFrom(facts, MomentOf(facts, game, at)).minutes;
    game = before;
    return followed;
}

class CoachWaits : public Fresh {};

// The screen's clock shows whole minutes; a best plan's moment is often a half minute. The hint
// names the first whole minute at or after it, and the half minute itself only where the code
// typed at that minute is refused or costs more.
TEST_F(CoachWaits, AtTheTimeAWaitingHintNamesItsCodeIsTakenAndKeepsTheLeast) {
    languageState.language = Language::English;
    int wholeAfterHalf = 0;
    int halves = 0;
    const int shifts = kUnderSanitizers ? 2 : 16;
    for (const Byte level : {Byte{1}, Byte{5}}) {
        for (int n = 0; n < shifts; ++n) {
            const std::string seed = "HINT" + std::to_string(n);
            const ShiftFacts facts = FactsOfTheSeed(SeedValueOf(seed), level);
            for (int k = 0; k < 4; ++k) {
                const auto tick =
                    static_cast<Tick>(kShiftStart + 1 + (n * 6007 + k * 131) % (kShiftEnd - kShiftStart - 30));
                const Moment from = PlayCarelesslyInThought(facts, static_cast<unsigned>(n * 4 + k), tick);
                const Hint hint = HintFrom(facts);
                if (!hint.next || hint.now) continue;
                const std::string row = HintText(hint).Bytes();
                SCOPED_TRACE(seed + " level " + std::to_string(level) + " at " + std::to_string(from.clock) + ": " +
                             row);
                const std::optional<Tick> until = TimeOnTheRow(row);
                ASSERT_TRUE(until.has_value());
                const Tick moment = hint.next->at.clock;
                const Followed followed = FollowTheWait(facts, from, *until, hint.next->code);
                EXPECT_TRUE(followed.taken);
                EXPECT_EQ(followed.least, hint.leastMinutes);
                if (*until % 2 != 0) {
                    // A half minute only where the minute after it does not do.
                    ++halves;
                    EXPECT_EQ(*until, moment);
                    const Followed later = FollowTheWait(facts, from, static_cast<Tick>(moment + 1), hint.next->code);
                    EXPECT_TRUE(!later.taken || later.least > hint.leastMinutes);
                } else {
                    EXPECT_EQ(*until, moment + moment % 2);
                    if (moment % 2 != 0) ++wholeAfterHalf;
                }
            }
        }
    }
    if (!kUnderSanitizers) {
        EXPECT_GT(wholeAfterHalf, 0) << "some half minutes are named as the minute after";
        EXPECT_GT(halves, 0) << "some half minutes cannot wait for the minute after";
    }
}

class CoachRows : public Fresh {};

// The least delay a shift can reach: every train left standing to the shift's last tick.
long LargestDelay() {
    BuildTimetable();
    long total = 0;
    for (int i = 1; i <= kTrainCount; ++i) {
        const Tick due = game.trains[i].departureTime;
        if (due < kShiftEnd) total += CountedMinutes(static_cast<Word>(kShiftEnd - due));
    }
    return total;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every hint fits the bottom row whole, in both languages, for every delay a shift can reach:
// each code, with each movement it can be for, each train, each kind of time.
TEST_F(CoachRows, EveryHintFitsItsRowWholeForAnyDelay) {
    const long largest = LargestDelay();
    EXPECT_GE(largest, 1000);
    EXPECT_LT(largest, 10000) << "a delay of five digits";
    std::vector<std::string> codes;
    for (Byte m = 1; m <= 14; ++m) codes.push_back(MovementCodeText(static_cast<MovementCode>(m)).Bytes());
    for (Byte s = 1; s <= kSegTrackP3; ++s) {
        const std::string code = SegmentCodeText(static_cast<SegmentCode>(s)).Bytes();
        if (!code.empty()) codes.push_back(code);
    }
    for (const Language language : {Language::Polish, Language::English}) {
        languageState.language = language;
        for (const long least : {1L, 22L, 333L, 4444L, largest}) {
            const std::string end = NumberText(static_cast<Word>(least)).Bytes() +
                                    GameText(least == 1 ? TextId::HintMinute : TextId::HintMinutes).Bytes();
            for (const std::string& code : codes) {
                for (const Tick until : {Tick{0}, Tick{1279}}) {
                    for (Byte m = 1; m <= 14; ++m) {
                        for (Byte train = 0; train <= kTrainCount; ++train) {
                            Hint hint;
                            hint.leastMinutes = least;
                            hint.next = PlannedCode{Moment{until, 0}, code};
                            hint.now = until == 0;
                            hint.until = until;
                            hint.movement = static_cast<MovementCode>(m);
                            hint.train = train == 0 ? kNoTrain : train;
                            const std::string text = HintText(hint).Bytes();
                            ASSERT_TRUE(EndsWith(text, end)) << text;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace semator::testing
