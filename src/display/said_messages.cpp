/*
 * Keeps the latest messages in a ring and shows them on a page, oldest at the top. NoteSaid writes
 * into the ring, while SaidCount and Said turn its running count into positions from 1, which
 * ShowSaidMessages walks through.
 */
#include "display/said_messages.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"

namespace semator {

SaidMessages saidMessages;

namespace {
constexpr Byte kTextAttr = 0x07;
constexpr Byte kTimeAttr = 0x0F;
constexpr Byte kStatusAttr = 0x0B;
constexpr Byte kStatusTailAttr = 0x0A;
constexpr Byte kFirstRow = 3;
constexpr Byte kTextColumn = 8;
}  // namespace

void NoteSaid(TextView text) {
    std::size_t first = 0;
    std::size_t last = text.size;
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    // The count is never reduced to the ring's size: message 0 goes to slot 1, and message 20
    // comes back to slot 1 and replaces it.
    const std::size_t slot = saidMessages.count % kSaidKept + 1;
    saidMessages.kept[static_cast<int>(slot)] = {game.clock, TextView(text.data + first, last - first)};
    ++saidMessages.count;
}

std::size_t SaidCount() { return saidMessages.count < kSaidKept ? saidMessages.count : kSaidKept; }

const SaidMessage& Said(std::size_t n) {
    // With 23 said, 20 are kept and the oldest is number 3, so n = 1 reads slot 4 and n = 20 slot
    // 3. n must lie between 1 and SaidCount().
    const std::size_t oldest = saidMessages.count - SaidCount();
    return saidMessages.kept[static_cast<int>((oldest + n - 1) % kSaidKept + 1)];
}

void ShowSaidMessages() {
    WriteText(1, 1, scheme.arrivalsHeadAttr, GameText(TextId::SaidHeading));
    if (SaidCount() == 0) WriteText(kTextColumn, kFirstRow, kTextAttr, GameText(TextId::SaidNothing));
    for (std::size_t n = 1; n <= SaidCount(); ++n) {
        const SaidMessage& said = Said(n);
        // Twenty messages fill rows 3 to 22, clear of the status line on row 25.
        const auto row = static_cast<Byte>(kFirstRow + n - 1);
        WriteText(2, row, kTimeAttr, TwoDigits(ClockHours(said.clock)) + ":"_cp + TwoDigits(ClockMinutes(said.clock)));
        // From column 8 there is room for 73 characters; the rest is cut off here but stays in the
        // ring.
        WriteText(kTextColumn, row, kTextAttr, said.text.View().First(80 - kTextColumn + 1));
    }
    WriteStatusLine(
        kBottomRow, kStatusAttr, kStatusTailAttr,
        " "_cp + GameText(TextId::PressAnyKey) + Spaces(7) + "~"_cp + Spaces(16) + GameText(TextId::SaidClosing));
}

}  // namespace semator
