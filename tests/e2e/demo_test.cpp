// The demo on the real program in a pseudo-terminal: the signalman plays a whole shift to its
// summary, and a key gives the player the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_session.h"

namespace semator::e2e {
namespace {

ProgramRun Demo() {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = {"/DEMO", "/SEED=DEMO"};
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}};
    return run;
}

bool CodeBeingTyped(const VirtualTerminal& t) {
    const std::string row = t.RowText(25);
    return row.rfind("Podaj kod operacji: ", 0) == 0 && row.size() > 21;
}

// At the fastest speed a shift takes some 90 s of ticks, and the clock stands still while he types
// (a key every 0.15 s): about two and a half minutes in all.
TEST(LongDemo, PlaysAWholeShiftToItsSummary) {
    PtySession session(Demo());
    ASSERT_TRUE(session.WaitForText("przez Szczawne")) << session.Screen().Text();
    session.Type("++++");  // the fastest speed: a tick every tenth of a second
    ASSERT_TRUE(session.WaitFor(CodeBeingTyped, 60s)) << session.Screen().Text();
    ASSERT_TRUE(session.WaitForText("Naciśnij dowolny klawisz...", 10min)) << session.Screen().Text();
    EXPECT_EQ(session.Screen().RowText(24).rfind("Opóźnienie ogółem ", 0), 0u) << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    // After the terminal is back, the result with the shift's par; a demo is not kept.
    const std::string output = session.Output();
    const std::size_t result = output.find("semator: total delay ", output.rfind("\x1b[?1049l"));
    ASSERT_NE(result, std::string::npos) << session.Screen().Text();
    const std::string line = output.substr(result, output.find('\n', result) - result);
    EXPECT_NE(line.find(", par "), std::string::npos) << line;
    EXPECT_NE(line.find(", seed DEMO, a demo, not kept"), std::string::npos) << line;
}

TEST(Demo, AKeyHandsTheGameToThePlayer) {
    PtySession session(Demo());
    ASSERT_TRUE(session.WaitForText("przez Szczawne")) << session.Screen().Text();
    session.Type("++++");
    ASSERT_TRUE(session.WaitFor(CodeBeingTyped, 60s)) << session.Screen().Text();
    // The delay report in the middle of his code: the code is given up, the report shows.
    session.Type("d");
    ASSERT_TRUE(session.WaitForText("Czas opóźnienia w minutach.")) << session.Screen().Text();
    session.Type("x");
    ASSERT_TRUE(session.WaitForText("przez Szczawne")) << session.Screen().Text();
    EXPECT_EQ(session.Screen().RowText(25), "") << "no code of his is left open";
    // The clock runs on and trains come, but nobody types a code any more.
    const std::string heading = session.Screen().RowText(1).substr(0, 28);
    ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& t) { return t.RowText(1).substr(0, 28) != heading; }))
        << session.Screen().Text();
    EXPECT_FALSE(session.WaitFor(CodeBeingTyped, 3s)) << session.Screen().Text();
    // The player's own code works as in any game.
    session.Type(" L3L4");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) {
        return t.RowText(25).find("L3L4_") != std::string::npos;
    })) << session.Screen().Text();
    session.Type("\r\x03");
    ASSERT_TRUE(session.WaitForText("Naciśnij dowolny klawisz...")) << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace semator::e2e
