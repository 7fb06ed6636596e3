#pragma once
// Turns the bytes a terminal sends for the keys typed into keys as the PC keyboard delivers them:
// characters with their code, and function, cursor and Alt keys as 0 with the PC scan code. A
// decoder told that the terminal reports the mouse also gives the presses of its buttons (xterm's
// SGR reports, and the older ones of three bytes); otherwise mouse reports are dropped whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/polish_letters.h"
#include "host/pointer.h"
#include "pc/host.h"

namespace semator {

class KeyDecoder {
public:
    // Keys beyond this many wait nowhere: the PC's own buffer is smaller still.
    static constexpr std::size_t kMaxKeys = 64;

    // letters: the codes a typed Polish letter is delivered as.
    explicit KeyDecoder(const PolishLetterCodes& letters) : letters_(letters) {}

    // Decodes every key the bytes complete; bytes that may begin a longer sequence wait.
    void Feed(std::string_view bytes);
    // True while bytes wait that could still be the start of a longer sequence, or while the rest
    // of one too long for a key is being dropped.
    bool Undecided() const { return !pending_.empty() || dropping_ != Dropping::kNothing; }
    // No more bytes came in time: what waits is taken as it stands (a lone Esc is the Esc key).
    void Settle();
    // The next decoded key, oldest first; presses of the pointer before it are passed over.
    std::optional<HostKey> Next();
    // The next decoded key or press, oldest first.
    std::optional<PlayerInput> NextInput();
    bool HasKey() const { return !keys_.empty(); }
    // The terminal reports presses of the mouse's buttons (it was asked to).
    void ReportPresses(bool on) { pressesReported_ = on; }

private:
    // Decodes the key at the start of pending_; the number of bytes it took, 0 when more are needed.
    std::size_t DecodeOne(bool settle);
    std::size_t DecodeEscape(bool settle);
    std::size_t DecodeControlSequence(bool settle);
    std::size_t DecodeSingleShift(bool settle);
    std::size_t DecodeUtf8(bool settle);
    std::size_t DecodeOldMouseReport(bool settle);
    void Emit(HostKey key);
    void EmitPress(int button, int column, int row);

    PolishLetterCodes letters_;
    std::string pending_;
    // Dropping the rest of a control sequence too long for a key, and which of its parts.
    enum class Dropping { kNothing, kParameters, kIntermediates };
    Dropping dropping_ = Dropping::kNothing;
    std::deque<PlayerInput> keys_;
    bool pressesReported_ = false;
};

// The PC scan code of the key that types this ASCII character (US layout); 0 for none.
std::uint8_t ScanOfCharacter(std::uint8_t c);

}  // namespace semator
