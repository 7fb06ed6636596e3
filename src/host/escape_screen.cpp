#include "host/escape_screen.h"

namespace semator {

namespace {

void AppendColour(std::string& out, const char* selector, int colour) {
    out += selector;
    out += ";2;" + std::to_string(colour >> 16 & 0xFF) + ';' + std::to_string(colour >> 8 & 0xFF) + ';' +
           std::to_string(colour & 0xFF);
}

}  // namespace

void EscapeScreen::Invalidate() {
    cells_.Invalidate();
    column_.reset();
    row_.reset();
    rendition_.reset();
    cursor_.reset();
}

void EscapeScreen::MoveTo(std::string& out, int column, int row) {
    if (column_ == column && row_ == row) return;
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    column_ = column;
    row_ = row;
}

std::string RenditionOf(const CellLook& look) {
    // From plain rendition each time: one sequence, whatever the last one set.
    std::string out = "\x1b[0";
    if (look.bold) out += ";1";
    if (look.underline) out += ";4";
    if (look.blink) out += ";5";
    if (look.reverse) out += ";7";
    if (look.foreground >= 0) {
        AppendColour(out, ";38", look.foreground);
        AppendColour(out, ";48", look.background);
    }
    out += 'm';
    return out;
}

void EscapeScreen::Render(std::string& out, const CellLook& look) {
    if (rendition_ == look) return;
    out += RenditionOf(look);
    rendition_ = look;
}

std::string EscapeScreen::Frame(const pc::VideoAdapter& adapter, const AdapterFont& font) {
    std::string out;
    cells_.UpdateLooks(adapter, ColourDepth::Direct);
    if (!cells_.Drawn()) {
        // Nothing the terminal holds is known: plain, the cursor hidden while drawing.
        out += "\x1b[0m\x1b[?25l";
        rendition_.reset();
        cursor_ = CursorLook::Hidden;
    }
    cells_.DrawChanged(adapter, [&](int column, int row, std::uint8_t character, std::uint8_t attribute) {
        const CellLook& look = cells_.Look(attribute);
        MoveTo(out, column, row);
        Render(out, look);
        AppendUtf8(out, look.invisible ? U' ' : Utf8Character(font[character]));
        // After the last column the terminal waits to wrap: the next cell moves there itself.
        if (column + 1 < pc::kScreenColumns) {
            column_ = column + 1;
        } else {
            column_.reset();
        }
    });

    const CursorLook cursor = CursorOf(adapter);
    if (cursor != CursorLook::Hidden) MoveTo(out, adapter.cursorColumn, adapter.cursorRow);
    if (cursor != cursor_) {
        // The PC's cursor blinks: a blinking underline, or a blinking block.
        if (cursor == CursorLook::Hidden) {
            out += "\x1b[?25l";
        } else {
            out += cursor == CursorLook::Block ? "\x1b[1 q" : "\x1b[3 q";
            out += "\x1b[?25h";
        }
        cursor_ = cursor;
    }
    return out;
}

}  // namespace semator
