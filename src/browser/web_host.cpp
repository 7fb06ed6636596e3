#include "browser/web_host.h"

#include <emscripten.h>

#include <cstdlib>

// The page provides Module.page: write(bytes) to its terminal, takeInput(view) of the bytes its
// terminal sent (how many were copied), and wait(milliseconds) until input comes or the time is up
// (a negative time waits for input alone), and takePause() whether the page has been hidden since
// it was last asked and is hidden still.
// clang-format off
EM_JS(void, semator_page_write, (const char* bytes, int length), {
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, semator_page_take_input, (char* buffer, int capacity), {
    return Module.page.takeInput(HEAPU8.subarray(buffer, buffer + capacity));
});
EM_JS(int, semator_page_take_pause, (), {
    return Module.page.takePause && Module.page.takePause() ? 1 : 0;
});
EM_ASYNC_JS(void, semator_page_wait, (double milliseconds), {
    await Module.page.wait(milliseconds);
});
// clang-format on

namespace semator {

WebHost::WebHost(int argc, char** argv) : LiveHost(DayClock::FromSystem()) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

void WebHost::Write(std::string_view text) {
    if (!text.empty()) semator_page_write(text.data(), static_cast<int>(text.size()));
}

void WebHost::Prepare() {
    if (open_) return;
    open_ = true;
    screen_.Invalidate();
    decoder_.emplace(keyboardLetters);
    // The page reports presses and touches on the screen's cells as a terminal's mouse would.
    decoder_->ReportPresses(true);
}

void WebHost::ShowOverBottomRow(const std::optional<BottomRowCells>& cells) {
    if (adapter_ != nullptr) screen_.ShowOverBottomRow(*adapter_, cells);
}

void WebHost::Present() {
    if (adapter_ != nullptr) Write(screen_.Frame(*adapter_, Font()));
}

void WebHost::Await(std::optional<std::int64_t> deadline) {
    if (!deadline) {
        semator_page_wait(-1);
    } else if (const std::int64_t left = *deadline - DayClock::SteadyNow(); left > 0) {
        semator_page_wait(static_cast<double>(left) / 1e6);
    }
    TakeInput();
}

bool WebHost::PauseWanted() { return semator_page_take_pause() != 0; }

void WebHost::TakeInput() {
    // In pieces the decoder can hold the keys of, however short they are.
    char bytes[KeyDecoder::kMaxKeys];
    bool any = false;
    while (const int n = semator_page_take_input(bytes, sizeof bytes)) {
        decoder_->Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        while (auto input = decoder_->NextInput()) Enqueue(*input);
        any = true;
    }
    // The widget sends each key's sequence whole: what is left over stands alone (a lone Esc).
    if (any) decoder_->Settle();
    while (auto input = decoder_->NextInput()) Enqueue(*input);
}

void WebHost::DropInput() {
    char bytes[512];
    while (semator_page_take_input(bytes, sizeof bytes) > 0) {
    }
}

void WebHost::AwaitAnyKey() {
    DropInput();
    semator_page_wait(-1);
    DropInput();
}

void WebHost::WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    if (open_) {
        // Shown once the game is over, as on a terminal.
        HoldOutput(bytes);
    } else {
        Write(ShownText(bytes, Font(), true));
    }
}

std::optional<std::string> WebHost::Environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void WebHost::Close() {
    if (open_) {
        // As a terminal's own screen comes back: plain, cleared, the cursor home and shown.
        Write("\x1b[0m\x1b[2J\x1b[H\x1b[0 q\x1b[?25h");
        open_ = false;
    }
    const std::string held = TakeHeldOutput();
    Write(ShownText(std::span(reinterpret_cast<const std::uint8_t*>(held.data()), held.size()), Font(), true));
    decoder_.reset();
}

}  // namespace semator
