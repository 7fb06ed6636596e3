#include "terminal/terminal_screen.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/shown_text.h"
#include "terminal/terminal_signals.h"

// Last: it defines a macro for every terminal capability.
#include <curses.h>
#include <term.h>

namespace semator {

namespace {

// ncurses gives (char*)-1 for a capability the terminal's description cancels.
bool Given(const char* capability) {
    return capability != nullptr &&
           capability != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// The most of a terminal ncurses is given: far more than the game's 80 x 25 and the size notice
// need, and little memory however large the terminal.
constexpr int kMostRows = 128;
constexpr int kMostColumns = 256;
// The largest size LINES and COLUMNS may give.
constexpr long kMostOfEnvironment = 0xFFFF;

std::string* expansion = nullptr;
int AppendToExpansion(int c) {
    expansion->push_back(static_cast<char>(c));
    return c;
}

// The bytes of a capability of the terminal, its padding expanded.
std::string Expanded(const char* capability) {
    std::string bytes;
    expansion = &bytes;
    tputs(capability, 1, AppendToExpansion);
    expansion = nullptr;
    return bytes;
}

// What an ending signal writes: cancel any sequence under way, then this terminal's own words for
// plain rendition and colours, the normal character set, the cursor and the normal screen.
// Mouse reports of presses and releases, in the SGR form: asked for and given up.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

std::string ResetSequence(bool mouse) {
    std::string reset = "\x18";
    if (mouse) reset += kMouseOff;
    for (const char* name : {"sgr0", "op", "rmacs", "cnorm", "rmcup"}) {
        const char* capability = tigetstr(name);
        if (Given(capability)) reset += Expanded(capability);
    }
    return reset;
}

// Why the game cannot draw with that terminal description (empty: the one TERM names), if it
// cannot: none is installed under that name, there are none at all, or the terminal it describes
// cannot move its cursor.
std::optional<std::string> DescriptionProblem(const std::string& type, int fd) {
    TERMINAL* before = cur_term;
    int error = 0;
    errno = 0;
    const bool found = setupterm(type.empty() ? nullptr : type.c_str(), fd, &error) == OK;
    // Reading the description can fail for want of memory too, which is no fault of TERM.
    if (!found && errno == ENOMEM) return SetUpFailure(ENOMEM);
    bool movesCursor = false;
    if (found) {
        movesCursor = Given(tigetstr("cup"));
        TERMINAL* probe = cur_term;
        set_curterm(before);
        del_curterm(probe);
    }
    if (movesCursor) return std::nullopt;
    const char* term = std::getenv("TERM");
    const std::string name = ShownText(type.empty() ? (term != nullptr ? term : "") : type);
    // Without a name ncurses reports the database missing, which is not the cause.
    if (name.empty())
        return "semator: TERM names no type of terminal (it is empty or not set): set it to the terminal's, such as "
               "TERM=xterm-256color";
    if (!found && error == -1) {
        return "semator: no terminal descriptions are installed (terminfo), so the terminal \"" + name +
               "\" cannot be drawn on";
    }
    return "semator: cannot draw on a terminal of type \"" + name + "\" (see TERM)";
}

// Descriptors the screen takes at once: the frame in memory and ncurses's copy of it, a
// description of the terminal, a copy of its input, the pipe of the signals, and a terminal
// description being read.
constexpr int kDescriptorsNeeded = 7;

// Why there are fewer free descriptors than the screen needs (errno), or 0.
int DescriptorsShort(int fd) {
    int taken[kDescriptorsNeeded];
    int count = 0;
    int error = 0;
    while (count < kDescriptorsNeeded) {
        taken[count] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (taken[count] < 0) {
            error = errno;
            break;
        }
        ++count;
    }
    while (count > 0) close(taken[--count]);
    return error;
}

// A size from the environment (LINES, COLUMNS), for a terminal that reports none.
std::optional<int> SizeFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long size = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || size <= 0 || size > kMostOfEnvironment) return std::nullopt;
    return static_cast<int>(size);
}

// Colour pairs are taken only as cells need them: of the 256 attributes a game uses a few dozen
// combinations, and a terminal of 8 colours has no more than 63 pairs to give.
constexpr int kNoPairYet = -1;
constexpr int kDirectColours = 0x1000000;

// The number of colours a terminal description gives, or -1 where it is not installed.
int ColoursOf(const char* type, int fd) {
    TERMINAL* before = cur_term;
    int error = 0;
    if (setupterm(type, fd, &error) != OK) return -1;
    const int colours = tigetnum("colors");
    TERMINAL* probe = cur_term;
    set_curterm(before);
    del_curterm(probe);
    return colours;
}

// The description to draw with (empty: the one TERM names). A terminal that says it shows direct
// colour gets its description for direct colour, where one is installed: they are named after
// the terminal's family ("xterm-256color" gives "xterm-direct").
std::string DescriptionFor(const ColourConventions& colours, int fd) {
    const char* term = std::getenv("TERM");
    if (!colours.direct || colours.none || term == nullptr || *term == '\0') return {};
    if (ColoursOf(term, fd) >= kDirectColours) return {};
    const std::string type = term;
    const std::string direct = type.substr(0, type.find('-')) + "-direct";
    return ColoursOf(direct.c_str(), fd) >= kDirectColours ? direct : std::string();
}

ColourDepth DepthOfTerminal() {
    if (!has_colors() || start_color() != OK) return ColourDepth::None;
    if (COLORS >= 0x1000000) return ColourDepth::Direct;
    if (COLORS >= 256) return ColourDepth::Indexed256;
    if (COLORS >= 16) return ColourDepth::Sixteen;
    if (COLORS >= 8) return ColourDepth::Eight;
    return ColourDepth::None;
}

// The words of the text in lines of at most width characters.
std::vector<std::string> Wrapped(std::string_view text, int width) {
    std::vector<std::string> wrapped(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (!wrapped.back().empty() && static_cast<int>(wrapped.back().size() + 1 + word.size()) > width) {
            wrapped.emplace_back();
        }
        if (!wrapped.back().empty()) wrapped.back() += ' ';
        wrapped.back() += word;
        at = end + 1;
    }
    return wrapped;
}

}  // namespace

std::optional<std::string> TerminalScreen::Open(int inFd, int outFd, bool utf8, ColourConventions colours) {
    if (screen_ != nullptr) return std::nullopt;
    inFd_ = inFd;
    outFd_ = outFd;
    utf8_ = utf8;
    if (tcgetattr(inFd, &shellModes_) != 0) return SetUpFailure(errno);
    if (const int error = DescriptorsShort(inFd)) return SetUpFailure(error);
    const std::string type = DescriptionFor(colours, outFd);
    if (auto problem = DescriptionProblem(type, outFd)) return problem;
    if (auto failure = output_.Open(outFd)) return failure;
    // Caught before ncurses starts, so that it leaves the signals to us.
    terminal_signals::Install(output_.SendFd(), output_.SendFlags(), inFd, shellModes_);
    // ncurses writes into the output's file in memory and never waits for the terminal; it reads
    // nothing of the terminal's modes or size, which are set here.
    const int outCopy = fcntl(output_.ComposeFd(), F_DUPFD_CLOEXEC, 3);
    const int inCopy = fcntl(inFd, F_DUPFD_CLOEXEC, 3);
    int error = errno;
    out_ = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
    in_ = inCopy >= 0 && out_ != nullptr ? fdopen(inCopy, "r") : nullptr;
    if (in_ == nullptr) error = errno;
    // The size comes from neither LINES and COLUMNS nor the description: a description without
    // one (the Linux console's) would otherwise leave ncurses no screen to make. ncurses asks the
    // file in memory, which is no terminal, and starts at 80 x 24 until the size is set here.
    use_env(FALSE);
    use_tioctl(TRUE);
    if (out_ != nullptr && in_ != nullptr) {
        errno = 0;
        screen_ = newterm(type.empty() ? nullptr : type.c_str(), out_, in_);
        error = errno != 0 ? errno : ENOMEM;
    }
    if (screen_ == nullptr) {
        terminal_signals::Uninstall();
        if (out_ != nullptr)
            std::fclose(out_);
        else if (outCopy >= 0)
            close(outCopy);
        if (in_ != nullptr)
            std::fclose(in_);
        else if (inCopy >= 0)
            close(inCopy);
        out_ = in_ = nullptr;
        output_.Close();
        return SetUpFailure(error);
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    // What ncurses has made ready to start the terminal goes out before the size is taken.
    doupdate();
    TakeSize();

    // Keys arrive byte by byte and untranslated; the stop key still stops the game, while the
    // interrupt and quit keys give their characters (Ctrl-C is the game's break key). Line feeds
    // go out as they are, as ncurses expects them.
    gameModes_ = shellModes_;
    gameModes_.c_lflag |= ISIG;
    gameModes_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    gameModes_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK);
    gameModes_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    gameModes_.c_cc[VINTR] = _POSIX_VDISABLE;
    gameModes_.c_cc[VQUIT] = _POSIX_VDISABLE;
    gameModes_.c_cc[VMIN] = 1;
    gameModes_.c_cc[VTIME] = 0;
    tcsetattr(inFd, TCSANOW, &gameModes_);

    // Without colour no colour is started, so that not even the terminal's default is set.
    depth_ = colours.none ? ColourDepth::None : DepthOfTerminal();
    curs_set(0);
    cursor_ = 0;
    leaveok(stdscr, TRUE);
    terminal_signals::SetReset(ResetSequence(mouse_));
    cells_.Forget();
    cells_.Invalidate();
    noticeShown_ = false;
    owed_ = false;
    if (mouse_) output_.Append(kMouseOn);
    Send();
    return std::nullopt;
}

void TerminalScreen::Close() {
    if (screen_ == nullptr) return;
    set_term(screen_);
    if (mouse_) output_.Append(kMouseOff);
    endwin();
    // Without a screen of its own the game would stay on the terminal's only one.
    if (!Given(tigetstr("rmcup")) && Given(tigetstr("clear"))) output_.Append(Expanded(tigetstr("clear")));
    output_.Collect();
    delscreen(screen_);
    screen_ = nullptr;
    std::fclose(out_);
    std::fclose(in_);
    out_ = in_ = nullptr;
    output_.Collect();
    output_.Drain();
    terminal_signals::Uninstall();
    tcsetattr(inFd_, TCSANOW, &shellModes_);
    output_.Close();
}

TerminalOutput::Sent TerminalScreen::Send() {
    output_.Collect();
    return output_.Send();
}

TerminalOutput::Sent TerminalScreen::SendMore() {
    if (screen_ == nullptr) return TerminalOutput::Sent::All;
    return output_.Send();
}

bool TerminalScreen::Fits() const {
    return screen_ == nullptr || (rows_ >= pc::kScreenRows && columns_ >= pc::kScreenColumns);
}

TerminalOutput::Sent TerminalScreen::Present(const pc::VideoAdapter& adapter, const AdapterFont& font) {
    if (screen_ == nullptr) return TerminalOutput::Sent::All;
    // The terminal has not taken all of the last frame yet: once it has, it gets the screen as it
    // is then, so that nothing it shows is out of date.
    if (output_.Pending()) {
        owed_ = true;
        return TerminalOutput::Sent::Some;
    }
    owed_ = false;
    if (!Fits()) {
        if (!noticeShown_) ShowSizeNotice();
        return Send();
    }
    if (cells_.UpdateLooks(adapter, depth_)) BuildLooks();
    if (!cells_.Drawn()) werase(stdscr);
    cells_.DrawChanged(adapter, [&](int column, int row, std::uint8_t character, std::uint8_t attribute) {
        DrawCell(column, row, character, attribute, font);
    });
    noticeShown_ = false;

    const CursorLook cursor = CursorOf(adapter);
    const bool hidden = cursor == CursorLook::Hidden;
    const int visibility = hidden ? 0 : cursor == CursorLook::Block ? 2 : 1;
    if (visibility != cursor_) {
        curs_set(visibility);
        cursor_ = visibility;
    }
    leaveok(stdscr, hidden ? TRUE : FALSE);
    if (!hidden) wmove(stdscr, adapter.cursorRow, adapter.cursorColumn);
    wnoutrefresh(stdscr);
    doupdate();
    return Send();
}

void TerminalScreen::BuildLooks() {
    pairs_.clear();
    nextPair_ = 1;
    for (int a = 0; a < 256; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const CellLook& look = cells_.Look(static_cast<std::uint8_t>(a));
        attr_t rendition = A_NORMAL;
        if (look.bold) rendition |= A_BOLD;
        if (look.underline) rendition |= A_UNDERLINE;
        if (look.reverse) rendition |= A_REVERSE;
        if (look.blink) rendition |= A_BLINK;
        attrsOf_[i] = static_cast<unsigned>(rendition);
        pairOf_[i] = look.foreground >= 0 ? kNoPairYet : 0;
    }
    // Pairs may have new colours under the same numbers: repaint the whole terminal.
    clearok(curscr, TRUE);
}

int TerminalScreen::PairFor(int foreground, int background) {
    const auto key = std::make_pair(foreground, background);
    if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    if (nextPair_ < COLOR_PAIRS) {
        init_extended_pair(nextPair_, foreground, background);
        pairs_[key] = nextPair_;
        return nextPair_++;
    }
    // More combinations than the terminal has pairs: one on the same background will do.
    for (const auto& [colours, pair] : pairs_) {
        if (colours.second == background) return pair;
    }
    return 0;
}

void TerminalScreen::DrawCell(int column, int row, std::uint8_t character, std::uint8_t attribute,
                              const AdapterFont& font) {
    const Glyph& glyph = font[character];
    attr_t rendition = attrsOf_[attribute];
    wchar_t text[2] = {L' ', L'\0'};
    if (!cells_.Look(attribute).invisible) {
        if (utf8_) {
            text[0] = static_cast<wchar_t>(Utf8Character(glyph));
        } else if (glyph.lineDrawing != 0) {
            const chtype drawing = NCURSES_ACS(glyph.lineDrawing);
            text[0] = static_cast<wchar_t>(drawing & A_CHARTEXT);
            rendition |= drawing & A_ALTCHARSET;
        } else {
            text[0] = static_cast<wchar_t>(static_cast<unsigned char>(glyph.ascii));
        }
    }
    int& pair = pairOf_[attribute];
    if (pair == kNoPairYet) pair = PairFor(cells_.Look(attribute).foreground, cells_.Look(attribute).background);
    cchar_t cell;
    setcchar(&cell, text, rendition, 0, &pair);
    mvwadd_wch(stdscr, row, column, &cell);
}

void TerminalScreen::ShowSizeNotice() {
    werase(stdscr);
    const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
    const std::vector<std::string> first =
        Wrapped("Semator needs a terminal of at least 80 x 25 characters.", COLS > 0 ? COLS : 1);
    const std::vector<std::string> second =
        Wrapped("This one is " + size + ". The game waits, and goes on as soon as it fits.", COLS > 0 ? COLS : 1);
    int row = 0;
    for (const std::string& line : first) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
    for (const std::string& line : second) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
    if (cursor_ != 0) {
        curs_set(0);
        cursor_ = 0;
    }
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    noticeShown_ = true;
    cells_.Invalidate();
}

void TerminalScreen::TakeSize() {
    winsize size{};
    const bool reported = ioctl(outFd_, TIOCGWINSZ, &size) == 0;
    rows_ = reported && size.ws_row > 0 ? size.ws_row : SizeFromEnvironment("LINES").value_or(LINES);
    columns_ = reported && size.ws_col > 0 ? size.ws_col : SizeFromEnvironment("COLUMNS").value_or(COLS);
    // ncurses keeps a few copies of every cell: the game's 80 x 25 need no more than this of a
    // huge terminal, and the size notice no more than its width.
    resize_term(std::min(rows_, kMostRows), std::min(columns_, kMostColumns));
    // ncurses set the scrolling region for the size it began with (that of the description, or
    // 80 x 24), and moves the cursor down by lines where that is cheaper (ESC [ n B): below the
    // region's margin the cursor stops, and the cells meant for the rows below land on its last.
    // The region is the whole screen again, after what ncurses has sent; the cursor it homes is
    // put right by the full redraw that follows every change of size.
    if (const char* region = tigetstr("csr"); Given(region)) {
        output_.Collect();
        output_.Append(Expanded(tiparm(region, 0, LINES - 1)));
    }
}

void TerminalScreen::Resized() {
    if (screen_ == nullptr) return;
    TakeSize();
    clearok(curscr, TRUE);
    cells_.Invalidate();
    noticeShown_ = false;
}

void TerminalScreen::Suspend() {
    if (screen_ == nullptr) return;
    if (mouse_) output_.Append(kMouseOff);
    endwin();
    output_.Collect();
    output_.Drain();
    tcsetattr(inFd_, TCSANOW, &shellModes_);
    terminal_signals::StopSelf();
    // ncurses takes the alternate screen back at the next refresh; the size may have changed
    // meanwhile.
    tcsetattr(inFd_, TCSANOW, &gameModes_);
    if (mouse_) output_.Append(kMouseOn);
    Resized();
}

void TerminalScreen::Resumed() {
    if (screen_ == nullptr) return;
    tcsetattr(inFd_, TCSANOW, &gameModes_);
    // A stop from outside may have left the terminal to a shell that reset its modes.
    if (mouse_) output_.Append(kMouseOn);
    Resized();
}

bool TerminalHasColour(int fd) {
    TERMINAL* before = cur_term;
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return false;
    const bool colour = tigetnum("colors") >= 8 && (Given(tigetstr("setaf")) || Given(tigetstr("setf")));
    TERMINAL* probe = cur_term;
    set_curterm(before);
    del_curterm(probe);
    return colour;
}

}  // namespace semator
