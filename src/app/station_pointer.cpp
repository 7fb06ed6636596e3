/*
 * Answers a press on the screen with keys to type and cells to show. The station object finds the
 * codes, and AnswerOf spells them out as keystrokes. That object lives as long as the returned
 * function, so what it remembers carries over from press to press.
 */
#include "app/station_pointer.h"

#include <memory>

#include "host/key_decoder.h"
#include "shell/pointer_at_the_station.h"

namespace semator {

namespace {

// The key as the key decoder gives it for the character typed.
HostKey Typed(std::uint8_t character) {
    if (character == kEnterKey) return {kEnterKey, scan::kEnter};
    return {character, ScanOfCharacter(character)};
}

PointerAnswer AnswerOf(const StationPress& press) {
    PointerAnswer answer;
    answer.later = press.later;
    // A space opens each code and Enter ends it, so a code of two characters becomes four keys.
    for (const Text<4>& code : press.codes) {
        answer.keys.push_back(Typed(' '));
        for (Byte c : code.View()) answer.keys.push_back(Typed(c));
        answer.keys.push_back(Typed(kEnterKey));
    }
    if (!press.shown.empty()) {
        BottomRowCells cells{};
        // Fills the whole row: a short text is padded with blanks, a long one cut. The character
        // is the high byte, the attribute the low one: 0x41 with 0x07 gives 0x4107.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Byte c = i < press.shown.size() ? press.shown[i] : Byte{' '};
            cells[i] = static_cast<std::uint16_t>(c << 8 | press.shownAttr);
        }
        answer.shown = cells;
    }
    return answer;
}

}  // namespace

Pointer StationPointer() {
    auto station = std::make_shared<PointerAtTheStation>();
    return [station](const PointerPress& press) {
        // Tested before the casts, which would turn column 257 into 1.
        if (press.column < 1 || press.column > 80 || press.row < 1 || press.row > 25) return PointerAnswer{};
        return AnswerOf(station->Press(static_cast<Byte>(press.column), static_cast<Byte>(press.row), press.naming));
    };
}

}  // namespace semator
