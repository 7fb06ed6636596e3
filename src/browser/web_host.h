#pragma once
// The host of the game in a web page (built for WebAssembly only): the browser's clock, keys from
// the page's terminal widget through the key decoder, and the screen drawn into that widget as
// escape sequences. Waiting hands control back to the browser until a key comes or the time is
// up (the compiler's Asyncify), so the page needs no threads.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/escape_screen.h"
#include "host/key_decoder.h"
#include "host/live_host.h"

namespace semator {

class WebHost : public LiveHost {
public:
    WebHost(int argc, char** argv);

    void WriteStandardOutput(std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> Environment(std::string_view name) override;
    std::vector<std::string> Arguments() override { return arguments_; }
    // The page's terminal shows every letter.
    std::uint16_t CountryCodePage() override { return 852; }

    // The game is over: a clear terminal with the standard output held while it was on it.
    void Close();
    // Writes text (UTF-8) to the page's terminal as it stands.
    void Write(std::string_view text);
    // Waits for the next key typed on the page, outside any game.
    void AwaitAnyKey();

protected:
    // Takes the page's terminal for the game at the first need of it.
    void Prepare() override;
    void Present() override;
    void Await(std::optional<std::int64_t> deadline) override;
    void FontChanged() override { screen_.Invalidate(); }
    void ShowOverBottomRow(const std::optional<BottomRowCells>& cells) override;
    // A hidden page pauses the game.
    bool PauseWanted() override;

private:
    // Decodes the input the page has for the game.
    void TakeInput();
    // Forgets the input the page has.
    void DropInput();

    std::vector<std::string> arguments_;
    EscapeScreen screen_;
    std::optional<KeyDecoder> decoder_;
    bool open_ = false;  // the game is on the page's terminal
};

}  // namespace semator
