/*
 * Closes the game with messages on the bottom rows of the screen. The end of the shift and a yes
 * to the quit question both lead to ShowSummary, which leaves through ConsoleExit and never comes
 * back to its caller. A quit declined hands control back to whoever served the key.
 */
#include "shell/ending.h"

#include "base/keys.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/video.h"
#include "display/layout.h"
#include "interlocking/operation_codes.h"
#include "pc/machine.h"
#include "state/game_state.h"

namespace semator {

namespace {
constexpr Byte kSummaryRow = 24;
constexpr Byte kQuestionAttr = 0x0B;
constexpr Byte kBlankAttr = 0x0F;
}  // namespace

void EndShift() {
    // Keys typed ahead are dropped first, so that a Q struck before the message appeared does not
    // answer it.
    FlushKeys();
    WriteText(1, kBottomRow, kQuestionAttr, GameText(TextId::ShiftOver));
    ReadAllowedKey(MakeCharSet("Q"_cp));
    ShowSummary();
}

bool quitAsked = false;

void ConfirmQuit() {
    WriteText(1, kBottomRow, kQuestionAttr, GameText(TextId::QuitQuestion));
    // Raised only around the read: while it is set, a press of the pointer yields no codes.
    quitAsked = true;
    const Byte answer = ReadCommandKey();
    quitAsked = false;
    if (answer == kEnterKey || answer == 'Y') ShowSummary();
    WriteText(1, kBottomRow, kBlankAttr, Spaces(70));
}

void ShowSummary() {
    // The summary waits for the player, whoever played the shift.
    pc::machine().dos.SetResident(nullptr);
    const auto total = static_cast<std::int32_t>(TotalDelayMinutes());
    WriteText(1, kSummaryRow, kQuestionAttr,
              GameText(TextId::TotalDelay) + Thousands(total) +
                  GameText(total == 1 ? TextId::TotalDelayMinute : TextId::TotalDelayMinutes));
    WriteText(1, kBottomRow, kQuestionAttr, GameText(TextId::PressAnyKey) + Spaces(28));
    WaitAnyKey();
    // A changed palette is put back by setting the mode again.
    if (FindSwitch("/VGAMONO"_cp) != 0 || FindSwitch("/CB"_cp) != 0) SetTextMode();
    ConsoleExit();
}

}  // namespace semator
