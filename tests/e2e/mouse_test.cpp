// The mouse in a terminal, end to end: under /MOUSE the game asks the terminal for xterm's SGR
// mouse reports, a click acts as the typed code would and a right click names what is there;
// without it nothing of the mouse is asked for and its reports never reach the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_session.h"

namespace semator::e2e {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

ProgramRun Game(std::vector<std::string> arguments) {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = std::move(arguments);
    run.environment = {{"TERM", "xterm-256color"},
                       {"LANG", "C.UTF-8"},
                       {"LC_ALL", std::nullopt},
                       {"PL", std::nullopt},
                       {"NO_COLOR", std::nullopt}};
    return run;
}

bool RowStartsWith(const VirtualTerminal& t, int row, const std::string& text) {
    return t.RowText(row).rfind(text, 0) == 0;
}

void AwaitStartScreen(PtySession& session) {
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return RowStartsWith(t, 1, " Przyjazdy") && t.Contains("przez Szczawne") && t.CellAt(78, 13).character == U'■';
    })) << session.Screen().Text();
}

// The colour of ZR - R3 (set at the start: yellow) at its first cell.
Colour ZrR3(const VirtualTerminal& t) { return t.CellAt(5, 22).foreground; }

// Quits through the question and the summary; the terminal as it was.
void Quit(PtySession& session) {
    session.Type("Qy");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("Naciśnij dowolny klawisz"); }))
        << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
}

TEST(Mouse, UnderSlashMouseAClickActsAndARightClickNames) {
    PtySession session(Game({"/mouse"}));
    AwaitStartScreen(session);
    EXPECT_NE(session.Output().find(kMouseOn), std::string::npos);
    const Colour set = ZrR3(session.Screen());
    // A click on ZR - R3 toggles it, as " ZRR3" and Enter would.
    session.Type("\x1b[<0;5;22M\x1b[<0;5;22m");
    ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return ZrR3(t) != set; }));
    // A click on it again sets it again.
    session.Type("\x1b[<0;8;22M\x1b[<0;8;22m");
    ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return ZrR3(t) == set; }));
    // A right click on ZRP3's square names it over the bottom line, and changes nothing.
    session.Type("\x1b[<2;1;22M\x1b[<2;1;22m");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, " ZRP3: jazda pociągu"); }))
        << session.Screen().RowText(25);
    EXPECT_EQ(ZrR3(session.Screen()), set);
    // The next key takes the name away.
    session.Type("+");
    ASSERT_TRUE(
        session.WaitFor([](const VirtualTerminal& t) { return t.RowText(25).find("ZRP3") == std::string::npos; }));
    Quit(session);
    // Asked for once and given up at the end.
    const std::string& out = session.Output();
    EXPECT_GT(out.rfind(kMouseOff), out.rfind(kMouseOn));
}

// A terminal too small for the game shows a notice, not the station: a click on it is on the
// notice, and when the terminal is large enough again nothing of it is typed.
TEST(Mouse, AClickWhileTheTerminalIsTooSmallIsDropped) {
    ProgramRun run = Game({"/mouse"});
    run.rows = 20;
    run.columns = 70;
    PtySession session(run);
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("needs a terminal of at least"); }))
        << session.Screen().Text();
    // Where L2 - L3 is on the station's screen (unset at the start).
    session.Type("\x1b[<0;50;19M\x1b[<0;50;19m");
    session.Resize(25, 80);
    AwaitStartScreen(session);
    // The game runs on, and a key typed now is served after anything that was waiting.
    session.Type("D");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("Czas opóźnienia w minutach"); }))
        << session.Screen().Text();
    session.Type("x");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }));
    // L2 - L3 in the colour of an unset segment, as the track left of R2's leg is.
    EXPECT_EQ(session.Screen().CellAt(50, 19).foreground, session.Screen().CellAt(16, 19).foreground);
    Quit(session);
}

TEST(Mouse, WithoutSlashMouseNothingIsAskedAndReportsNeverReachTheGame) {
    PtySession session(Game({}));
    AwaitStartScreen(session);
    const Colour set = ZrR3(session.Screen());
    // Reports of every button, as a terminal left in a mouse mode would send them: dropped whole,
    // not a digit nor a letter of them typed.
    session.Type("\x1b[<0;5;22M\x1b[<0;5;22m\x1b[<2;1;22M\x1b[<2;1;22m\x1b[<64;5;22M");
    session.Type(" ");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, "Podaj kod operacji:"); }));
    // The code entry opened by the space holds nothing typed before it: Enter on it says nothing.
    session.Type("\r");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return !RowStartsWith(t, 25, "Podaj kod operacji:"); }))
        << session.Screen().RowText(25);
    EXPECT_EQ(session.Screen().RowText(25).find_first_not_of(' '), std::string::npos) << session.Screen().RowText(25);
    EXPECT_EQ(ZrR3(session.Screen()), set);
    Quit(session);
    EXPECT_EQ(session.Output().find("\x1b[?1000"), std::string::npos);
    EXPECT_EQ(session.Output().find("\x1b[?1006"), std::string::npos);
}

}  // namespace
}  // namespace semator::e2e
