/*
 * Checks the bytes that reach standard output. PrintLine translates its text to the page in
 * polish.codePage, while WriteLine sends the stored bytes; both end the line with carriage return
 * and line feed. EndProgram runs inside ExitCodeOf, which hands the exit code back to the test.
 */
#include "console/output.h"

#include <string>

#include "polish/code_page.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using StandardOutput = Fresh;

TEST_F(StandardOutput, PrintLineWritesTheTranslatedTextAndCarriageReturnLineFeed) {
    struct Case {
        CodePage page;
        std::string expected;
    };
    const Case cases[] = {
        {CodePage::Latin2, CP852("Łupków") + "\r\n"},
        {CodePage::Npl, "Lupkow\r\n"},
        {CodePage::Windows, "\xA3upk\xF3w\r\n"},
        {CodePage::Mazovia, "\x9Cupk\xA2w\r\n"},
    };
    for (const auto& c : cases) {
        // The host gathers output across calls, so each case has to start from an empty string.
        host.standardOutput.clear();
        polish.codePage = static_cast<Byte>(c.page);
        PrintLine("Łupków"_cp);
        EXPECT_EQ(host.standardOutput, c.expected) << int{static_cast<Byte>(c.page)};
    }
}

TEST_F(StandardOutput, AnEmptyLineIsJustTheLineEnd) {
    PrintLine(TextView{});
    EXPECT_EQ(host.standardOutput, "\r\n");
}

TEST_F(StandardOutput, WriteLineWritesTheTextAsStoredWhateverTheCodePage) {
    // Under this page PrintLine would give "Lupkow", so a translation made by mistake would show.
    polish.codePage = static_cast<Byte>(CodePage::Npl);
    WriteLine("Łupków"_cp);
    EXPECT_EQ(host.standardOutput, CP852("Łupków") + "\r\n");
}

TEST_F(StandardOutput, EndProgramEndsWithTheExitCode) {
    for (int code : {0, 1, 255}) EXPECT_EQ(ExitCodeOf([code] { EndProgram(code); }), code);
}

}  // namespace
}  // namespace semator::testing
