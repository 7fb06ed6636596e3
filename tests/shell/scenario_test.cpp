// Whole games on the scripted host, checked as the player sees them.
#include "base/keys.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "shell/ending.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

class Scenario : public Fresh {
protected:
    // Stops the game the first time the condition holds when the game looks for a key.
    template <typename Condition>
    void StopWhen(Condition condition) {
        host.whenIdle = [condition](ScriptedHost&) {
            if (condition()) throw StopGame{};
        };
    }
};

TEST_F(Scenario, SignalmanBringsEveryTrainThroughAndTheSummaryAddsTheirDelays) {
    Signalman signalman;
    signalman.WorkOn(host);
    host.Type("++++");  // the fastest speed
    std::string summaryRow;
    std::string bottomRow;
    // The summary waits for a key: that is where the player reads it.
    signalman.atShiftEnd = "Q";
    const PlayOutcome atQ = [&] {
        auto idle = host.whenIdle;
        host.whenIdle = [&, idle](ScriptedHost& h) {
            if (h.Row(24).rfind(CP852("Opóźnienie ogółem "), 0) == 0) {
                summaryRow = h.Row(24);
                bottomRow = h.Row(25);
                h.Type("x");
                h.whenIdle = nullptr;
                return;
            }
            idle(h);
        };
        return Play();
    }();
    ASSERT_TRUE(atQ.exited);
    EXPECT_EQ(atQ.exitCode, 0);

    long expected = 0;
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        EXPECT_TRUE(t.arrived) << "train " << i;
        EXPECT_TRUE(t.departed) << "train " << i;
        ASSERT_NE(signalman.departedAt[i], 0) << "train " << i;
        const int late = signalman.departedAt[i] - t.departureTime;
        const int lateness = late > 0 ? late : 0;
        EXPECT_EQ(t.departureLateness, lateness) << "train " << i;
        if (lateness > 2) expected += lateness / 2;
    }
    EXPECT_EQ(TotalDelayMinutes(), expected);
    const std::string total = std::to_string(expected);
    EXPECT_EQ(summaryRow.substr(0, 18 + total.size() + 9), CP852("Opóźnienie ogółem ") + total + " minut...");
    EXPECT_EQ(bottomRow.substr(0, 55), CP852("Naciśnij dowolny klawisz...") + std::string(28, ' '));
    EXPECT_EQ(game.clock, kShiftEnd + 1);
}

TEST_F(Scenario, EndOfShiftWaitsForQAndIgnoresOtherKeys) {
    host.Type("++++");
    bool prompted = false;
    host.whenIdle = [&](ScriptedHost& h) {
        if (!prompted && ShownText(h, 1, 25, 42) == CP852("Twoja zmiana dobiegła końca. Naciśnij Q...")) {
            prompted = true;
            EXPECT_GT(game.clock, game.shiftEnd);
            h.Type("\r\x1b y");
            h.Type(ScriptedHost::Scan(16));  // Alt+Q delivers 0 and the scan code of Q's key
            h.Type("qz");
        }
    };
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(prompted);
    EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(Scenario, KeysTypedBeforeTheShiftEndsDoNotAnswerItsQuestion) {
    host.Type("++++");
    bool typed = false;
    bool waitedAtQuestion = false;
    unsigned waits = 0;
    host.whenIdle = [&](ScriptedHost& h) {
        // In the last tick, more keys than its wait serves, the last of them a Q: they are gone
        // when the question comes, and the game waits for the player's answer.
        if (!typed && game.clock == kShiftEnd) {
            h.Type(std::string(60, 'x') + "q");
            typed = true;
        }
        const bool waiting = h.waitsForKey != waits;  // called from a wait for a key, not a poll
        waits = h.waitsForKey;
        if (waiting && ShownText(h, 1, 25, 42) == CP852("Twoja zmiana dobiegła końca. Naciśnij Q...")) {
            waitedAtQuestion = true;
            h.Type("qx");
        }
    };
    const PlayOutcome outcome = Play();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(waitedAtQuestion);
    EXPECT_TRUE(outcome.exited);
}

TEST_F(Scenario, QuitWithQThenYShowsTheSummaryAndRestoresTheScreen) {
    // Something on the screen before the game: it must come back at the end.
    WriteText(1, 1, 0x1E, "shell prompt"_cp);
    host.TypeAfter(500, "qy");
    std::string summary;
    host.whenIdle = [&](ScriptedHost& h) {
        if (h.Row(24).rfind(CP852("Opóźnienie ogółem 0 minut..."), 0) == 0 && summary.empty()) {
            summary = h.Row(24);
            h.Type(" ");
        }
    };
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_FALSE(summary.empty());
    EXPECT_EQ(ShownText(host, 1, 1, 12), "shell prompt");
    EXPECT_EQ(host.AttrAt(1, 1), 0x1E);
    EXPECT_FALSE(pc::machine().video.CursorHidden());
}

TEST_F(Scenario, QuitDeclinedWithAFunctionKeyServesItsScanCodeAfterwards) {
    // F10 declines with its 0; its scan code 68 is "D" and opens the delay report.
    host.TypeAfter(300, "q");
    host.TypeAfter(10, ScriptedHost::Scan(68));
    bool sawReport = false;
    host.whenIdle = [&](ScriptedHost& h) {
        if (ShownText(h, 1, 1, 10) == " Przyjazdy" && ShownText(h, 30, 1, 9) == CP852("opóźniony")) {
            sawReport = true;
            throw StopGame{};
        }
    };
    EXPECT_FALSE(Play().exited);
    EXPECT_TRUE(sawReport);
}

struct KeyWithoutACharacter {
    const char* what;
    Byte scan;
    bool (*shown)(const ScriptedHost&);
};

bool ReportShown(const ScriptedHost& h) { return ShownText(h, 30, 1, 9) == CP852("opóźniony"); }

// A key without a character comes as 0 and its scan code, and the game reads that code as the
// letter of the same number: the keys the README's key table lists beside the letters.
TEST_F(Scenario, KeysWithoutACharacterActAsTheLetterOfTheirScanCode) {
    const KeyWithoutACharacter cases[] = {
        {"Down pauses", scan::kDown,
         [](const ScriptedHost& h) { return h.Row(25).rfind(CP852("Pauza - dowolny klawisz"), 0) == 0; }},
        {"PgDn asks to quit", scan::kPageDown,
         [](const ScriptedHost& h) { return h.Row(25).rfind(CP852(" Zakończyć grę? [yn]"), 0) == 0; }},
        {"F3 is faster", scan::kF1 + 2, [](const ScriptedHost&) { return game.speedLevel == 4; }},
        {"F5 opens the quick reference", scan::kF1 + 4,
         [](const ScriptedHost& h) { return ShownText(h, 1, 1, 14) == " Kody operacji"; }},
        {"F7 opens the delay report", scan::kF1 + 6, ReportShown},
        {"F10 opens the delay report", scan::kF10, ReportShown},
    };
    for (const KeyWithoutACharacter& c : cases) {
        SCOPED_TRACE(c.what);
        host = ScriptedHost();
        ResetEverything(host);
        host.TypeAfter(300, ScriptedHost::Scan(c.scan));
        bool shown = false;
        host.whenIdle = [&](ScriptedHost& h) {
            shown = c.shown(h);
            if (shown || game.clock > kShiftStart + 20) throw StopGame{};
        };
        EXPECT_FALSE(Play().exited);
        EXPECT_TRUE(shown);
    }
}

TEST_F(Scenario, BreakKeyDuringPlayLeadsToTheSummary) {
    host.TypeAfter(2000, ScriptedHost::Char(3));
    bool sawSummary = false;
    host.whenIdle = [&](ScriptedHost& h) {
        if (!sawSummary && h.Row(24).rfind(CP852("Opóźnienie ogółem "), 0) == 0) {
            sawSummary = true;
            h.Type("k");
        }
    };
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(sawSummary);
    EXPECT_GT(game.clock, kShiftStart);
}

TEST_F(Scenario, F10OpensTheDelayReportUntilAKeyAndTheGameStandsStill) {
    host.TypeAfter(1000, ScriptedHost::Scan(68));
    Tick clockAtReport = 0;
    int reportPolls = 0;
    host.whenIdle = [&](ScriptedHost& h) {
        const bool report = ShownText(h, 30, 1, 9) == CP852("opóźniony");
        if (report && reportPolls++ == 0) {
            clockAtReport = game.clock;
            EXPECT_EQ(ShownText(h, 1, 2, 16), CP852(" 05:40   3264  C"));
            h.TypeAfter(3000, "x");  // the player reads for half a minute
        } else if (!report && reportPolls > 0) {
            EXPECT_EQ(game.clock, clockAtReport);
            EXPECT_EQ(ShownText(h, 1, 1, 10), " Przyjazdy");
            EXPECT_EQ(ShownText(h, 1, 13, 10), std::string(10, ' '));
            throw StopGame{};
        }
    };
    EXPECT_FALSE(Play().exited);
    EXPECT_GT(reportPolls, 0);
}

TEST_F(Scenario, PInEitherCaseStopsTheClockUntilAnyKeyWhichDoesNothingElse) {
    for (const char* pause : {"p", "P"}) {
        SCOPED_TRACE(pause);
        ResetEverything(host);
        host.TypeAfter(1000, pause);
        Tick clockAtPause = 0;
        int pausedPolls = 0;
        host.whenIdle = [&](ScriptedHost& h) {
            const bool paused = ShownText(h, 1, 25, 36) == CP852("Pauza - dowolny klawisz wznawia grę.");
            if (paused && pausedPolls++ == 0) {
                clockAtPause = game.clock;
                h.TypeAfter(6000, "q");  // a minute of thinking; the key resumes, it does not quit
            } else if (!paused && pausedPolls > 0) {
                EXPECT_EQ(game.clock, clockAtPause);
                EXPECT_EQ(ShownText(h, 1, 25, 36), std::string(36, ' '));
                h.whenIdle = [&](ScriptedHost& later) {
                    // The clock goes on; no quit question came.
                    if (game.clock > clockAtPause + 4) throw StopGame{};
                    EXPECT_NE(ShownText(later, 1, 25, 15), CP852(" Zakończyć grę?"));
                };
            }
        };
        EXPECT_FALSE(Play().exited);
        EXPECT_GT(pausedPolls, 0);
    }
}

}  // namespace
}  // namespace semator::testing
