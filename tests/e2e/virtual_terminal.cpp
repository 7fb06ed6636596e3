/*
 * Runs a libvterm terminal in memory and reads its screen back as plain values. Bytes given to
 * Feed change libvterm's screen and, on the way, call back into the object, which records the
 * alternate screen, the cursor's visibility and the replies meant for the program. Reading builds
 * up from single cells: RowText joins what CellAt returns, and Text joins the rows.
 */
#include "virtual_terminal.h"

#include "host/adapter_font.h"

#include <vterm.h>

namespace semator::e2e {

namespace {

// The colour is a copy because the conversion rewrites it in place. Defaults are told by their
// flags first and get the class's own constants.
Colour ToColour(const VTermScreen* screen, VTermColor colour, bool foreground) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) && foreground) return VirtualTerminal::kDefaultForeground;
    if (VTERM_COLOR_IS_DEFAULT_BG(&colour) && !foreground) return VirtualTerminal::kDefaultBackground;
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

}  // namespace

std::string Utf8(char32_t point) {
    std::string out;
    AppendUtf8(out, point);
    return out;
}

// Prints an X on a scratch terminal and reads its background: "44" is fed as ESC [44mX. A sequence
// that sets just a foreground gives the default background.
Colour ColourOfSequence(const std::string& sgr) {
    VirtualTerminal scratch(1, 2);
    scratch.Feed("\x1b[" + sgr + "mX");
    return scratch.CellAt(1, 1).background;
}

VirtualTerminal::VirtualTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
    terminal_ = vterm_new(rows, columns);
    vterm_set_utf8(terminal_, 1);
    vterm_output_set_callback(terminal_, OnOutput, this);
    screen_ = vterm_obtain_screen(terminal_);
    // The table is static because libvterm keeps the pointer, not a copy, and uses it after the
    // constructor has returned.
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr,
        nullptr, [](VTermProp property, VTermValue* value, void* self) { return OnProperty(property, value, self); },
        nullptr, nullptr,
        nullptr, nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm refuses the switch to the alternate screen, and alternateScreen_ would
    // stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    VTermColor foreground, background;
    vterm_color_rgb(&foreground, kDefaultForeground.red, kDefaultForeground.green, kDefaultForeground.blue);
    vterm_color_rgb(&background, kDefaultBackground.red, kDefaultBackground.green, kDefaultBackground.blue);
    vterm_state_set_default_colors(vterm_obtain_state(terminal_), &foreground, &background);
    // Comes after the default colours so that the cleared cells start out with them.
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(terminal_); }

int VirtualTerminal::OnProperty(int property, void* value, void* self) {
    auto* terminal = static_cast<VirtualTerminal*>(self);
    const auto* v = static_cast<const VTermValue*>(value);
    if (property == VTERM_PROP_ALTSCREEN) terminal->alternateScreen_ = v->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = v->boolean != 0;
    return 1;
}

void VirtualTerminal::OnOutput(const char* bytes, std::size_t length, void* self) {
    static_cast<VirtualTerminal*>(self)->replies_.append(bytes, length);
}

void VirtualTerminal::Feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(terminal_, rows, columns);
}

std::string VirtualTerminal::TakeReplies() {
    std::string replies;
    // The swap empties replies_, so no reply is handed over twice.
    replies.swap(replies_);
    return replies;
}

ScreenCell VirtualTerminal::CellAt(int column, int row) const {
    VTermScreenCell cell{};
    // Turns 1-based column and row into libvterm's 0-based row and column: CellAt(1, 25) reads
    // {24, 0}.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    ScreenCell out;
    out.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    out.foreground = ToColour(screen_, cell.fg, true);
    out.background = ToColour(screen_, cell.bg, false);
    out.bold = cell.attrs.bold != 0;
    out.underline = cell.attrs.underline != 0;
    out.reverse = cell.attrs.reverse != 0;
    out.blink = cell.attrs.blink != 0;
    return out;
}

std::string VirtualTerminal::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += Utf8(CellAt(column, row).character);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string VirtualTerminal::Text() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
    return text;
}

}  // namespace semator::e2e
