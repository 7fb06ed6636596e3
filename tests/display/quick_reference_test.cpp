#include "fixture.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/quick_reference.h"
#include "screen_dump.h"

namespace semator::testing {
namespace {

using QuickReference = Fresh;

TEST_F(QuickReference, WholeScreenInTheColourScheme) {
    SelectColourScheme();
    ClearScreen();
    ShowQuickReference();
    ExpectMatchesFixture(ScreenDump(host), "quick_reference_colour.txt");
}

TEST_F(QuickReference, WholeScreenInEnglish) {
    host.arguments = {"/EN"};
    ChooseLanguage();
    SelectColourScheme();
    ClearScreen();
    ShowQuickReference();
    ExpectMatchesFixture(ScreenDump(host), "quick_reference_english.txt");
}

TEST_F(QuickReference, EveryLineFitsTheScreenAndNothingSpillsPastTheStatusLine) {
    SelectColourScheme();
    ClearScreen();
    ShowQuickReference();
    EXPECT_EQ(pc::machine().video.droppedStores, 0u);
    // Row 24 stays empty above the status line.
    EXPECT_EQ(host.Row(24), std::string(80, ' '));
    EXPECT_EQ(host.Row(25).substr(0, 28), CP852(" Naciśnij dowolny klawisz..."));
}

}  // namespace
}  // namespace semator::testing
