#pragma once
// A replay written as an asciicast (version 2) of 80 x 25 instead of shown: each screen the
// program waited on becomes the terminal output that draws what changed, at its time in the
// recording.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/adapter_font.h"
#include "host/screen_cells.h"
#include "host/terminal_colours.h"
#include "recording/replay_host.h"
#include "recording/screen_check.h"

namespace semator {

class CastWriter : public ReplayViewer {
public:
    // fontLetters: where the display code page keeps the Polish letters, as the game chose it.
    explicit CastWriter(std::function<std::optional<PolishLetterCodes>()> fontLetters)
        : fontLetters_(std::move(fontLetters)) {}

    void Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) override;
    void Reach(std::uint64_t elapsed) override { (void)elapsed; }

    // The whole cast: the header line with the title, then one line for each piece of output.
    std::string Text(const std::string& title) const;

private:
    struct Output {
        std::uint64_t at;  // hundredths since the start of the recording
        std::string bytes;
    };
    std::string Frame(const pc::VideoAdapter& adapter);

    std::function<std::optional<PolishLetterCodes>()> fontLetters_;
    std::optional<AdapterFont> font_;
    std::vector<Output> outputs_;
    ScreenCells cells_;
    std::optional<CellLook> pen_;  // the rendition the terminal writes with now
    int cursor_ = -1;              // where the terminal's cursor stands (row * 80 + column), -1 unknown
    std::optional<bool> cursorShown_;
    // A game that polls shows the same screen again and again: only a new one is drawn.
    ScreenCheck screenCheck_;
    std::optional<std::uint32_t> drawnCheck_;
};

// The text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace semator
