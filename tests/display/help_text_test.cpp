/*
 * Captures what the help writes to standard output and checks its size, line ends, frame and
 * Polish letters as raw code page 852 bytes, whatever code page is set.
 */
#include "display/help_text.h"
#include "polish/code_page.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using HelpText = Fresh;

TEST_F(HelpText, ElevenLinesOfSeventySixCharactersWithCrLfInCodePage852) {
    polish.codePage = static_cast<Byte>(CodePage::Mazovia);  // the help text is never translated
    EXPECT_EQ(ExitCodeOf([] { ShowHelp(); }), 0);
    const std::string& out = host.standardOutput;
    // 76 characters and CR LF make 78 bytes a line, 858 in all. The assertion stops the test here
    // on a wrong size, since substr throws for an offset past the end.
    ASSERT_EQ(out.size(), 11u * 78u);
    for (int line = 0; line < 11; ++line) {
        EXPECT_EQ(out.substr(line * 78 + 76, 2), "\r\n") << line;
        EXPECT_EQ(out.substr(line * 78, 76), HelpLines()[line].Bytes()) << line;
    }
    EXPECT_EQ(static_cast<Byte>(out[0]), 0xDA);
    EXPECT_EQ(out.substr(78, 27), "\xB3 Semator 1.24 - w Drzewiku");
    // "używania" in code page 852: ż is 0xBE.
    EXPECT_NE(out.find("u\xBEywania"), std::string::npos);
    EXPECT_EQ(out.substr(10 * 78, 32), "\xC0" + std::string(21, '\xC4') + " Wektorium");
    EXPECT_EQ(out.substr(10 * 78 + 74, 2), " \xD9");
}

}  // namespace
}  // namespace semator::testing
