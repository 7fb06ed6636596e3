/*
 * Runs the operation-code entry on scripted keys and checks what it leaves in the segments, the
 * trains, the bottom line of the screen and the clock. Enter queues the keys and runs the entry,
 * which ends by itself or stops when the script is used up. The tests then read the shared game,
 * console and host state, so a table test calls Restart for each case and sets up segments, clock
 * and train before Enter. Messages are taken from what the host saw during the entry, because the
 * screen is already restored when the entry returns.
 */
#include "interlocking/operation_codes.h"
#include "display/static_screen.h"

#include <string>
#include <vector>

#include "console/video.h"
#include "display/colour_scheme.h"
#include "interlocking/movements.h"
#include "pc/machine.h"
#include "shell/start_up.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/interlocking_fixture.h"
#include "support/screen_dump.h"
#include "support/screen_snapshot.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

constexpr HostKey kEsc = {27, 0x01};

// Every segment that some route needs, conflicting legs included: each movement is possible.
const std::vector<int> kEveryRoute = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18};
// Sets the segments directly, because codes could not build this state: 2 and 6, for example, are
// legs of one switch and block each other.
void SetEveryRoute() { SetOnly(kEveryRoute); }

// The text without its trailing spaces.
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // A text of blanks alone comes out empty, so "no message" compares equal to "". Leading spaces
    // stay, which is why the expected messages begin with one.
    return s;
}

class OperationCodes : public Interlocking {
protected:
    void SetUp() override { Restart(); }

    // Repeats the fixture's whole set-up, so that one test can run many cases without a segment,
    // train or message of the last case reaching the next. The readings are cleared last, after
    // the station is drawn, so that a case begins with none.
    void Restart() {
        Interlocking::SetUp();
        TakeScreen();
        DrawStation();
        host.readings.clear();
    }

    // Types the keys and runs the entry; true when it ended, false when the keys ran out first.
    bool Enter(const std::string& keys) {
        // The whole script is queued before the entry starts. Without a "\r" or Esc in it the
        // entry asks for a key that isn't there, and ScriptEnded brings control back here.
        host.Type(keys);
        try {
            EnterOperationCode();
        } catch (const ScriptEnded&) {
            // The entry was cut off while still open, so its prompt and echo are still on the
            // screen for the caller to inspect.
            return false;
        }
        return true;
    }

    // The message shown in the refusal colour during the entry, as UTF-8 without trailing spaces.
    std::string MessageSeen() const { return Trimmed(Utf8Of(host.RefusalSeen())); }
};

TEST(OperationCodeKeys, AreBackspaceEnterEscDigitsAndCapitals) {
    const CharSet expected = {0x00, 0x21, 0x00, 0x08, 0x00, 0x00, 0xFF, 0x03, 0xFE, 0xFF, 0xFF, 0x07};
    EXPECT_EQ(kOperationCodeKeys, expected);
}

struct ToggleCase {
    std::string typed;
    std::vector<int> segments;  // set afterwards, from none set
};

// A code of two places works in either order, and a switch name alone throws that switch: with
// nothing set, L4 sets 10 and R3 sets 2. In "ZRR4\b3" the Backspace removes the 4, so ZRR3 is
// entered and segment 1 set.
TEST_F(OperationCodes, SegmentAndSwitchCodesToggle) {
    const std::vector<ToggleCase> cases = {
        {"ZRR3", {1}},
        {"R3ZR", {1}},
        {"R3R2", {2}},
        {"R2R3", {2}},
        {"R2R1", {3}},
        {"R1R2", {3}},
        {"R1P1", {4}},
        {"P1R1", {4}},
        {"R2P2", {5}},
        {"P2R2", {5}},
        {"R3P3", {6}},
        {"P3R3", {6}},
        {"P3L1", {7}},
        {"L1P3", {7}},
        {"L1RL", {8}},
        {"RLL1", {8}},
        {"L1L2", {9}},
        {"L2L1", {9}},
        {"L3L4", {10}},
        {"L4L3", {10}},
        {"P1L4", {11}},
        {"L4P1", {11}},
        {"L4CC", {12}},
        {"CCL4", {12}},
        {"P2L2", {13}},
        {"L2P2", {13}},
        {"L2L3", {14}},
        {"L3L2", {14}},
        {"P1P1", {16}},
        {"P2P2", {17}},
        {"P3P3", {18}},
        {"L4", {10}},
        {"L2", {9}},
        {"L1", {7}},
        {"R2", {5}},
        {"R3", {2}},
        // Typing: lower case, and Backspace, also on an empty entry.
        {"r3zr", {1}},
        {"l4", {10}},
        {"ZRR4\b3", {1}},
        {"\b\bP3P3", {18}},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Restart();
        // Taken after Restart and before the entry, so that the comparison below covers just what
        // the entry drew.
        const ScreenSnapshot before = Snapshot();
        ASSERT_TRUE(Enter(c.typed + "\r"));
        EXPECT_EQ(SetSegments(), c.segments);
        EXPECT_EQ(MessageSeen(), "");
        // Holds although a segment has just changed: the entry puts the old picture back and
        // leaves showing the new state to others.
        EXPECT_TRUE(ChangedCells(before, Snapshot()).empty()) << "the screen is restored";
        EXPECT_FALSE(console.screenCopy);
    }
}

// From no leg set, the first R3 sets leg 2 and the second exchanges it for leg 6.
TEST_F(OperationCodes, ASwitchCodeThrowsTheSwitchAgain) {
    ASSERT_TRUE(Enter("R3\r"));
    ASSERT_TRUE(Enter("R3\r"));
    EXPECT_EQ(SetSegments(), (std::vector<int>{6}));
}

// For a refused movement, from and to are the same place and message holds the refusal.
struct MovementCase {
    std::string typed;
    int train;
    LocationCode from;
    LocationCode to;  // the train's location afterwards
    std::string message;
};

// With every segment set and the clock late, neither a missing route nor the time can refuse a
// movement. What remains is the direction: P3ZR, P1ZR and CCP1 leave the train where it stood and
// show the message.
TEST_F(OperationCodes, EachMovementCodeOrdersItsMovement) {
    const std::string reverse = "Odwrotny kierunek ruchu.";
    // clang-format off
    const std::vector<MovementCase> cases = {
        {"ZRP3", 3, kBeforeZR, kOnP3, ""},
        {"P3ZR", 1, kOnP3, kOnP3, " " + reverse},
        {"ZRP2", 3, kBeforeZR, kOnP2, ""},
        {"P2ZR", 1, kOnP2, kAtSzczawne, ""},
        {"ZRP1", 2, kBeforeZR, kOnP1, ""},
        {"P1ZR", 1, kOnP1, kOnP1, " " + reverse},
        {"P1CC", 2, kOnP1, kAtDuszatyn, ""},
        {"CCP1", 2, kBeforeCC, kBeforeCC, " " + reverse},
        {"P2CC", 2, kOnP2, kAtDuszatyn, ""},
        {"CCP2", 1, kBeforeCC, kOnP2, ""},
        {"P2RL", 3, kOnP2, kAtKomancza, ""},
        {"RLP2", 5, kBeforeRL, kOnP2, ""},
        {"P3RL", 3, kOnP3, kAtKomancza, ""},
        {"RLP3", 5, kBeforeRL, kOnP3, ""},
        {"zrp3", 3, kBeforeZR, kOnP3, ""},
    };
    // clang-format on
    for (const MovementCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Restart();
        game.clock = 1000;  // past every departure of the trains used
        SetEveryRoute();
        Place(c.train, c.from);
        ASSERT_TRUE(Enter(c.typed + "\r"));
        EXPECT_EQ(game.trains[c.train].location, c.to);
        EXPECT_EQ(MessageSeen(), c.message);
        EXPECT_EQ(SetSegments(), kEveryRoute) << "movements leave the segments as they are";
    }
}

struct ShorthandCase {
    const char* name;
    std::string typed;
    // Movements whose ready flag is raised before the entry; their order in the list has no
    // effect.
    std::vector<int> ready;
    int train;
    LocationCode from;
    LocationCode to;
    std::string message;
};

// A refusal shows which movement was picked. With P2CC, P2RL and P2ZR ready, train 3 on P2 is
// refused as going the wrong way, so P2CC was tried and the search went no further. Without P2CC
// the same train leaves by P2RL.
TEST_F(OperationCodes, AHoldingPlaceOrdersItsFirstReadyMovement) {
    const std::string wrongWay = " Błędna droga.";
    const std::string noSuchCode = " Nie ma takich zwrotnic.";
    const std::vector<ShorthandCase> cases = {
        {"P1 with P1CC ready", "P1", {kP1CC}, 2, kOnP1, kAtDuszatyn, ""},
        {"P1 with P1CC not ready", "P1", {}, 2, kOnP1, kOnP1, noSuchCode},
        {"P2: P2CC comes before P2RL and P2ZR", "P2", {kP2ZR, kP2RL, kP2CC}, 3, kOnP2, kOnP2, wrongWay},
        {"P2: P2RL comes before P2ZR", "P2", {kP2ZR, kP2RL}, 3, kOnP2, kAtKomancza, ""},
        {"P2 with P2ZR ready", "P2", {kP2ZR}, 1, kOnP2, kAtSzczawne, ""},
        {"P2 with none ready", "P2", {kZRP2, kRLP2, kCCP2}, 1, kOnP2, kOnP2, noSuchCode},
        {"P3 with P3RL ready", "P3", {kP3RL}, 3, kOnP3, kAtKomancza, ""},
        {"CC with CCP2 ready", "CC", {kCCP2}, 1, kBeforeCC, kOnP2, ""},
        {"RL: RLP2 comes before RLP3", "RL", {kRLP3, kRLP2}, 5, kBeforeRL, kOnP2, ""},
        {"RL with RLP3 ready", "RL", {kRLP3}, 5, kBeforeRL, kOnP3, ""},
        // The shorthand tests no exit: ZRP1 is ordered and refused for a train bound for RL.
        {"ZR: ZRP1 comes before ZRP3", "ZR", {kZRP3, kZRP1}, 3, kBeforeZR, kBeforeZR, wrongWay},
        {"ZR with ZRP3 ready", "ZR", {kZRP3}, 3, kBeforeZR, kOnP3, ""},
        {"lower case", "rl", {kRLP3}, 5, kBeforeRL, kOnP3, ""},
    };
    for (const ShorthandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        game.clock = 1000;
        SetEveryRoute();
        // The flags are raised by hand because the shorthand goes by them and not by the segments:
        // here the whole station is set, yet P1 without a flag counts as no code.
        for (int m : c.ready) game.movementReady[m] = true;
        Place(c.train, c.from);
        ASSERT_TRUE(Enter(c.typed + "\r"));
        EXPECT_EQ(game.trains[c.train].location, c.to);
        EXPECT_EQ(MessageSeen(), c.message);
    }
}

// Covers switch names that don't work alone (R1, L3), a valid code with a letter too many or too
// few, and a text far longer than the line.
TEST_F(OperationCodes, TextsThatAreNoCodeShowTheMessageForASecond) {
    const std::vector<std::string> texts = {
        "R1", "L3", "ZRP3X", "ZRP", "P2P2P2", "P", "0", "ZRZR", std::string(300, 'A')};
    for (const std::string& text : texts) {
        // Shortened so that the text of 300 letters doesn't flood a failure report.
        SCOPED_TRACE(text.substr(0, 10));
        Restart();
        const ScreenSnapshot before = Snapshot();
        const std::uint64_t start = host.Elapsed();
        ASSERT_TRUE(Enter(text + "\r"));
        // The message has 24 characters, so the 36 compared here include 12 blanks that must
        // follow it.
        EXPECT_EQ(host.RefusalSeen().substr(0, 36), CP852(" Nie ma takich zwrotnic.            "));
        // The pause is 100 units of the host's clock; the upper bound leaves two units for the
        // rest of the entry.
        EXPECT_GE(host.Elapsed() - start, 100u);
        EXPECT_LE(host.Elapsed() - start, 102u);
        EXPECT_EQ(SetSegments(), std::vector<int>{});
        EXPECT_TRUE(ChangedCells(before, Snapshot()).empty()) << "the screen is restored";
    }
}

// Space, comma and full stop are not accepted as input and "A\b" takes its letter back, so each of
// these scripts reaches Enter with an empty entry.
TEST_F(OperationCodes, EnterOnAnEmptyEntryClosesItWithoutAnything) {
    const std::vector<std::string> typings = {"\r", "\b\r", " ,.\r", "A\b\r"};
    for (const std::string& keys : typings) {
        Restart();
        const ScreenSnapshot before = Snapshot();
        const std::uint64_t start = host.Elapsed();
        ASSERT_TRUE(Enter(keys));
        EXPECT_EQ(MessageSeen(), "");
        // The clock must not move at all, which shows that the pause for a message was skipped.
        EXPECT_EQ(host.Elapsed(), start);
        EXPECT_TRUE(ChangedCells(before, Snapshot()).empty());
        EXPECT_FALSE(console.screenCopy);
    }
}

// Esc drops the text typed so far: ZRR3 would have set segment 1, but no segment is set.
TEST_F(OperationCodes, EscLeavesWithoutActionAndBlanksTheStartOfTheBottomLine) {
    host.Type("ZRR3");
    host.Type(kEsc);
    host.Type("X");
    EnterOperationCode();
    EXPECT_EQ(SetSegments(), std::vector<int>{});
    EXPECT_EQ(RowText(host, 25, 1, 40), std::string(40, ' '));
    EXPECT_EQ(AttrRuns(host, 25, 1, 40), "1-40:0F");
    EXPECT_FALSE(console.screenCopy);
    // The X is still in the queue, so the entry stopped reading at Esc and left later keys to its
    // caller.
    EXPECT_EQ(pc::machine().dos.KeysWaiting(), 1u);
}

struct EchoCase {
    std::string typed;
    std::string shown;  // columns 21 to 80 of the bottom line
    std::string attrs;  // of columns 1 to 80
};

// The typed text starts at column 21 and is followed by "_". Up to 20 letters, columns 21 to 41
// have attribute 0F, room for 20 letters and the mark; from 25 letters on, it reaches column 80.
// Of the 72 letters in the last case 60 are shown, and the mark no longer fits. Before the first
// accepted key there is no mark and no 0F.
TEST_F(OperationCodes, EchoesTheEntryAfterThePrompt) {
    const std::string blank80(80, ' ');
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::vector<EchoCase> cases = {
        {"", blank80.substr(0, 60), "1-19:0E 20-80:07"},
        {" ,", blank80.substr(0, 60), "1-19:0E 20-80:07"},
        {"abc", "ABC_" + blank80.substr(0, 17 + 39), "1-19:0E 20-20:07 21-41:0F 42-80:07"},
        {"ABC\b", "AB_" + blank80.substr(0, 18 + 39), "1-19:0E 20-20:07 21-41:0F 42-80:07"},
        {letters.substr(0, 20), letters.substr(0, 20) + "_" + blank80.substr(0, 39),
         "1-19:0E 20-20:07 21-41:0F 42-80:07"},
        {letters.substr(0, 25), letters.substr(0, 25) + "_" + blank80.substr(0, 34), "1-19:0E 20-20:07 21-80:0F"},
        {letters.substr(0, 59), letters.substr(0, 59) + "_", "1-19:0E 20-20:07 21-80:0F"},
        {letters, letters.substr(0, 60), "1-19:0E 20-20:07 21-80:0F"},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Restart();
        // Column 1 of row 26 is where text running past column 80 of the bottom row would land, so
        // its contents are kept for comparison.
        const std::uint8_t afterRowChar = host.CharAt(1, 26);
        const std::uint8_t afterRowAttr = host.AttrAt(1, 26);
        EXPECT_FALSE(Enter(c.typed));  // still open when the keys run out
        EXPECT_EQ(RowText(host, 25, 1, 19), "Podaj kod operacji:");
        EXPECT_EQ(RowText(host, 25, 21, 80), c.shown);
        EXPECT_EQ(AttrRuns(host, 25), c.attrs);
        EXPECT_EQ(host.CharAt(1, 26), afterRowChar) << "nothing is written beyond the bottom row";
        EXPECT_EQ(host.AttrAt(1, 26), afterRowAttr);
    }
}

}  // namespace
}  // namespace semator::testing
