// The real program end to end: the game in a pseudo-terminal of 80 x 25, or with no terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "display/help_text.h"
#include "piped_run.h"
#include "pty_session.h"

namespace semator::e2e {
namespace {

// Sets the variables that decide the letters and the colours, so that the settings of whoever runs
// the tests do not leak in. An empty optional stands for a variable that is not to be set; LC_ALL,
// for one, would override LANG.
ProgramRun Game(std::vector<std::string> arguments = {}, std::string lang = "C.UTF-8",
                std::optional<std::string> pl = std::nullopt) {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = std::move(arguments);
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", lang}, {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt}, {"PL", pl},     {"NO_COLOR", std::nullopt},
                       {"COLORTERM", std::nullopt}};
    return run;
}

// With a start position of 0, rfind can match only at the beginning of the row. An empty text
// matches every row.
bool RowStartsWith(const VirtualTerminal& t, int row, const std::string& text) {
    return t.RowText(row).rfind(text, 0) == 0;
}

// Waits for the start screen: the boards, the gauge and the diagram are drawn.
void AwaitStartScreen(PtySession& session) {
    // Looks for Polish texts, so a game in English needs a wait of its own. The function must
    // return void, as ASSERT returns from the function it stands in.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 1, " Przyjazdy") && t.Contains("przez Szczawne");
    })) << session.Screen().Text();
}

// To be called once the program has ended. The modes are compared as text, so a failure shows
// which setting was left changed.
void ExpectTerminalBack(const PtySession& session) {
    EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
    EXPECT_FALSE(session.Screen().AlternateScreen());
    EXPECT_TRUE(session.Screen().CursorVisible());
}

TEST(Game, HelpToAPipeIsCodePage852WithCrLf) {
    std::string expected;
    // The expected text comes from HelpLines itself, so what is tested is the encoding and the
    // line ends, not the wording.
    for (TextView line : HelpLines()) expected += line.Bytes() + "\r\n";
    const PipedResult result = RunPiped(Game({"/?"}));
    // The status and the output are worth checking only if the run came to its end.
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(result.status.exited);
    EXPECT_EQ(result.status.code, 0);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.errors, "");
}

TEST(Game, HelpOnATerminalIsShownInItsLetters) {
    PtySession session(Game({"/?"}));
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.Screen().Contains("│ /MONO - w przypadku używania monitora monochromatycznego"))
        << session.Screen().Text();
    // This sequence switches to the alternate screen, which the help must leave alone.
    EXPECT_FALSE(session.Output().find("\x1b[?1049h") != std::string::npos) << "the help needs no screen";
}

TEST(Game, HelpAndVersionAsAUnixProgram) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // The last argument is the one that asks for the text and names the case; the third case shows
    // that a game switch before it does not get in the way.
    for (const Case& c : std::vector<Case>{{{"--version"}, "semator " SEMATOR_VERSION},
                                           {{"--help"}, "Usage: semator [SWITCH]..."},
                                           {{"/MONO", "-h"}, "Usage: semator [SWITCH]..."}}) {
        SCOPED_TRACE(c.arguments.back());
        const PipedResult result = RunPiped(Game(c.arguments));
        ASSERT_TRUE(result.finished);
        EXPECT_TRUE(result.status.exited);
        EXPECT_EQ(result.status.code, 0);
        // Only the first line is compared, so the rest of the help can change freely.
        EXPECT_EQ(result.output.substr(0, result.output.find('\n')), c.firstLine);
        EXPECT_EQ(result.errors, "");
    }
    // On a terminal too, without taking its screen.
    PtySession session(Game({"--help"}));
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.Screen().Contains("  Ctrl-Z        suspend the game; fg brings it back"))
        << session.Screen().Text();
    // Stricter than for /? above: no control sequence at all, so the text also suits a terminal
    // that knows none.
    EXPECT_EQ(session.Output().find("\x1b["), std::string::npos) << "plain text, no screen";
}

TEST(Game, InEnglishFromTheStartScreenToTheSummary) {
    PtySession session(Game({"/en"}));
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 1, " Arrivals") && t.Contains("via Szczawne") && t.Contains("via Komańcza");
    })) << session.Screen().Text();
    // Types the keys and waits until the bottom row starts with the given text. A miss is reported
    // with its keys, and the walk goes on.
    const auto step = [&](const char* keys, const std::string& bottom) {
        session.Type(keys);
        EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return RowStartsWith(t, 25, bottom); }))
            << keys << "\n"
            << session.Screen().Text();
    };
    step(" ", "Operation code:");
    // Refused because the route from ZR to P3 is not set at the start: R3 still lies for another
    // track.
    step("zrp3\r", " The route is not set.");
    step("p", "Paused - press any key to go on.");
    step("x", "");
    step("q", " Quit the game? [yn]");
    // Not a step, since the summary is recognised by rows 24 and 25 together.
    session.Type("y");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 24, "Your total delay: 0 minutes.") && RowStartsWith(t, 25, "Press any key...");
    })) << session.Screen().Text();
    EXPECT_FALSE(session.Screen().Contains("Przyjazdy"));
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    ExpectTerminalBack(session);
}

TEST(Game, HelpInEnglishWritesPlEqualsStandardAsTheSwitchIsTyped) {
    // The language switch stands after the one for help and must still count, so the arguments
    // have to be read to the end before the help is written.
    PtySession session(Game({"/?", "/EN"}));
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.Screen().Contains("│ PL=<standard> - how Polish letters are shown")) << session.Screen().Text();
    EXPECT_TRUE(session.Screen().Contains("│ /EN - the game in English")) << session.Screen().Text();
}

TEST(Game, WithoutATerminalSaysSoInOneLine) {
    const PipedResult result = RunPiped(Game());
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(result.status.exited);
    // Any code but 0 will do; the exact value is left open.
    EXPECT_NE(result.status.code, 0);
    // One newline means exactly one line, and the message goes to the error output so that
    // standard output stays empty.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_EQ(result.output, "");
}

TEST(Game, StartScreen) {
    PtySession session(Game());
    AwaitStartScreen(session);
    // The game clock shows from the first tick on.
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        // The cut-off time matches 05:10 to 05:19, so a slow start of the test does no harm.
        return RowStartsWith(t, 1, " Przyjazdy            05:1");
    })) << session.Screen().RowText(1);
    const VirtualTerminal& t = session.Screen();
    EXPECT_TRUE(t.RowText(2).find("■■■■■■■■■■■■") != std::string::npos) << t.RowText(2);
    EXPECT_TRUE(t.Contains("╔═══╗"));
    EXPECT_TRUE(t.Contains("Łupków"));
    EXPECT_TRUE(t.AlternateScreen());
    EXPECT_FALSE(t.CursorVisible());
}

TEST(Game, TypedOperationCodeIsEchoedAndItsRefusalShownThenCleared) {
    PtySession session(Game());
    AwaitStartScreen(session);
    session.Type(" ");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, "Podaj kod operacji:"); }));
    session.Type("zrp3");
    // Typed in small letters, the code is echoed in capitals, with the underscore marking where
    // the next character goes.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 25, "Podaj kod operacji: ZRP3_");
    })) << session.Screen().RowText(25);
    session.Type("\r");
    const std::string refusal = " Nie ustawiona droga dla pociągu.";
    ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return RowStartsWith(t, 25, refusal); }))
        << session.Screen().RowText(25);
    // Column 2 lies within the refusal, whose text begins with a blank.
    EXPECT_EQ(session.Screen().CellAt(2, 25).background, ColourOfSequence("48;5;124"));  // red
    // No key is typed in between: the refusal has to go away by itself.
    EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return !RowStartsWith(t, 25, refusal); }))
        << "the refusal stays";
}

TEST(Game, StartScreenColours) {
    PtySession session(Game());
    AwaitStartScreen(session);
    // AwaitStartScreen looks for texts only, so the square is waited for before any colours are
    // read.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.CellAt(78, 13).character == U'■'; }));
    // A cell counts from 1 and is checked for its character and for both of its colours.
    struct Case {
        int column, row;
        char32_t character;
        const char* foreground;  // 256-colour indexes as the terminal is told them
        const char* background;
    };
    const Case cases[] = {
        {2, 1, U'P', "231", "240"},   // arrivals heading, white on dark grey
        {32, 1, U'O', "227", "240"},  // departures heading, yellow on dark grey
        {2, 2, U'0', "231", "248"},   // an on-time arrival, white on light grey
        {16, 2, U'C', "16", "248"},   // its station, black on light grey
        {2, 8, U'Z', "16", "37"},     // the ZR holding line, black on cyan
        {78, 13, U'■', "124", "16"},  // CCP2 not possible: red
        {5, 22, U'_', "227", "16"},   // ZR - R3 set at start: yellow
        {13, 22, U'_', "248", "16"},  // R3 - P3 not set: grey
        {68, 5, U'╚', "227", "16"},   // the logo's yellow line
    };
    for (const Case& c : cases) {
        const ScreenCell cell = session.Screen().CellAt(c.column, c.row);
        EXPECT_EQ(cell.character, c.character) << c.column << "," << c.row;
        // The sequence is the one for a background, but an index gives the same colour in either
        // place, so it serves for the foreground too.
        EXPECT_EQ(cell.foreground, ColourOfSequence(std::string("48;5;") + c.foreground)) << c.column << "," << c.row;
        EXPECT_EQ(cell.background, ColourOfSequence(std::string("48;5;") + c.background)) << c.column << "," << c.row;
    }
}

TEST(Game, ColourBlindPaletteGivesBlueAndOrangeForGreenAndRed) {
    PtySession session(Game({"/cb"}));
    AwaitStartScreen(session);
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.CellAt(78, 13).character == U'■'; }));
    const VirtualTerminal& t = session.Screen();
    // The same cell has index 124 in StartScreenColours; yellow and white below keep their 227 and
    // 231.
    EXPECT_EQ(t.CellAt(78, 13).foreground, ColourOfSequence("48;5;166"));  // CCP2 not possible: orange
    EXPECT_EQ(t.CellAt(68, 2).foreground, ColourOfSequence("48;5;74"));    // the gauge's bright green: blue
    EXPECT_EQ(t.CellAt(5, 22).foreground, ColourOfSequence("48;5;227"));   // yellow stays yellow
    EXPECT_EQ(t.CellAt(2, 2).foreground, ColourOfSequence("48;5;231"));    // and white white
}

// The environment is added to that of Game(). The check gets the screen and the raw output too,
// because which kind of colour sequence was sent can be seen only in the output.
struct ConventionCase {
    const char* what;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::function<void(const VirtualTerminal&, const std::string&)> check;
};

TEST(Game, TheTerminalConventionsOfTheEnvironment) {
    const std::vector<ConventionCase> cases = {
        {"8 colours: white on light grey keeps its own pair",
         {{"TERM", "xterm"}},
         [](const VirtualTerminal& t, const std::string&) {
             // The arrival times and train numbers, white on light grey: bold light grey on light grey.
             EXPECT_EQ(t.CellAt(2, 2).character, U'0');
             // 47 is the light grey of the eight colours, expected here as foreground and
             // background alike; only bold sets the text apart.
             EXPECT_EQ(t.CellAt(2, 2).foreground, ColourOfSequence("47"));
             EXPECT_EQ(t.CellAt(2, 2).background, ColourOfSequence("47"));
             EXPECT_TRUE(t.CellAt(2, 2).bold);
             EXPECT_EQ(t.CellAt(16, 2).foreground, ColourOfSequence("40"));  // the station: black
         }},
        {"NO_COLOR: the monochrome scheme and no colour at all",
         {{"NO_COLOR", "1"}},
         [](const VirtualTerminal& t, const std::string& output) {
             EXPECT_TRUE(t.CellAt(2, 1).reverse);  // the heading, inverse
             // Neither the foreground nor the background form of a 256-colour sequence may appear
             // anywhere in the output.
             EXPECT_EQ(output.find("38;5;"), std::string::npos);
             EXPECT_EQ(output.find("48;5;"), std::string::npos);
         }},
        {"COLORTERM=truecolor: direct colour",
         {{"COLORTERM", "truecolor"}},
         [](const VirtualTerminal&, const std::string& output) {
             // Direct colour in the form with colons; the empty field between the two colons is
             // the colour space, and 85:85:85 is the grey itself.
             EXPECT_NE(output.find("48:2::85:85:85"), std::string::npos);  // the headings' dark grey
             EXPECT_EQ(output.find("48;5;"), std::string::npos);
         }},
        {"a UTF-8 locale that is not installed",
         {{"LANG", "xx_XX.UTF-8"}},
         [](const VirtualTerminal& t, const std::string&) { EXPECT_TRUE(t.Contains("Łupków")); }},
    };
    for (const ConventionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = Game();
        // Added behind Game's own entries, so the test relies on a later entry for TERM, LANG or
        // another name replacing the earlier one.
        run.environment.insert(run.environment.end(), c.environment.begin(), c.environment.end());
        PtySession session(run);
        AwaitStartScreen(session);
        // The first arrival time must be drawn, as the first case reads its colours.
        ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.CellAt(2, 2).character == U'0'; }));
        c.check(session.Screen(), session.Output());
    }
}

TEST(Game, OperationCodesChangeTheDiagramColours) {
    PtySession session(Game());
    AwaitStartScreen(session);
    const Colour yellow = ColourOfSequence("48;5;227");
    const Colour green = ColourOfSequence("48;5;83");
    // Makes sure the segment is not yellow already, or the wait further down would prove nothing.
    EXPECT_NE(session.Screen().CellAt(13, 22).foreground, yellow);
    // Throwing R3 twice lays R3 - P3: the segment turns yellow and ZRP3 becomes possible.
    for (int i = 0; i < 2; ++i) {
        session.Type(" ");
        // The code is typed only when the prompt is open, as letters outside it are commands of
        // their own.
        ASSERT_TRUE(
            session.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, "Podaj kod operacji:"); }));
        session.Type("r3\r");
        // Waits for the prompt to close, so that the space of the second round opens a new one and
        // does not land in the first code.
        ASSERT_TRUE(
            session.WaitFor([](const VirtualTerminal& t) { return !RowStartsWith(t, 25, "Podaj kod operacji:"); }));
    }
    // All three cells must be right on the same screen: two of the segment, and the square of ZRP3
    // at column 1.
    EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) {
        return t.CellAt(13, 22).foreground == yellow && t.CellAt(20, 22).foreground == yellow &&
               t.CellAt(1, 22).foreground == green;
    })) << session.Screen().Text();
    EXPECT_NE(session.Screen().CellAt(12, 22).foreground, yellow);  // R3 - R2 is unset again
}

TEST(Game, DelayReportComesAndGoes) {
    PtySession session(Game());
    AwaitStartScreen(session);
    session.Type("a");
    ASSERT_TRUE(session.WaitForText("Czas opóźnienia w minutach.")) << session.Screen().Text();
    session.Type("\r");
    // The report is gone only when the heading is back and the report's text has left the screen.
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 1, " Przyjazdy ") && !t.Contains("Czas opóźnienia");
    })) << session.Screen().Text();
}

// The game time of the arrivals heading, in minutes of the day; -1 before the first tick.
int ShownMinutes(const VirtualTerminal& t) {
    const std::string row = t.RowText(1);
    // The time takes five characters from index 22, so a shorter row cannot hold it, and substr
    // could throw on it.
    if (row.size() < 27) return -1;
    const std::string time = row.substr(22, 5);
    // The cast matters, as isdigit must not be given a negative value, which a byte of a UTF-8
    // letter can be where char is signed.
    if (time[2] != ':' || !std::isdigit(static_cast<unsigned char>(time[0])) ||
        !std::isdigit(static_cast<unsigned char>(time[4]))) {
        return -1;
    }
    // For 05:12 this is 5 * 60 + 12 = 312.
    return std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2));
}

// Slows the game to a minute of game time in two seconds, and waits for the clock to show.
void SlowestAndTicking(PtySession& session) {
    AwaitStartScreen(session);
    session.Type("-----");
    // Callers read the clock right afterwards and compare it later, so it must not still be the -1
    // of a missing time.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return ShownMinutes(t) >= 0; }))
        << session.Screen().RowText(1);
}

// Without the pause the game clock would run at least 3 minutes in these 6 seconds; with it, it
// may move once, at the tick that was under way.
constexpr auto kThinking = 6s;
constexpr int kAtMostMinutesOn = 1;

TEST(Game, PauseStopsTheClockUntilAnyKey) {
    PtySession session(Game());
    SlowestAndTicking(session);
    session.Type("p");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 25, "Pauza - dowolny klawisz wznawia grę.");
    })) << session.Screen().RowText(25);
    // Read only once the pause is on the screen, so the time must stay exactly the same from here
    // on.
    const int before = ShownMinutes(session.Screen());
    // The condition never holds, so this lets the whole time pass while the session goes on taking
    // in what the program writes.
    session.WaitFor([](const VirtualTerminal&) { return false; }, kThinking);
    EXPECT_EQ(ShownMinutes(session.Screen()), before);
    session.Type("x");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return !RowStartsWith(t, 25, "Pauza"); }));
    // The clock must move again as well, or a game that hangs would pass for a paused one.
    EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return ShownMinutes(t) > before; }))
        << "the clock does not go on after the pause";
}

TEST(Game, TooSmallATerminalStopsTheClockAndKeepsTheKeysTypedMeanwhile) {
    PtySession session(Game());
    SlowestAndTicking(session);
    const int before = ShownMinutes(session.Screen());
    // Resize takes the rows first, whereas the message on the screen names the columns first: 60 x
    // 20.
    session.Resize(20, 60);
    ASSERT_TRUE(session.WaitForText("60 x 20")) << session.Screen().Text();
    session.WaitFor([](const VirtualTerminal&) { return false; }, kThinking);
    session.Resize(25, 80);
    // Waits for the heading to be drawn again, since the small screen gives no time to read.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return ShownMinutes(t) >= 0; }))
        << session.Screen().Text();
    // The time before was read while the clock ran, so one tick may have come in ahead of the
    // change of size.
    EXPECT_LE(ShownMinutes(session.Screen()) - before, kAtMostMinutesOn) << session.Screen().RowText(1);

    session.Resize(20, 60);
    ASSERT_TRUE(session.WaitForText("60 x 20")) << session.Screen().Text();
    // Typed while the message covers the game: the key must neither be lost nor be used up by the
    // message.
    session.Type("a");  // the delay report, once the game can be seen again
    session.Resize(25, 80);
    EXPECT_TRUE(session.WaitForText("Czas opóźnienia w minutach.")) << session.Screen().Text();
}

// The function brings the game to its summary by one particular way; what follows is the same for
// all cases and stands in the test.
struct EndingCase {
    const char* what;
    std::function<void(PtySession&)> end;
};

// Ctrl-C arrives as a typed key and SIGINT as a signal sent to the program. Both lead to the
// summary without the question that Q asks first.
TEST(Game, EveryWayToTheSummaryEndsWithZeroAndTheTerminalBack) {
    const std::vector<EndingCase> cases = {
        {"Q, then Y",
         [](PtySession& s) {
             s.Type("q");
             ASSERT_TRUE(
                 s.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, " Zakończyć grę? [yn]"); }));
             s.Type("y");
         }},
        {"Ctrl-C", [](PtySession& s) { s.Type("\x03"); }},
        {"SIGINT from outside", [](PtySession& s) { s.Signal(SIGINT); }},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(Game());
        AwaitStartScreen(session);
        c.end(session);
        ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
            return RowStartsWith(t, 24, "Opóźnienie ogółem ") && RowStartsWith(t, 25, "Naciśnij dowolny klawisz...");
        })) << session.Screen().Text();
        session.Type("x");
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        // The program must end by itself with code 0, even where a signal started the ending.
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        ExpectTerminalBack(session);
    }
}

// Unlike SIGINT, SIGTERM ends the game without a summary or a key. The terminal is put back first,
// and the program still dies by the signal, so its parent sees the true cause.
TEST(Game, SigtermPutsTheTerminalBack) {
    PtySession session(Game());
    AwaitStartScreen(session);
    session.Signal(SIGTERM);
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->signalled);
    EXPECT_EQ(status->signal, SIGTERM);
    ExpectTerminalBack(session);
}

// Gives the same station name in two spellings, with and without Polish letters; one must appear
// and the other must not.
struct LettersCase {
    const char* what;
    ProgramRun run;
    const char* shown;
    const char* notShown;
};

TEST(Game, PolishLettersAsTheCodePageChosen) {
    // The switch and the variable are tried on a UTF-8 terminal, where they must win over what the
    // terminal could show. NPL and npl mean the same. In the last case the locale C alone leads to
    // plain letters.
    const std::vector<LettersCase> cases = {
        {"UTF-8 terminal", Game(), "Łupków", "Lupkow"},
        {"switch PL=NPL", Game({"PL=NPL"}), "Lupkow", "Łupków"},
        {"variable PL=npl", Game({}, "C.UTF-8", "npl"), "Lupkow", "Łupków"},
        {"plain terminal", Game({}, "C"), "Lupkow", "Łupków"},
    };
    for (const LettersCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(c.run);
        // This text has no Polish letters, so it reads the same in every case.
        ASSERT_TRUE(session.WaitForText("przez Szczawne")) << session.Screen().Text();
        EXPECT_TRUE(session.Screen().Contains(c.shown)) << session.Screen().Text();
        // Rules out a screen on which some places use one spelling and some the other.
        EXPECT_FALSE(session.Screen().Contains(c.notShown));
    }
}

}  // namespace
}  // namespace semator::e2e
