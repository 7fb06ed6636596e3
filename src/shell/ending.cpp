#include "shell/ending.h"

#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "interlocking/operation_codes.h"
#include "pc/machine.h"
#include "shell/command_keys.h"
#include "simulation/game_clock.h"
#include "simulation/game_state.h"

namespace semator {

namespace {
constexpr Byte kBottomRow = 25;
constexpr Byte kSummaryRow = 24;
constexpr Byte kQuestionAttr = 0x0B;
constexpr Byte kBlankAttr = 0x0F;
constexpr Byte kEnter = 13;
}  // namespace

void EndShift() {
    FlushKeys();
    WriteText(1, kBottomRow, kQuestionAttr, "Twoja zmiana dobiegła końca. Naciśnij Q..."_cp);
    ReadAllowedKey(MakeCharSet("Q"_cp));
    ShowSummary();
}

void ConfirmQuit() {
    WriteText(1, kBottomRow, kQuestionAttr, " Zakończyć grę? [yn]           "_cp);
    const Byte answer = ReadCommandKey();
    if (answer == kEnter || answer == 'Y') ShowSummary();
    WriteText(1, kBottomRow, kBlankAttr, Spaces(70));
}

void ShowSummary() {
    // The summary waits for the player, whoever played the shift.
    pc::machine().dos.SetResident(nullptr);
    const auto total = static_cast<std::int32_t>(TotalDelayMinutes());
    WriteText(1, kSummaryRow, kQuestionAttr, "Opóźnienie ogółem "_cp + Thousands(total) + " minut..."_cp);
    WriteText(1, kBottomRow, kQuestionAttr, "Naciśnij dowolny klawisz..."_cp + Spaces(28));
    WaitAnyKey();
    // A changed palette is put back by setting the mode again.
    if (FindSwitch("/VGAMONO"_cp) != 0 || FindSwitch("/CB"_cp) != 0) SetTextMode();
    ConsoleExit();
}

}  // namespace semator
