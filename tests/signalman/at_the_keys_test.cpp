// The signalman at the keyboard: whole shifts typed as fast as the game reads, and the demo's pace
// and its hand-over to the player.
#include <string>
#include <vector>

#include "shell/ending.h"
#include "shell/program.h"
#include "signalman/at_the_keys.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

const std::string kPrompt = CP852("Podaj kod operacji:");

bool Prompting(const ScriptedHost& host) { return host.Row(25).rfind(kPrompt, 0) == 0; }
// What the entry shows typed so far, while it is open.
std::string Typed(const ScriptedHost& host) {
    const std::string row = host.Row(25);
    const std::size_t end = row.find('_', 20);
    return end == std::string::npos ? std::string() : row.substr(20, end - 20);
}
bool SummaryShown(const ScriptedHost& host) { return host.Row(24).rfind(CP852("Opóźnienie ogółem "), 0) == 0; }

class AtTheKeys : public Fresh {};

// Each code is chosen from the station his codes before it have left, so none is refused: a
// segment typed twice would leave a route unset and its movement refused.
TEST_F(AtTheKeys, NoCodeOfHisIsEverRefused) {
    const int shifts = kUnderSanitizers ? 2 : 24;
    for (int n = 0; n < shifts; ++n) {
        SCOPED_TRACE(n);
        ScriptedHost scripted(8 * 360000 + static_cast<std::uint32_t>(n) * 7001);
        Signalman signalman;
        signalman.WorkOn(scripted);
        const int speed = n % 10 + 1;
        scripted.Type(std::string(static_cast<std::size_t>(std::abs(speed - 5)), speed < 5 ? '+' : '-'));
        std::vector<std::string> refusals;
        scripted.whenTimePasses = [&refusals](ScriptedHost& h) {
            const std::string row = h.Row(25);
            for (const std::string& refused :
                 {CP852("Nie ustawiona droga dla pociągu."), CP852("Nie ma takich zwrotnic.")}) {
                if (row.find(refused) != std::string::npos && (refusals.empty() || refusals.back() != row)) {
                    refusals.push_back(row);
                }
            }
        };
        const int code = RunProgram(scripted, "NOREFUSAL" + std::to_string(n));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(refusals.empty()) << refusals.front();
        for (int i = 1; i <= kTrainCount; ++i) EXPECT_TRUE(game.trains[i].departed) << "train " << i;
    }
}

class Demo : public Fresh {
protected:
    std::uint64_t answerAt = 0;     // when the quit question was answered
    bool playerHasTheGame = false;  // the end of the shift is the player's to answer
    bool summaryShown = false;

    // Plays a demo shift with the seed; the test's hook looks whenever virtual time moves on, and
    // a key ends the summary once it shows.
    int PlayDemo(const std::function<void(ScriptedHost&)>& look) {
        host.whenTimePasses = [look](ScriptedHost& h) { look(h); };
        host.whenIdle = [this](ScriptedHost& h) {
            if (h.KeysLeft() != 0) return;
            // What only the player answers: the quit question, the end of a shift handed over to
            // him, the summary.
            if (answerAt == 0 && h.Row(25).rfind(CP852(" Zakończyć grę? [yn]"), 0) == 0) {
                h.TypeAfter(300, "n");
                answerAt = h.Elapsed() + 300;
            } else if (playerHasTheGame && h.Row(25).rfind(CP852("Twoja zmiana"), 0) == 0) {
                h.Type("q");
            } else if (SummaryShown(h)) {
                h.Type("x");
                summaryShown = true;
            }
        };
        host.timeLimit = host.Elapsed() + 200000;
        return RunProgram(host, std::string("DEMO"), true);
    }
};

TEST_F(Demo, PlaysTheWholeShiftToItsSummaryAtAPaceToFollow) {
    std::uint64_t lastChange = 0;
    std::string lastTyped;
    std::vector<std::uint64_t> gaps;
    int codes = 0;
    const int exitCode = PlayDemo([&](ScriptedHost& h) {
        if (!Prompting(h)) {
            lastTyped.clear();
            return;
        }
        const std::string typed = Typed(h);
        if (typed == lastTyped) return;
        if (!typed.empty()) gaps.push_back(h.Elapsed() - lastChange);
        if (typed.size() == 4) ++codes;
        lastTyped = typed;
        lastChange = h.Elapsed();
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(summaryShown);
    EXPECT_GT(game.clock, game.shiftEnd);
    for (int i = 1; i <= kTrainCount; ++i) EXPECT_TRUE(game.trains[i].departed) << "train " << i;
    EXPECT_GT(codes, 40);
    ASSERT_FALSE(gaps.empty());
    for (std::uint64_t gap : gaps) ASSERT_GE(gap, kDemoManner.hundredthsPerKey);
}

TEST_F(Demo, AnyOtherKeyHandsTheGameOverAsItStands) {
    bool handedOver = false;
    std::vector<Byte> segmentsThen;
    bool typedAfter = false;
    bool segmentsChanged = false;
    bool reportShown = false;
    PlayDemo([&](ScriptedHost& h) {
        if (!handedOver && Prompting(h) && Typed(h).size() == 2) {
            // The delay report, in the middle of a code he types: his code is given up, the key is
            // the player's, and he types no more.
            h.Type("d");
            h.TypeAfter(300, "x");
            handedOver = true;
            playerHasTheGame = true;
            segmentsThen.assign(game.segments.begin(), game.segments.end());
            return;
        }
        if (!handedOver) return;
        for (int row = 1; row <= 25; ++row) {
            if (h.Row(row).find(CP852("Czas opóźnienia w minutach.")) != std::string::npos) reportShown = true;
        }
        if (reportShown && Prompting(h)) typedAfter = true;
        if (!std::equal(segmentsThen.begin(), segmentsThen.end(), game.segments.begin())) segmentsChanged = true;
    });
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(reportShown) << "the player's key did what it does";
    EXPECT_FALSE(typedAfter)
        << "the entry he had opened was given up (the report shows over no entry), and he typed no more";
    EXPECT_FALSE(segmentsChanged) << "the station as he left it";
    EXPECT_TRUE(summaryShown);
}

TEST_F(Demo, TheSpeedKeysWaitForTheEndOfHisCodeAndLeaveHimAtTheKeys) {
    std::string codeWhenPressed;
    std::string codeTyped;
    int codesAfter = 0;
    PlayDemo([&](ScriptedHost& h) {
        if (!Prompting(h)) return;
        const std::string typed = Typed(h);
        if (codeWhenPressed.empty() && typed.size() == 1) {
            codeWhenPressed = typed;
            h.Type("+");
            return;
        }
        if (!codeWhenPressed.empty() && codeTyped.empty() && typed.size() == 4) codeTyped = typed;
        if (!codeTyped.empty() && typed.empty() && game.speedLevel == 4) ++codesAfter;
    });
    EXPECT_EQ(codeTyped.substr(0, 1), codeWhenPressed) << "his code went on, whole";
    EXPECT_EQ(game.speedLevel, 4);
    EXPECT_GT(codesAfter, 0);
}

TEST_F(Demo, QAsksAndOnlyThePlayerAnswers) {
    bool pressed = false;
    bool leftToThePlayer = false;
    int codesAfter = 0;
    PlayDemo([&](ScriptedHost& h) {
        if (!pressed && game.clock > 700 && Prompting(h) && Typed(h).size() == 2) {
            pressed = true;
            h.Type("q");
            return;
        }
        if (answerAt != 0 && h.Elapsed() == answerAt) {
            leftToThePlayer = h.Row(25).rfind(CP852(" Zakończyć grę? [yn]"), 0) == 0;
        }
        if (answerAt != 0 && h.Elapsed() > answerAt && Prompting(h) && Typed(h).empty()) ++codesAfter;
    });
    (void)pressed;
    EXPECT_TRUE(leftToThePlayer);
    EXPECT_GT(codesAfter, 0) << "the demo went on";
    EXPECT_TRUE(summaryShown);
}

// Each key the watcher presses in the middle of a code: the speed keys and Q leave the signalman
// at the keys (the speed changed, the question asked), every other key hands the game over.
TEST_F(Demo, EachKeyPressedEitherLeavesHimAtTheKeysOrHandsTheGameOver) {
    struct Case {
        const char* keys;  // the key, then what closes what it opened
        bool handsOver;
        Byte speedAfter;
    };
    const Case cases[] = {
        {"+", false, 4}, {"=", false, 4}, {"-", false, 6}, {"_", false, 6}, {"q", false, 5}, {"Q", false, 5},
        {"d", true, 5},  {"a", true, 5},  {"x", true, 5},  {"H", true, 5},  {"1", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        answerAt = 0;
        playerHasTheGame = c.handsOver;
        summaryShown = false;
        bool pressed = false;
        Byte speedAfter = 0;
        int codesAfter = 0;
        std::string lastTyped;
        PlayDemo([&](ScriptedHost& h) {
            if (!pressed && game.clock > 700 && Prompting(h) && Typed(h).size() == 2) {
                pressed = true;
                h.Type(std::string(1, c.keys[0]));
                if (c.keys[0] == 'd' || c.keys[0] == 'a') h.TypeAfter(300, "x");
                return;
            }
            if (!pressed) return;
            if (speedAfter == 0 && game.clock > 720) speedAfter = game.speedLevel;
            const std::string typed = Prompting(h) ? Typed(h) : std::string();
            if (typed.size() == 4 && typed != lastTyped && game.clock > 720) ++codesAfter;
            lastTyped = typed;
        });
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(summaryShown);
        EXPECT_EQ(speedAfter, c.speedAfter);
        if (c.handsOver) {
            EXPECT_EQ(codesAfter, 0) << "he typed no more";
        } else {
            EXPECT_GT(codesAfter, 0) << "he went on";
        }
    }
}

}  // namespace
}  // namespace semator::testing
