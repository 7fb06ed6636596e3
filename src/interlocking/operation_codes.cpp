/*
 * Turns a short code such as ZRP3 into an action on the station. One table pairs the spellings
 * with segment toggles and train movements, and the lookups in both directions read it.
 * EnterOperationCode collects keys on the bottom line and hands the finished entry to
 * PerformOperationCode, which acts on the first row that matches. Matching depends on the game
 * state, because a shorthand such as P2 counts only while the ready flag of its movement is set.
 * The lookups between codes and movements or segments pass over the shorthands, so their answers
 * do not change with the station.
 */
#include "interlocking/operation_codes.h"

#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/language.h"
#include "console/timing.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "display/said_messages.h"
#include "interlocking/movements.h"
#include "interlocking/segments.h"
#include "state/game_state.h"

namespace semator {

namespace {

enum class Action : Byte { Toggle, Move };

// One row of the code table: one or two spellings, and for a shorthand the ready flag it needs.
struct CodeRow {
    // The spelling that CodeOf gives back: kSegR1_P1 is named R1P1, though P1R1 is accepted as
    // well.
    TextView code;
    TextView otherCode;  // empty when the row has one spelling
    Action action;
    Byte argument;   // the segment or switch of a toggle, the movement of a move
    Byte readyFlag;  // 0: no flag needed
};

// Searched in this order; the first row that matches acts.
// clang-format off
constexpr CodeRow kCodeTable[] = {
    {"ZRR3"_cp, "R3ZR"_cp, Action::Toggle, kSegZR_R3, 0},
    {"R3R2"_cp, "R2R3"_cp, Action::Toggle, kSegR3_R2, 0},
    {"R2R1"_cp, "R1R2"_cp, Action::Toggle, kSegR2_R1, 0},
    {"R1P1"_cp, "P1R1"_cp, Action::Toggle, kSegR1_P1, 0},
    {"R2P2"_cp, "P2R2"_cp, Action::Toggle, kSegR2_P2, 0},
    {"R3P3"_cp, "P3R3"_cp, Action::Toggle, kSegR3_P3, 0},
    {"P3L1"_cp, "L1P3"_cp, Action::Toggle, kSegP3_L1, 0},
    {"L1RL"_cp, "RLL1"_cp, Action::Toggle, kSegL1_RL, 0},
    {"L1L2"_cp, "L2L1"_cp, Action::Toggle, kSegL1_L2, 0},
    {"L3L4"_cp, "L4L3"_cp, Action::Toggle, kSegL3_L4, 0},
    {"P1L4"_cp, "L4P1"_cp, Action::Toggle, kSegP1_L4, 0},
    {"L4CC"_cp, "CCL4"_cp, Action::Toggle, kSegL4_CC, 0},
    {"P2L2"_cp, "L2P2"_cp, Action::Toggle, kSegP2_L2, 0},
    {"L2L3"_cp, "L3L2"_cp, Action::Toggle, kSegL2_L3, 0},
    {"P1P1"_cp, {},        Action::Toggle, kSegTrackP1, 0},
    {"P2P2"_cp, {},        Action::Toggle, kSegTrackP2, 0},
    {"P3P3"_cp, {},        Action::Toggle, kSegTrackP3, 0},
    {"L4"_cp,   {},        Action::Toggle, kSwitchL4, 0},
    {"L2"_cp,   {},        Action::Toggle, kSwitchL2, 0},
    {"L1"_cp,   {},        Action::Toggle, kSwitchL1, 0},
    {"R2"_cp,   {},        Action::Toggle, kSwitchR2, 0},
    {"R3"_cp,   {},        Action::Toggle, kSwitchR3, 0},
    {"ZRP3"_cp, {},        Action::Move, kZRP3, 0},
    {"P3ZR"_cp, {},        Action::Move, kP3ZR, 0},
    {"ZRP2"_cp, {},        Action::Move, kZRP2, 0},
    {"P2ZR"_cp, {},        Action::Move, kP2ZR, 0},
    {"ZRP1"_cp, {},        Action::Move, kZRP1, 0},
    {"P1ZR"_cp, {},        Action::Move, kP1ZR, 0},
    {"P1CC"_cp, {},        Action::Move, kP1CC, 0},
    {"CCP1"_cp, {},        Action::Move, kCCP1, 0},
    {"P2CC"_cp, {},        Action::Move, kP2CC, 0},
    {"CCP2"_cp, {},        Action::Move, kCCP2, 0},
    {"P2RL"_cp, {},        Action::Move, kP2RL, 0},
    {"RLP2"_cp, {},        Action::Move, kRLP2, 0},
    {"P3RL"_cp, {},        Action::Move, kP3RL, 0},
    {"RLP3"_cp, {},        Action::Move, kRLP3, 0},
    // A holding place alone orders its movement that is ready, in this order.
    {"P1"_cp,   {},        Action::Move, kP1CC, kP1CC},
    {"P2"_cp,   {},        Action::Move, kP2CC, kP2CC},
    {"P2"_cp,   {},        Action::Move, kP2RL, kP2RL},
    {"P2"_cp,   {},        Action::Move, kP2ZR, kP2ZR},
    {"P3"_cp,   {},        Action::Move, kP3RL, kP3RL},
    {"CC"_cp,   {},        Action::Move, kCCP2, kCCP2},
    {"RL"_cp,   {},        Action::Move, kRLP2, kRLP2},
    {"RL"_cp,   {},        Action::Move, kRLP3, kRLP3},
    {"ZR"_cp,   {},        Action::Move, kZRP1, kZRP1},
    {"ZR"_cp,   {},        Action::Move, kZRP3, kZRP3},
};
// clang-format on

constexpr Byte kPromptAttr = 0x0F;
constexpr Byte kMessageAttr = 0x4E;
// The prompt starts in column 1, so it has 20 columns before the echo overwrites it.
constexpr Byte kEchoColumn = 21;
constexpr std::size_t kEchoWidth = 80 - kEchoColumn + 1;  // columns 21 to 80

bool IsLetterOrDigit(Byte c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The test for an empty second spelling matters: without it Enter on an empty entry would match
// P1P1, the first row with one spelling, and toggle that track.
bool Matches(const CodeRow& row, TextView entry) {
    if (entry != row.code && (row.otherCode.empty() || entry != row.otherCode)) return false;
    // A movement's code is also its index in movementReady. With no flag set for any P2 row, the
    // entry P2 matches nothing and counts as an unknown code.
    return row.readyFlag == 0 || game.movementReady[row.readyFlag];
}

// The entry, "_", and blanks over at least 20 columns; never beyond the end of the row.
void Echo(const String& entry) {
    String shown = entry + "_"_cp;
    // Four typed characters give 4 + 1 + 16 = 21 columns. Beyond 20 characters the subtraction
    // would fall below zero, so a full width of blanks is added and the cut below limits the text
    // to 60 columns.
    const std::size_t blanks = entry.size() <= 20 ? 20 - entry.size() : kEchoWidth;
    shown += Spaces(static_cast<Byte>(blanks));
    WriteText(kEchoColumn, kBottomRow, kPromptAttr, shown.View().First(kEchoWidth));
}

// The first row that acts on the argument without needing a ready flag.
TextView CodeOf(Action action, Byte argument) {
    for (const CodeRow& row : kCodeTable) {
        // kP1CC has two rows, P1CC and the shorthand P1; the flag test leaves out the shorthand.
        if (row.action == action && row.argument == argument && row.readyFlag == 0) return row.code;
    }
    return {};
}

}  // namespace

// True means that a row matched, not that a train moved: a refused movement also gives true. Table
// order settles ties, so with both kP2CC and kP2ZR ready, P2 orders kP2CC.
bool PerformOperationCode(TextView code, bool quietly) {
    for (const CodeRow& row : kCodeTable) {
        if (!Matches(row, code)) continue;
        if (row.action == Action::Toggle) {
            ToggleSegment(static_cast<SegmentCode>(row.argument));
        } else if (quietly) {
            // The refusal is dropped here, whereas MoveTrain below shows it on the bottom line and
            // holds the game for two seconds.
            TryMovement(static_cast<MovementCode>(row.argument));
        } else {
            MoveTrain(static_cast<MovementCode>(row.argument));
        }
        return true;
    }
    return false;
}

// Uses the same test as PerformOperationCode, so both agree as long as the station has not changed
// between the calls. The movement may still be refused.
bool OperationCodeActs(TextView code) {
    for (const CodeRow& row : kCodeTable) {
        if (Matches(row, code)) return true;
    }
    return false;
}

std::optional<MovementCode> MovementOfCode(TextView code) {
    for (const CodeRow& row : kCodeTable) {
        // Compares the spelling directly instead of through Matches, so P2 gives none even when a
        // movement from it is ready. P3ZR does give its movement; refusing it is left to
        // MovementRefusal.
        if (row.action == Action::Move && row.readyFlag == 0 && row.code == code) {
            return static_cast<MovementCode>(row.argument);
        }
    }
    return std::nullopt;
}

TextView SegmentCodeText(SegmentCode segment) { return CodeOf(Action::Toggle, segment); }
TextView MovementCodeText(MovementCode movement) { return CodeOf(Action::Move, movement); }

// Both ways out must balance PushScreen: Esc through DropScreen, Enter through PopScreen.
void EnterOperationCode() {
    PushScreen();
    String entry;
    WriteText(1, kBottomRow, scheme.segmentOnAttr, GameText(TextId::CodePrompt));
    Byte key = 0;
    do {
        key = ReadAllowedKey(kOperationCodeKeys);
        if (IsLetterOrDigit(key)) {
            entry += key;
        } else if (key == kEscKey) {
            WriteText(1, kBottomRow, kPromptAttr, Spaces(40));
            DropScreen();
            return;
        } else if (key == kBackspaceKey) {
            entry.PopBack();
        }
        // Enter changes nothing in the entry; it is echoed once more before the loop ends.
        Echo(entry);
    } while (key != kEnterKey);
    // An empty entry matches no row, so Enter alone closes the prompt without a message. A refused
    // movement has matched and has already shown its own refusal.
    if (!PerformOperationCode(entry) && !entry.empty()) {
        WriteText(1, kBottomRow, kMessageAttr, GameText(TextId::NoSuchCode));
        NoteSaid(GameText(TextId::NoSuchCode));
        Pause(100);
    }
    PopScreen();
}

}  // namespace semator
