// One presented frame: the adapter's changed cells turned into terminal output by the terminal
// screen, on a pseudo-terminal whose other end is drained outside the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "host/adapter_font.h"
#include "mid_shift.h"
#include "pc/machine.h"
#include "polish/code_page.h"
#include "terminal/terminal_screen.h"

namespace semator::bench {
namespace {

// A terminal screen on a fresh pseudo-terminal of 80 x 25, showing the game in mid-shift.
class Frame {
public:
    Frame() {
        setenv("TERM", "xterm-256color", 1);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        testing::Signalman signalman;
        if (!PlayUntil(host_, signalman, 1000)) return;
        ready_ = !screen_.Open(slave_, slave_, true).has_value();
        if (ready_) Present();
        Drain();
    }
    ~Frame() {
        screen_.Close();
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool Ready() const { return ready_; }
    void Present() { screen_.Present(Adapter(), font_); }
    // Reads what the terminal was sent; returns its length.
    std::size_t Drain() {
        std::size_t total = 0;
        char bytes[8192];
        for (ssize_t n; (n = read(master_, bytes, sizeof bytes)) > 0;) total += static_cast<std::size_t>(n);
        return total;
    }
    pc::VideoAdapter& Adapter() { return pc::machine().video; }
    // Stores a character in the shown cell, as the game's writes do.
    void Put(int column, int row, std::uint8_t character) {
        Adapter().Store(Adapter().ShownCellAddress(column, row), character);
    }

private:
    ScriptedHost host_;
    TerminalScreen screen_;
    AdapterFont font_{polishLetters[static_cast<std::size_t>(CodePage::Latin2) - 1]};
    int master_ = -1;
    int slave_ = -1;
    bool ready_ = false;
};

// Runs the change and the present for each iteration; the bytes sent are drained untimed.
template <typename Change>
void Measure(benchmark::State& state, Frame& frame, Change change) {
    if (!frame.Ready()) {
        state.SkipWithError("no pseudo-terminal for the frame");
        return;
    }
    std::size_t bytes = 0;
    int i = 0;
    for (auto _ : state) {
        change(i++);
        frame.Present();
        state.PauseTiming();
        bytes += frame.Drain();
        state.ResumeTiming();
    }
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// A tick in which only the clocks change: the last digit of the game time in both headings and
// the seconds of the time of day.
void BM_PresentClockTick(benchmark::State& state) {
    Frame frame;
    Measure(state, frame, [&](int i) {
        const auto digit = static_cast<std::uint8_t>('0' + i % 10);
        frame.Put(27, 1, digit);
        frame.Put(57, 1, digit);
        frame.Put(77, 1, digit);
    });
}
BENCHMARK(BM_PresentClockTick);

// Every cell changes: the whole screen is sent.
void BM_PresentWholeScreen(benchmark::State& state) {
    Frame frame;
    Measure(state, frame, [&](int i) {
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column)
                frame.Put(column, row, static_cast<std::uint8_t>(i % 2 ? 'x' : 'o'));
        }
    });
}
BENCHMARK(BM_PresentWholeScreen);

// Nothing changes: the present finds no cell to send.
void BM_PresentUnchanged(benchmark::State& state) {
    Frame frame;
    Measure(state, frame, [](int) {});
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace
}  // namespace semator::bench
