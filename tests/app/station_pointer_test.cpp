#include "app/station_pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "host/scripted_host.h"
#include "state/game_state.h"
#include "support/recorded_play.h"

namespace semator::testing {
namespace {

// Virtual hundredths after the start at which the press, or the typing, comes: the station is
// on the screen by then.
constexpr std::uint64_t kAt = 800;

// Types the characters as a terminal delivers them through the key decoder.
void TypeAsTerminal(ScriptedHost& host, std::uint64_t at, const std::string& characters) {
    for (char c : characters) {
        const auto b = static_cast<std::uint8_t>(c);
        host.TypeAt(at, b == '\r' ? HostKey{kEnterKey, scan::kEnter} : HostKey{b, ScanOfCharacter(b)});
    }
}

struct Played {
    RecordedShift shift;
    GameState game;
    std::optional<BottomRowCells> shownOver;
    std::string firstOnP2;  // the first train text seen on track P2
};

// A whole shift on a fresh scripted host that the script sets up.
Played PlayWith(const std::function<void(ScriptedHost&)>& script) {
    ScriptedHost host;
    host.pointer = StationPointer();
    std::optional<BottomRowCells> shownOver;
    std::string firstOnP2;
    host.whenTimePasses = [&](ScriptedHost& h) {
        if (h.shownOverBottomRow) shownOver = h.shownOverBottomRow;
        const std::string onP2 = h.Row(20).substr(20, 24);
        if (firstOnP2.empty() && onP2.find_first_not_of(' ') != std::string::npos) firstOnP2 = onP2;
    };
    script(host);
    Played played;
    played.shift = RecordShift(host);
    played.game = game;
    played.shownOver = shownOver;
    played.firstOnP2 = firstOnP2;
    return played;
}

void ExpectSameGame(const Played& pressed, const Played& typed) {
    EXPECT_TRUE(pressed.game == typed.game);
    EXPECT_EQ(pressed.shift.screen, typed.shift.screen);
    EXPECT_EQ(pressed.shift.totalDelay, typed.shift.totalDelay);
}

void ExpectSame(const Played& pressed, const Played& typed) {
    EXPECT_TRUE(pressed.shift.recording == typed.shift.recording);
    EXPECT_TRUE(pressed.game == typed.game);
    EXPECT_EQ(pressed.shift.screen, typed.shift.screen);
    EXPECT_EQ(pressed.shift.totalDelay, typed.shift.totalDelay);
}

struct PressCase {
    std::string what;
    PointerPress press;
    std::string typed;
};

TEST(StationPointer, EachKindOfPressGivesTheShiftAndTheRecordingOfTypingItsCode) {
    const std::vector<PressCase> cases = {
        {"a movement's square", {1, 22, false}, " ZRP3\r"},
        {"a segment", {5, 22}, " ZRR3\r"},
        {"a switch's leg", {12, 22}, " R3R2\r"},
        {"a switch's name", {58, 16}, " L4\r"},
        {"the crossover's leg", {51, 21}, " L1L2\r"},
        {"a track with nothing ready", {22, 17}, " P1\r"},
        {"an entry signal's label with nobody at it", {75, 22}, " RL\r"},
        {"a holding line with nobody in it", {10, 8}, " ZR\r"},
        {"a train text's cell of an empty track", {30, 23}, " P3\r"},
        {"naming", {1, 22, true}, ""},
        {"nothing there", {40, 3}, ""},
    };
    const Played none = PlayWith([](ScriptedHost&) {});
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Played pressed = PlayWith([&](ScriptedHost& host) { host.PressAt(kAt, c.press); });
        const Played typed = PlayWith([&](ScriptedHost& host) { TypeAsTerminal(host, kAt, c.typed); });
        ExpectSame(pressed, typed);
        // Each of them changes the shift, but naming and nothing.
        EXPECT_EQ(pressed.shift.recording == none.shift.recording, c.typed.empty());
        EXPECT_EQ(pressed.shownOver.has_value(), c.press.naming);
    }
}

// Calls once, at the first look for a key once the holding line of CC shows a train.
std::function<void(ScriptedHost&)> WhenAtCisna(const std::function<void(ScriptedHost&)>& act) {
    return [act, done = false](ScriptedHost& host) mutable {
        if (!done && host.Row(9).substr(0, 32).find("3264") != std::string::npos) {
            done = true;
            act(host);
        }
    };
}

TEST(StationPointer, EntranceThenExitTypesTheRoutesCodesInTurnAndSendsTheTrain) {
    // 3264 comes up to CC: its route to P2 needs L3L4 and L2L3 beside the start-up routes. Its
    // holding line is the entrance, the track's name the exit.
    const Played pressed = PlayWith([](ScriptedHost& host) {
        host.whenIdle = WhenAtCisna([](ScriptedHost& h) {
            h.Press({10, 9});
            h.Press({19, 20});
        });
    });
    const Played typed = PlayWith([](ScriptedHost& host) {
        host.whenIdle = WhenAtCisna([](ScriptedHost& h) { TypeAsTerminal(h, h.Elapsed(), " L3L4\r L2L3\r CCP2\r"); });
    });
    ExpectSame(pressed, typed);
    const Played none = PlayWith([](ScriptedHost&) {});
    EXPECT_TRUE(pressed.shift.recording != none.shift.recording);
    EXPECT_NE(pressed.firstOnP2.find("3264"), std::string::npos) << pressed.firstOnP2;
    EXPECT_EQ(none.firstOnP2.find("3264"), std::string::npos) << none.firstOnP2;
}

TEST(StationPointer, APressWaitsForTheKeysTypedBeforeIt) {
    // Typed and pressed at once: the code entered first, then the press. (The game reads the
    // keys of the press later than those typed at once, so the recordings differ in when.)
    const Played both = PlayWith([](ScriptedHost& host) {
        TypeAsTerminal(host, kAt, " ZRR3\r");
        host.PressAt(kAt, {5, 22});
    });
    const Played typed = PlayWith([](ScriptedHost& host) { TypeAsTerminal(host, kAt, " ZRR3\r ZRR3\r"); });
    ExpectSameGame(both, typed);
    const Played once = PlayWith([](ScriptedHost& host) { TypeAsTerminal(host, kAt, " ZRR3\r"); });
    EXPECT_FALSE(both.game == once.game);
}

TEST(StationPointer, APressOverAPageOrAQuestionDoesNothing) {
    // It wakes the game as a key would, and nothing else: the shift is the one without it. A
    // press that comes with the key that opens the page waits for that key to be served.
    const std::vector<std::string> openers = {"?", "P", "Q", "A"};
    for (const std::string& opener : openers) {
        for (const std::uint64_t after : {0, 50}) {
            SCOPED_TRACE(opener + " and a press " + std::to_string(after) + " hundredths later");
            const Played pressed = PlayWith([&](ScriptedHost& host) {
                TypeAsTerminal(host, kAt, opener);
                host.PressAt(kAt + after, {5, 22});
                TypeAsTerminal(host, kAt + 100, "n");
            });
            const Played typed = PlayWith([&](ScriptedHost& host) {
                TypeAsTerminal(host, kAt, opener);
                TypeAsTerminal(host, kAt + 100, "n");
            });
            ExpectSameGame(pressed, typed);
        }
    }
}

}  // namespace
}  // namespace semator::testing
