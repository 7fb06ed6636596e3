// The terminal host end to end: a small program on it runs in a pseudo-terminal, or with no
// terminal at all, and what the terminal shows is read back.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "piped_run.h"
#include "pty_session.h"

namespace semator::e2e {
namespace {

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A variable given as std::nullopt is left unset, so the locale and colour settings of whoever
// runs the tests do not reach the program.
ProgramRun Probe(std::vector<std::string> arguments = {}, std::string term = "xterm-256color",
                 std::string lang = "C.UTF-8", const Environment& more = {}) {
    ProgramRun run;
    run.program = SEMATOR_PROBE;
    run.arguments = std::move(arguments);
    run.environment = {{"TERM", term},
                       {"LANG", lang},
                       {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt},
                       {"PL", std::nullopt},
                       {"NO_COLOR", std::nullopt},
                       {"COLORTERM", std::nullopt}};
    // Extra variables go after the defaults and may name one of them again: a case that passes
    // LC_ALL=C leaves the unset entry in the list too and counts on the later one winning.
    run.environment.insert(run.environment.end(), more.begin(), more.end());
    return run;
}

// Whether the output sets a colour of any kind: indexed, 256 or direct, foreground or background.
bool SetsAColour(const std::string& output) {
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 1)) {
        const std::size_t end = output.find_first_of("ABCDEFGHJKSTfhlmnr", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        std::string parameters = output.substr(at + 2, end - at - 2);
        // Direct colours are written with colons, so these become semicolons first: 48:2::0:0:170
        // splits into 48, 2, an empty piece, 0, 0 and 170, and the 48 is what matches below.
        for (char& c : parameters) c = c == ':' ? ';' : c;
        std::size_t from = 0;
        // The bound includes the size itself, so an empty last piece is still looked at; after the
        // last piece from is size + 1 and the loop ends.
        while (from <= parameters.size()) {
            const std::size_t to = std::min(parameters.find(';', from), parameters.size());
            const std::string p = parameters.substr(from, to - from);
            // 30 to 38 and 40 to 48. The 38 and 48 open the 256-colour and direct forms, so
            // 38;5;231 is caught at its first piece; 39 and 49 go back to the default colour and
            // do not count.
            if (p.size() == 2 && (p[0] == '3' || p[0] == '4') && p[1] >= '0' && p[1] <= '8') return true;
            if (p.size() == 2 && (p[0] == '9') && p[1] >= '0' && p[1] <= '7') return true;
            if (p.size() == 3 && p.rfind("10", 0) == 0 && p[2] >= '0' && p[2] <= '7') return true;
            from = to + 1;
        }
    }
    return false;
}

// RowText drops trailing blanks, so this matches the whole row: leftovers of a longer text drawn
// there before make it fail.
bool Shows(const VirtualTerminal& t, int row, const std::string& text) { return t.RowText(row) == text; }

// ColourOfSequence reads a background, so the index goes in as 48;5;n even where the result is
// compared with a foreground; both take their colours from the same palette.
Colour Indexed(int index) { return ColourOfSequence("48;5;" + std::to_string(index)); }

TEST(TerminalHost, WithoutATerminalSaysSoInOneLine) {
    const PipedResult result = RunPiped(Probe());
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(result.status.exited);
    EXPECT_NE(result.status.code, 0);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find("terminal"), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
}

TEST(TerminalHost, StandardOutputToAPipeIsTheBytesThemselves) {
    const PipedResult result = RunPiped(Probe({"PRINT"}));
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(result.status.exited);
    EXPECT_EQ(result.status.code, 0);
    // Through a pipe nothing is converted: the code page 852 bytes and the CR LF arrive as the
    // probe wrote them, not as UTF-8.
    EXPECT_EQ(result.output, ("Łupków ╔═╗\r\n"_cp).Bytes());
    EXPECT_EQ(result.errors, "");
}

struct ShownOutputCase {
    const char* what;
    std::string lang;
    std::vector<std::string> arguments;
    std::string shown;
};

// The same PRINT bytes as in the pipe test, now converted for the terminal. Ł is byte 157 in code
// page 852; code page 437 has the yen sign there, which becomes Y in ASCII, while PL=LATIN2 keeps
// it an L. The ó is byte 162 in both pages and comes out as o either way.
TEST(TerminalHost, StandardOutputOnATerminalIsShownThroughTheFont) {
    const std::vector<ShownOutputCase> cases = {
        {"UTF-8: the letters of code page 852", "C.UTF-8", {"PRINT"}, "Łupków ╔═╗"},
        {"plain: code page 437 in ASCII", "C", {"PRINT"}, "Yupkow +=+"},
        {"plain with the Latin2 letters", "C", {"PRINT", "PL=LATIN2"}, "Lupkow +=+"},
    };
    for (const ShownOutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(Probe(c.arguments, "xterm-256color", c.lang));
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0);
        EXPECT_EQ(session.Screen().RowText(1), c.shown);
        EXPECT_FALSE(session.Screen().AlternateScreen());
    }
}

// The codes are what the probe prints for the key: one without a character is read in two steps,
// first 0 and then a second code, so F1 shows as 0,59.
struct KeyCase {
    const char* what;
    std::string bytes;
    std::string codes;
};

TEST(TerminalHost, KeysArriveAsDosDeliversThem) {
    PtySession session(Probe());
    ASSERT_TRUE(session.WaitForText("Łupków")) << session.Screen().Text();
    const std::vector<KeyCase> cases = {
        {"letter", "a", "97"},
        {"Enter", "\r", "13"},
        {"Backspace", "\x7f", "8"},
        {"Ctrl-H", "\b", "8"},
        {"Tab", "\t", "9"},
        {"Esc alone", "\x1b", "27"},
        {"F1", "\x1bOP", "0,59"},
        {"F10", "\x1b[21~", "0,68"},
        {"F12", "\x1b[24~", "0,134"},
        {"Up", "\x1b[A", "0,72"},
        {"PgDn", "\x1b[6~", "0,81"},
        {"Del", "\x1b[3~", "0,83"},
        {"Alt+X", "\x1bx", "0,45"},
        {"Polish letter", "ś", "152"},
        {"Ctrl-Z is the stop key, not a character",
         "\x1a"
         "b",
         "98"},
    };
    // Counts keys over the whole session and must keep step with the probe's own count, so a key
    // that is lost or read twice also upsets the cases after it. In the last case the b must be
    // key 15; a delivered Ctrl-Z would have taken that number itself.
    int count = 0;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        session.Type(c.bytes);
        const std::string expected = "key " + std::to_string(++count) + ": " + c.codes;
        // Waiting for the answer before typing the next key keeps the bytes of two cases apart: a
        // lone Esc with more bytes close behind could be read as the start of another key, as Esc
        // and x make Alt+X.
        EXPECT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return Shows(t, 3, expected); }))
            << session.Screen().RowText(3);
    }
    session.Type("q");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

TEST(TerminalHost, SendsOnlyTheCellsThatChanged) {
    PtySession session(Probe());
    // The bottom row is the last one the probe draws before it waits for keys, so once it shows,
    // the first full drawing is left out of the count.
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "bottom"); }));
    const std::size_t before = session.Output().size();
    session.Type("a");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 3, "key 1: 97"); }));
    // The answer is 9 characters and 20 blanks on one row; sending all 80 x 25 cells again, at a
    // byte or more for each, would come to at least 2000.
    EXPECT_LT(session.Output().size() - before, 200u);
}

// The probe's pattern as the monochrome adapter shows it: bright, normal and inverse.
void ExpectMonochromeAdapter(const VirtualTerminal& t) {
    EXPECT_EQ(t.RowText(1), "Łupków ╔═╗ ■ √");
    // CellAt takes the column first. Cell (1, 1) has attribute 0x1F, bright white on blue: the
    // brightness survives as bold and the blue is dropped. Cell (1, 25) starts the bottom row,
    // whose 0x70 becomes reverse.
    EXPECT_TRUE(t.CellAt(1, 1).bold);
    EXPECT_EQ(t.CellAt(1, 1).background, VirtualTerminal::kDefaultBackground);
    EXPECT_TRUE(t.CellAt(1, 25).reverse);
}

// The check function looks at the finished screen, checkOutput at the raw bytes. The second is
// needed where the form of a colour matters, because the emulator turns indexed and direct colours
// alike into RGB.
struct LookCase {
    const char* what;
    std::string term;
    std::string lang;
    std::function<void(const VirtualTerminal&)> check;
    Environment more = {};
    std::function<void(const std::string&)> checkOutput = nullptr;
};

TEST(TerminalHost, ShowsTheAdapterInTheColoursAndGlyphsTheTerminalHas) {
    const std::vector<LookCase> cases = {
        {"256 colours, UTF-8", "xterm-256color", "C.UTF-8",
         [](const VirtualTerminal& t) {
             EXPECT_EQ(t.RowText(1), "Łupków ╔═╗ ■ √");
             // The adapter's shades go to close entries of xterm's fixed palette: blue 0,0,170 to
             // 19 (16 + 3, which is 0,0,175), red 170,0,0 to 124 (16 + 3 x 36), yellow 255,255,85
             // to 227 (16 + 5 x 36 + 5 x 6 + 1). The grey 248 is 8 + 16 x 10 = 168 in each
             // component.
             EXPECT_EQ(t.CellAt(1, 1).foreground, Indexed(231));
             EXPECT_EQ(t.CellAt(1, 1).background, Indexed(19));
             EXPECT_EQ(t.CellAt(1, 2).foreground, Indexed(227));
             EXPECT_EQ(t.CellAt(1, 2).background, Indexed(124));
             EXPECT_EQ(t.CellAt(1, 25).background, Indexed(248));
             EXPECT_TRUE(t.AlternateScreen());
             EXPECT_FALSE(t.CursorVisible());
         }},
        {"8 colours", "xterm", "C.UTF-8",
         [](const VirtualTerminal& t) {
             EXPECT_EQ(t.RowText(1), "Łupków ╔═╗ ■ √");
             EXPECT_TRUE(t.AlternateScreen());
             // With 8 colours there is no separate bright white, so brightness is asked for as
             // bold. The adapter numbers blue 1 and red 4, the terminal the other way round, hence
             // 44 for blue and 41 for red.
             EXPECT_TRUE(t.CellAt(1, 1).bold);
             EXPECT_EQ(t.CellAt(1, 1).background, ColourOfSequence("44"));
             EXPECT_EQ(t.CellAt(1, 2).background, ColourOfSequence("41"));
         }},
        {"no UTF-8: plain letters and line drawing", "xterm-256color", "C",
         [](const VirtualTerminal& t) { EXPECT_EQ(t.RowText(1), "Lupkow ┌─┐ # v"); }},
        {"UTF-8 by its name, although that locale is not installed", "xterm-256color", "xx_XX.UTF-8",
         [](const VirtualTerminal& t) { EXPECT_EQ(t.RowText(1), "Łupków ╔═╗ ■ √"); }},
        {"UTF-8 by name, but LC_ALL says otherwise",
         "xterm-256color",
         "xx_XX.UTF-8",
         [](const VirtualTerminal& t) { EXPECT_EQ(t.RowText(1), "Lupkow ┌─┐ # v"); },
         {{"LC_ALL", "C"}}},
        {"NO_COLOR: the monochrome adapter on a colour terminal",
         "xterm-256color",
         "C.UTF-8",
         ExpectMonochromeAdapter,
         {{"NO_COLOR", "1"}},
         [](const std::string& output) { EXPECT_FALSE(SetsAColour(output)); }},
        {"NO_COLOR empty: colours as ever",
         "xterm-256color",
         "C.UTF-8",
         [](const VirtualTerminal& t) { EXPECT_EQ(t.CellAt(1, 1).background, Indexed(19)); },
         {{"NO_COLOR", ""}},
         [](const std::string& output) { EXPECT_TRUE(SetsAColour(output)); }},
        {"COLORTERM=truecolor: direct colour",
         "xterm-256color",
         "C.UTF-8",
         [](const VirtualTerminal&) {},
         {{"COLORTERM", "truecolor"}},
         [](const std::string& output) {
             // White on blue and yellow on red in the adapter's own shades.
             EXPECT_NE(output.find("38:2::255:255:255"), std::string::npos);
             EXPECT_NE(output.find("48:2::0:0:170"), std::string::npos);
             EXPECT_NE(output.find("38:2::255:255:85"), std::string::npos);
             EXPECT_NE(output.find("48:2::170:0:0"), std::string::npos);
             EXPECT_EQ(output.find("38;5;"), std::string::npos);
         }},
        {"COLORTERM=24bit: direct colour",
         "tmux-256color",
         "C.UTF-8",
         [](const VirtualTerminal&) {},
         {{"COLORTERM", "24bit"}},
         [](const std::string& output) { EXPECT_NE(output.find("48:2::0:0:170"), std::string::npos); }},
        {"no colour: the monochrome adapter", "vt100", "C.UTF-8", ExpectMonochromeAdapter},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(Probe({}, c.term, c.lang, c.more));
        ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.RowText(25) == "bottom"; }))
            << session.Screen().Text();
        c.check(session.Screen());
        // Calling an empty std::function throws, and the cases without a check of the bytes leave
        // this one null.
        if (c.checkOutput) c.checkOutput(session.Output());
    }
}

TEST(TerminalHost, TooSmallATerminalShowsWhatIsNeededUntilItFits) {
    ProgramRun run = Probe();
    // One row short of the 25 the screen needs. The message gives columns before rows, 80 x 24,
    // whereas Resize takes rows first.
    run.rows = 24;
    PtySession session(run);
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return t.Contains("80 x 25") && t.Contains("80 x 24");
    })) << session.Screen().Text();
    session.Resize(25, 80);
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "bottom"); }))
        << session.Screen().Text();
    session.Resize(30, 60);
    EXPECT_TRUE(session.WaitForText("60 x 30")) << session.Screen().Text();
    session.Resize(30, 100);
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "bottom"); }))
        << session.Screen().Text();
    EXPECT_EQ(session.Screen().RowText(1), "Łupków ╔═╗ ■ √");
    // The terminal is now larger than needed: the picture stays in the top 25 rows, and nothing of
    // the earlier message may be left below it.
    EXPECT_EQ(session.Screen().RowText(26), "");
}

struct EndingCase {
    const char* what;
    std::function<void(PtySession&)> end;
    std::function<bool(const ExitStatus&)> expected;
};

bool ExitedWith(const ExitStatus& s, int code) { return s.exited && s.code == code; }
// Dying of a signal is not the same as exiting with a code: whoever started the program must see
// the signal itself as the cause, even though the terminal has been put back.
bool KilledBy(const ExitStatus& s, int sig) { return s.signalled && s.signal == sig; }

TEST(TerminalHost, TheTerminalAlwaysComesBack) {
    const std::vector<EndingCase> cases = {
        {"q", [](PtySession& s) { s.Type("q"); }, [](const ExitStatus& s) { return ExitedWith(s, 0); }},
        {"Ctrl-C is the break key", [](PtySession& s) { s.Type("\x03"); },
         [](const ExitStatus& s) { return ExitedWith(s, 0); }},
        {"SIGINT from outside is Ctrl-C", [](PtySession& s) { s.Signal(SIGINT); },
         [](const ExitStatus& s) { return ExitedWith(s, 0); }},
        {"SIGTERM", [](PtySession& s) { s.Signal(SIGTERM); }, [](const ExitStatus& s) { return KilledBy(s, SIGTERM); }},
        {"SIGHUP", [](PtySession& s) { s.Signal(SIGHUP); }, [](const ExitStatus& s) { return KilledBy(s, SIGHUP); }},
        {"SIGQUIT", [](PtySession& s) { s.Signal(SIGQUIT); }, [](const ExitStatus& s) { return KilledBy(s, SIGQUIT); }},
        // Below SIGRTMIN: the C library's own signals, which its sigaction refuses.
        {"signal 32", [](PtySession& s) { s.Signal(32); }, [](const ExitStatus& s) { return KilledBy(s, 32); }},
        {"signal 33", [](PtySession& s) { s.Signal(33); }, [](const ExitStatus& s) { return KilledBy(s, 33); }},
        {"SIGRTMIN", [](PtySession& s) { s.Signal(SIGRTMIN); },
         [](const ExitStatus& s) { return KilledBy(s, SIGRTMIN); }},
        // Under a sanitizer its own handler reports the crash and exits.
        {"a crash", [](PtySession& s) { s.Signal(SIGSEGV); },
         [](const ExitStatus& s) { return KilledBy(s, SIGSEGV) || (s.exited && s.code != 0); }},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(Probe());
        // The ending must not come before the probe has taken over the terminal, or the checks
        // below could pass with nothing to restore.
        ASSERT_TRUE(session.WaitForText("Łupków"));
        c.end(session);
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(c.expected(*status)) << "exited " << status->exited << " code " << status->code << " signal "
                                         << status->signal;
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
        EXPECT_FALSE(session.Screen().AlternateScreen());
        EXPECT_TRUE(session.Screen().CursorVisible());
    }
}

TEST(TerminalHost, AHangUpEndsTheProgram) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "hang-up signal ignored" : "hang-up signal");
        ProgramRun run = Probe();
        run.ignoreHangUp = ignored;
        PtySession session(run);
        ASSERT_TRUE(session.WaitForText("Łupków"));
        session.HangUp();
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status) << "still running";
        if (ignored) {
            // With SIGHUP ignored the signal cannot end the program: it has to notice for itself
            // that the terminal is gone and leave with an error code.
            EXPECT_TRUE(status->exited && status->code != 0);
        } else {
            EXPECT_TRUE(KilledBy(*status, SIGHUP));
        }
    }
}

TEST(TerminalHost, StandardOutputWrittenDuringTheGameComesAfterIt) {
    PtySession session(Probe({"HOLD"}));
    ASSERT_TRUE(session.WaitForText("Łupków"));
    EXPECT_FALSE(session.Screen().Contains("held until the end"));
    session.Type("q");
    ASSERT_TRUE(session.WaitForExit());
    // The alternate screen has to be gone before the held text is written, because text put on it
    // would vanish when the normal screen returns.
    EXPECT_FALSE(session.Screen().AlternateScreen());
    EXPECT_TRUE(session.Screen().Contains("held until the end")) << session.Screen().Text();
}

}  // namespace
}  // namespace semator::e2e
