// The game on the terminal types players have (the Linux console, the DEC terminals, a monochrome
// xterm): each plays in the same cells as a colour xterm, and a TERM that names none is refused
// with its cause.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.h"

namespace semator::e2e {
namespace {

ProgramRun GameOn(std::optional<std::string> term) {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = {"/SEED=FIRST"};
    run.environment = {{"TERM", std::move(term)},  {"LANG", "C.UTF-8"},  {"LC_ALL", std::nullopt},
                       {"LC_CTYPE", std::nullopt}, {"PL", std::nullopt}, {"NO_COLOR", std::nullopt},
                       {"COLORTERM", std::nullopt}};
    return run;
}

bool RowStartsWith(const VirtualTerminal& t, int row, const std::string& text) {
    return t.RowText(row).rfind(text, 0) == 0;
}

// The screen but for its first row, whose clocks run on.
std::string BelowTheClocks(const VirtualTerminal& t) {
    std::string text;
    for (int row = 2; row <= t.Rows(); ++row) text += t.RowText(row) + "\n";
    return text;
}

// The scrolling region (ESC [ top ; bottom r) in force after the first `length` bytes of the
// output, as "top;bottom" ("" where none was set, or it is the whole screen of `rows`).
std::string RegionAfter(const std::string& output, std::size_t length, int rows = 25) {
    std::string region;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos && at < length;
         at = output.find("\x1b[", at + 1)) {
        const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && end < length && output[end] == 'r')
            region = output.substr(at + 2, end - at - 2);
    }
    return region == "1;" + std::to_string(rows) ? "" : region;
}

// The codes typed, one by one, with the screen taken while each is on the prompt (the game stands
// still meanwhile): a refusal, the first routes, switches thrown; then the summary.
const std::vector<std::string> kCodes = {"CCP2", "L2L3", "L3L4", "R3R2", "R2R1", "P3L1", "L4", "R2", "R3", "R3"};

// Plays the codes on every session together, and gives each one's screens.
std::vector<std::vector<std::string>> Play(std::vector<std::unique_ptr<PtySession>>& sessions,
                                           const std::vector<std::string>& terms) {
    std::vector<std::vector<std::string>> screens(sessions.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const bool started = sessions[i]->WaitFor(
            [](const VirtualTerminal& t) { return RowStartsWith(t, 1, " Przyjazdy") && t.Contains("przez Komańczę"); });
        EXPECT_TRUE(started) << terms[i] << "\n" << sessions[i]->Screen().Text();
        if (!started) return {};
    }
    for (const std::string& code : kCodes) {
        for (auto& session : sessions) session->Type(" " + code);
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const std::string prompt = "Podaj kod operacji: " + code + "_";
            EXPECT_TRUE(sessions[i]->WaitFor([&](const VirtualTerminal& t) { return t.RowText(25) == prompt; }))
                << terms[i] << ", " << code << "\n"
                << sessions[i]->Screen().Text();
            screens[i].push_back(BelowTheClocks(sessions[i]->Screen()));
        }
        for (auto& session : sessions) session->Type("\r");
    }
    for (auto& session : sessions) session->Type("qy");
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        EXPECT_TRUE(sessions[i]->WaitFor([](const VirtualTerminal& t) {
            return RowStartsWith(t, 25, "Naciśnij dowolny klawisz...");
        })) << terms[i]
            << "\n"
            << sessions[i]->Screen().Text();
        screens[i].push_back(BelowTheClocks(sessions[i]->Screen()));
    }
    for (auto& session : sessions) session->Type("x");
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const auto status = sessions[i]->WaitForExit();
        EXPECT_TRUE(status && status->exited && status->code == 0) << terms[i];
        EXPECT_FALSE(sessions[i]->Screen().AlternateScreen()) << terms[i];
        EXPECT_EQ(SttyText(sessions[i]->ModesNow()), SttyText(sessions[i]->ModesBefore())) << terms[i];
    }
    return screens;
}

TEST(TerminalTypes, EachPlaysInTheCellsOfAColourXterm) {
    // The first is the one the others are held to.
    const std::vector<std::string> terms = {"xterm-256color", "linux", "vt100", "vt102", "vt220", "xterm-mono"};
    std::vector<std::unique_ptr<PtySession>> sessions;
    sessions.reserve(terms.size());
    for (const std::string& term : terms) sessions.push_back(std::make_unique<PtySession>(GameOn(term)));
    const std::vector<std::vector<std::string>> screens = Play(sessions, terms);
    ASSERT_FALSE(screens.empty());
    ASSERT_EQ(screens[0].size(), kCodes.size() + 1);
    // A terminal that stops the cursor at the bottom margin (the DEC terminals, xterm; not the
    // emulator of the tests) draws the rows below a region on its last: the region is the whole
    // screen when the first cell is drawn and ever after.
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::string& output = sessions[i]->Output();
        EXPECT_EQ(RegionAfter(output, output.find("Przyjazdy")), "") << terms[i];
        EXPECT_EQ(RegionAfter(output, output.size()), "") << terms[i];
    }
    for (std::size_t i = 1; i < terms.size(); ++i) {
        ASSERT_EQ(screens[i].size(), screens[0].size()) << terms[i];
        for (std::size_t step = 0; step < screens[0].size(); ++step) {
            EXPECT_EQ(screens[i][step], screens[0][step])
                << terms[i] << ", " << (step < kCodes.size() ? "typing " + kCodes[step] : "the summary");
        }
    }
}

// After a change of size the region is the whole of the new screen, whether or not the terminal
// resets it itself.
TEST(TerminalTypes, TheScrollingRegionFollowsTheSize) {
    ProgramRun run = GameOn("vt100");
    run.rows = 30;
    run.columns = 100;
    PtySession session(run);
    ASSERT_TRUE(session.WaitForText("przez Komańczę")) << session.Screen().Text();
    EXPECT_EQ(RegionAfter(session.Output(), session.Output().size(), 30), "");
    session.Resize(25, 80);
    session.Type(" ");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return RowStartsWith(t, 25, "Podaj kod operacji:"); }))
        << session.Screen().Text();
    EXPECT_EQ(RegionAfter(session.Output(), session.Output().size()), "");
    EXPECT_EQ(session.Screen().RowText(24),
              "  przez Szczawne                                              przez Komańczę");
}

struct NamelessCase {
    const char* what;
    std::optional<std::string> term;
};

TEST(TerminalTypes, ATermThatNamesNoneIsRefusedWithItsCause) {
    const std::vector<NamelessCase> cases = {{"empty", ""}, {"not set", std::nullopt}};
    for (const NamelessCase& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession session(GameOn(c.term));
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 1);
        EXPECT_TRUE(session.Screen().Contains("semator: TERM names no type of terminal (it is empty or not set)"))
            << session.Screen().Text();
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
    }
}

}  // namespace
}  // namespace semator::e2e
