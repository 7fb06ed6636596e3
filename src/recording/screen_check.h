#pragma once
// A short check of what the adapter shows (its cells, the cursor, the mode and the colours), to
// tell whether two runs showed the same screen.

#include <cstdint>
#include <optional>

#include "pc/video_adapter.h"

namespace semator {

class ScreenCheck {
public:
    // The check of the screen shown now; worked out again only when the adapter has changed.
    std::uint32_t Of(const pc::VideoAdapter& adapter);

private:
    struct Moment {
        std::uint64_t memoryWrites;
        std::uint32_t displayStart;
        unsigned changes;
        std::uint8_t mode;
        std::uint8_t cursorColumn, cursorRow;
        std::uint16_t cursorShape;
        bool blink;
        friend bool operator==(const Moment&, const Moment&) = default;
    };
    std::optional<Moment> checked_;
    std::uint32_t check_ = 0;
};

}  // namespace semator
