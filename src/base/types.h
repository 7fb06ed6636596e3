#pragma once
// The two integer sizes of the PC that every layer speaks in: the byte and the 16-bit word.

#include <cstdint>

namespace semator {

using Byte = std::uint8_t;
using Word = std::uint16_t;

}  // namespace semator
