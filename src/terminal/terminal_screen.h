#pragma once
// The adapter's screen on a real terminal through ncurses: the alternate screen with raw keys
// (the shell's modes kept for the way back), the 80 x 25 cells at the top left with only the
// changed ones sent, colours, the cursor, and a notice while the terminal is too small.

#include <termios.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/adapter_font.h"
#include "host/screen_cells.h"
#include "host/terminal_colours.h"
#include "pc/video_adapter.h"
#include "terminal/terminal_conventions.h"
#include "terminal/terminal_output.h"

struct screen;

namespace semator {

class TerminalScreen {
public:
    TerminalScreen() = default;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;
    ~TerminalScreen() { Close(); }

    // Takes the terminal over; on failure the reason, and the terminal is as it was. The
    // conventions may ask for no colour at all, or for direct colour.
    std::optional<std::string> Open(int inFd, int outFd, bool utf8, ColourConventions colours = {});
    bool IsOpen() const { return screen_ != nullptr; }
    // Whether the game's 80 x 25 cells fit the terminal as it is now.
    bool Fits() const;
    // Back to the shell's modes and the normal screen.
    void Close();
    // Whether the terminal is asked to report the presses of its mouse (xterm's SGR reports)
    // while the game is on it; set before Open.
    void ReportMouse(bool on) { mouse_ = on; }

    // Draws the cells that changed since the last time, and the cursor, as far as the terminal
    // takes them now. While it has not taken all of the last frame, nothing new is drawn; the
    // Present owed is made up by the host once SendMore has sent everything.
    TerminalOutput::Sent Present(const pc::VideoAdapter& adapter, const AdapterFont& font);
    // Sends more of what the terminal has not taken yet.
    TerminalOutput::Sent SendMore();
    // Whether bytes wait for the terminal (watch SendFd for it taking more), and whether a Present
    // was left undone meanwhile.
    bool Sending() const { return output_.Pending(); }
    int SendFd() const { return output_.SendFd(); }
    bool PresentOwed() const { return owed_; }
    // The next Present draws every cell again (the font changed).
    void Invalidate() { cells_.Invalidate(); }
    // Cells shown over the bottom row by the next Present, until the program writes there.
    void ShowOverBottomRow(const pc::VideoAdapter& adapter, const std::optional<BottomRowCells>& cells) {
        cells_.ShowOverBottomRow(adapter, cells);
    }
    // The terminal may have a new size: the next Present redraws all of it.
    void Resized();
    // Gives the terminal back to the shell, stops the process, and takes the terminal again
    // once it is continued.
    void Suspend();
    // Continued after a stop from outside: the modes again and everything redrawn.
    void Resumed();

private:
    // The ncurses renditions and colour pairs of the looks.
    void BuildLooks();
    int PairFor(int foreground, int background);
    void DrawCell(int column, int row, std::uint8_t character, std::uint8_t attribute, const AdapterFont& font);
    void ShowSizeNotice();
    // The terminal's size, as it reports it (or, where it reports none, as LINES and COLUMNS
    // say), for ncurses as far as it needs it.
    void TakeSize();
    TerminalOutput::Sent Send();

    ::screen* screen_ = nullptr;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    int inFd_ = -1;
    int outFd_ = -1;
    bool utf8_ = false;
    termios shellModes_{};
    termios gameModes_{};
    TerminalOutput output_;
    bool owed_ = false;
    int rows_ = 0;  // the terminal's real size
    int columns_ = 0;

    ColourDepth depth_ = ColourDepth::None;
    ScreenCells cells_;
    std::array<unsigned, 256> attrsOf_{};  // ncurses renditions of each attribute byte
    std::array<int, 256> pairOf_{};        // kNoPairYet until a cell of that attribute is drawn
    std::map<std::pair<int, int>, int> pairs_;
    int nextPair_ = 1;

    bool noticeShown_ = false;
    bool mouse_ = false;
    int cursor_ = -1;  // the visibility given to curs_set last
};

// Whether the terminal on fd can show colours, by its description (TERM).
bool TerminalHasColour(int fd);

}  // namespace semator
