// Shifts to share and to watch again, end to end: the seed switches on the real program.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "piped_run.h"
#include "pty_session.h"

namespace semator::e2e {
namespace {

ProgramRun Game(std::vector<std::string> arguments) {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = std::move(arguments);
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}};
    return run;
}

TEST(Shifts, ABadSwitchIsOneLineAndExitTwoWithTheTerminalUntouched) {
    for (const char* bad : {"/SEED=", "/SEED=no-dashes", "/seed=thirteenchars"}) {
        SCOPED_TRACE(bad);
        PtySession session(Game({bad}));
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 2);
        EXPECT_EQ(session.Output().find("\x1b[?1049h"), std::string::npos) << "no screen was taken";
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
        const std::string shown = session.Screen().Text();
        EXPECT_NE(shown.find("/SEED="), std::string::npos) << shown;
        const std::string firstRow = session.Screen().RowText(1);
        EXPECT_NE(firstRow.find("/SEED="), std::string::npos) << "the one line of the error: " << shown;
        EXPECT_EQ(session.Screen().RowText(2), "");
    }
}

TEST(Shifts, ASeededShiftPlaysLikeAnyOther) {
    PtySession session(Game({"/seed=tatry"}));
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << session.Screen().Text();
    session.Type("\x03");
    ASSERT_TRUE(session.WaitForText("Naciśnij dowolny klawisz...")) << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace semator::e2e
