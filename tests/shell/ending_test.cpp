/*
 * Checks the ways out of the program: the total delay, the summary, the quit question and the end
 * of the shift. Code that may end the program runs through ExitCodeOf, which gives the exit code,
 * or -1 where the quit question is declined. While a prompt waits, host.whenIdle plays the user:
 * it knows the prompt by its row, keeps what it saw and types the answer. The callbacks answer the
 * summary only while the summary string is empty, so a test that runs several cases must clear it
 * before each one.
 */
#include "shell/ending.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/static_screen.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class Ending : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        TakeScreen();
        DrawStation();
    }
    // Runs f to the end of the program, looking at the screen when the summary waits for its key.
    int RunToSummary(void (*f)()) {
        host.whenIdle = [this](ScriptedHost& h) {
            // rfind from position 0 matches only at the very start of the row. The text comes from
            // GameText, so the same check serves both languages.
            if (h.Row(24).rfind(GameText(TextId::TotalDelay).Bytes(), 0) == 0 && summary.empty()) {
                summary = h.Row(24);
                summaryAttr = h.AttrAt(1, 24);
                h.Type("k");
            }
        };
        return ExitCodeOf(f);
    }
    std::string summary;
    Byte summaryAttr = 0;
};

TEST_F(Ending, TotalCountsWholeMinutesOfDepartureLatenessAboveTwoTicks) {
    struct Case {
        Word ticks;
        long minutes;
    };
    // Half the ticks, rounded down, once there are more than two: 2 ticks give 0 although they
    // would halve to 1, 3 give 1, and 821 give 410.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {821, 410}};
    for (const Case& c : cases) {
        // Builds the timetable again so that the lateness set for train 7 is all there is to
        // count.
        BuildTimetable();
        game.trains[7].departureLateness = c.ticks;
        game.trains[7].arrivalLateness = 100;  // arrival lateness never counts
        EXPECT_EQ(TotalDelayMinutes(), c.minutes) << c.ticks;
    }
}

TEST_F(Ending, SummaryWritesTheTotalWithThousandsSeparatorsAndEndsWithCodeZero) {
    struct Case {
        Word ticksEach;  // for every one of the 22 trains
        const char* shown;
    };
    // 22 x 57 = 1,254; 22 x 112 = 2,464 minutes.
    const Case cases[] = {{0, "0"}, {3, "22"}, {90, "990"}, {114, "1,254"}, {224, "2,464"}};
    // Lateness is turned into minutes per train before adding: 3 ticks are 1 minute each, 22 in
    // all, and 90 ticks are 45 each, 990 in all, the largest case here without a separator.
    for (const Case& c : cases) {
        summary.clear();
        for (TrainRecord& t : game.trains) t.departureLateness = c.ticksEach;
        EXPECT_EQ(RunToSummary([] { ShowSummary(); }), 0);
        const std::string expected = CP852("Opóźnienie ogółem ") + c.shown + " minut...";
        EXPECT_EQ(summary.substr(0, expected.size()), expected);
        EXPECT_EQ(summaryAttr, 0x0B);
    }
}

// English says one minute in the singular, in the cells of the plural; the Polish text stays the
// game's own.
TEST_F(Ending, OneMinuteIsSingularInEnglishAndAsEverInPolish) {
    struct Case {
        bool english;
        Word ticks;  // of one train
        TextView shown;
    };
    // The English singular ends in a blank, which makes it 28 characters like "2 minutes." with
    // the same beginning; without it the last cell of the plural would stay uncovered.
    const Case cases[] = {
        {true, 3, "Your total delay: 1 minute. "_cp},
        {true, 4, "Your total delay: 2 minutes."_cp},
        {true, 0, "Your total delay: 0 minutes."_cp},
        {false, 3, "Opóźnienie ogółem 1 minut..."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.Bytes());
        summary.clear();
        languageState.language = c.english ? Language::English : Language::Polish;
        BuildTimetable();
        game.trains[5].departureLateness = c.ticks;
        EXPECT_EQ(RunToSummary([] { ShowSummary(); }), 0);
        const std::string expected = c.shown.Bytes();
        // Takes one cell more than the text and wants it blank, so a leftover character right
        // after the text fails too.
        EXPECT_EQ(summary.substr(0, expected.size() + 1), expected + " ");
    }
}

TEST_F(Ending, QuitQuestionAcceptsEnterAndYAndDeclinesEverythingElse) {
    struct Case {
        HostKey key;
        bool quits;
    };
    // The Polish question also offers [yn], so 't' declines like any other letter. 27 is Escape,
    // and Scan(68) is a key without a character.
    const Case cases[] = {
        {ScriptedHost::Char('\r'), true}, {ScriptedHost::Char('y'), true},  {ScriptedHost::Char('Y'), true},
        {ScriptedHost::Char('n'), false}, {ScriptedHost::Char('N'), false}, {ScriptedHost::Char(27), false},
        {ScriptedHost::Char('t'), false}, {ScriptedHost::Scan(68), false},
    };
    for (const Case& c : cases) {
        summary.clear();
        // Fills all 80 columns, with letters that tell where an overwrite stopped: column 71 holds
        // the 19th letter of the third alphabet, 'S'.
        WriteText(1, 25, 0x4E, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ12"_cp);
        std::string question;
        host.whenIdle = [&](ScriptedHost& h) {
            // The first idle moment belongs to the question; only after it has been answered is
            // the summary looked for.
            if (question.empty()) {
                question = ShownText(h, 1, 25, 31);
                h.Type(c.key);
                return;
            }
            if (h.Row(24).rfind(GameText(TextId::TotalDelay).Bytes(), 0) == 0 && summary.empty()) {
                summary = h.Row(24);
                h.Type("k");
            }
        };
        const int code = ExitCodeOf([] { ConfirmQuit(); });
        EXPECT_EQ(question, CP852(" Zakończyć grę? [yn]           "));
        if (c.quits) {
            EXPECT_EQ(code, 0);
            EXPECT_FALSE(summary.empty());
        } else {
            EXPECT_EQ(code, -1);
            // Declining leaves columns 1 to 70 blank in 0x0F and doesn't touch the last ten, which
            // still hold the text written above.
            EXPECT_EQ(ShownText(host, 1, 25, 70), std::string(70, ' '));
            EXPECT_EQ(host.AttrAt(70, 25), 0x0F);
            EXPECT_EQ(ShownText(host, 71, 25, 10), "STUVWXYZ12");
        }
        // Drops keys that a case left unread, which could otherwise answer the next question.
        pc::machine().dos.FlushInput();
    }
}

TEST_F(Ending, EndOfShiftDropsKeysTypedBeforeIt) {
    host.Type("Q");  // typed before the shift ended: must not answer the prompt
    const std::string prompt = CP852("Twoja zmiana dobiegła końca. Naciśnij Q...");
    bool answered = false;
    host.whenIdle = [&](ScriptedHost& h) {
        // The prompt gets its own Q, once, and only when its full 42 characters are on the bottom
        // line; the flag later proves that it was shown.
        if (!answered && ShownText(h, 1, 25, 42) == prompt) {
            answered = true;
            h.Type("Q");
            return;
        }
        if (h.Row(24).rfind(CP852("Opóźnienie ogółem "), 0) == 0 && summary.empty()) {
            summary = h.Row(24);
            h.Type("k");
        }
    };
    EXPECT_EQ(ExitCodeOf([] { EndShift(); }), 0);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(summary.empty());
}

// A switch that changes a palette colour must cost exactly one mode set at the end, and one that
// changes none must cost no mode set. Either way colours 4 and 6 end as they began.
TEST_F(Ending, APaletteSwitchBringsBackModeThreeAtTheEndOnlyWhenGiven) {
    struct Case {
        std::vector<std::string> arguments;
        Byte changedColour;  // shows other than by default while the game runs (0: none does)
    };
    for (const Case& c : std::vector<Case>{{{}, 0}, {{"/vgamono"}, 6}, {{"/cb"}, 4}, {{"/MONO"}, 0}}) {
        SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.front());
        summary.clear();
        host.arguments = c.arguments;
        // SetUp has already run without these arguments, so the machine is reset and the start
        // repeated with them.
        ResetEverything(host);
        // Read before SelectColourScheme runs, so these are the default colours to compare with.
        const pc::Rgb brown = pc::machine().video.ColourOf(6), red = pc::machine().video.ColourOf(4);
        ConsoleStart();
        SelectColourScheme();
        if (c.changedColour != 0) {
            EXPECT_NE(pc::machine().video.ColourOf(c.changedColour), (c.changedColour == 6 ? brown : red));
        }
        // Taken after the start, so that only mode sets made by the ending are counted.
        const unsigned modeSetsBefore = pc::machine().video.modeSets;
        EXPECT_EQ(RunToSummary([] { ShowSummary(); }), 0);
        EXPECT_EQ(pc::machine().video.modeSets - modeSetsBefore, c.changedColour != 0 ? 1u : 0u);
        EXPECT_EQ(pc::machine().video.ColourOf(6), brown);
        EXPECT_EQ(pc::machine().video.ColourOf(4), red);
    }
}

TEST_F(Ending, SummaryPutsBackTheScreenFoundAtStart) {
    // Clears away the station drawn by SetUp. The text and the cursor must then be in place before
    // ConsoleStart, as they stand for the screen the program finds.
    ResetEverything(host);
    WriteText(1, 3, 0x2F, "$ semator"_cp);
    SetCursor(10, 3);
    ConsoleStart();
    SelectColourScheme();
    DrawStaticScreen();
    EXPECT_EQ(RunToSummary([] { ShowSummary(); }), 0);
    EXPECT_EQ(ShownText(host, 1, 3, 9), "$ semator");
    EXPECT_EQ(host.AttrAt(1, 3), 0x2F);
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(CursorRow(), 3);
}

}  // namespace
}  // namespace semator::testing
