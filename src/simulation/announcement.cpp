#include "simulation/announcement.h"

#include "console/timing.h"
#include "console/video.h"
#include "display/said_messages.h"

namespace semator {

namespace {
constexpr Byte kColumn = 20;
constexpr Byte kPlaceColumn = 32;
constexpr Byte kRow = 14;
constexpr Word kShownHundredths = 200;
}  // namespace

void ShowAnnouncement(Byte attribute, TextView text, TextView placeText) {
    PushScreen();
    WriteText(kColumn, kRow, attribute, text);
    if (!placeText.empty()) WriteText(kPlaceColumn, kRow, attribute, placeText);
    // The place text follows the text directly: every train number has five characters.
    NoteSaid(text + placeText);
    Pause(kShownHundredths);
    PopScreen();
}

}  // namespace semator
