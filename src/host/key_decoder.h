#pragma once
// Turns the bytes a terminal sends for the keys typed into keys as the PC keyboard delivers them:
// characters with their code, and function, cursor and Alt keys as 0 with the PC scan code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace semator {

// The code page 852 codes of the Polish letters Ą ą Ć ć Ę ę Ł ł Ń ń Ó ó Ś ś Ź ź Ż ż, in that order.
using PolishLetterCodes = std::array<std::uint8_t, 18>;

// The Unicode code points of the Polish letters, in the order of PolishLetterCodes.
inline constexpr std::array<char32_t, 18> kPolishLetterPoints = {
    U'Ą', U'ą', U'Ć', U'ć', U'Ę', U'ę', U'Ł', U'ł', U'Ń', U'ń', U'Ó', U'ó', U'Ś', U'ś', U'Ź', U'ź', U'Ż', U'ż'};

// PC scan codes of the keys without a character.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace scan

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
    // The next decoded key, oldest first.
    std::optional<HostKey> Next();
    bool HasKey() const { return !keys_.empty(); }

private:
    // Decodes the key at the start of pending_; the number of bytes it took, 0 when more are needed.
    std::size_t DecodeOne(bool settle);
    std::size_t DecodeEscape(bool settle);
    std::size_t DecodeControlSequence(bool settle);
    std::size_t DecodeSingleShift(bool settle);
    std::size_t DecodeUtf8(bool settle);
    void Emit(HostKey key);

    PolishLetterCodes letters_;
    std::string pending_;
    // Dropping the rest of a control sequence too long for a key, and which of its parts.
    enum class Dropping { kNothing, kParameters, kIntermediates };
    Dropping dropping_ = Dropping::kNothing;
    std::deque<HostKey> keys_;
};

// The PC scan code of the key that types this ASCII character (US layout); 0 for none.
std::uint8_t ScanOfCharacter(std::uint8_t c);

}  // namespace semator
