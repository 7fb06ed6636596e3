/*
 * Turns successive adapter screens into timed terminal output and wraps that as an asciicast. Show
 * skips a screen already drawn and stores what Frame returns; Frame sends only changed cells,
 * relying on pen_, cursor_ and cursorShown_ to mirror the terminal's state after all earlier
 * output. Frames must therefore be kept in the order they were made. Text then joins the stored
 * output into the file.
 */
#include "recording/cast_writer.h"

#include <cstdio>

#include "base/shown_text.h"

#include "host/escape_screen.h"

namespace semator {

namespace {

// Terminal positions count from 1 and name the row first: column 0, row 2 gives "3;1".
std::string MoveTo(int column, int row) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

std::string CastWriter::Frame(const pc::VideoAdapter& adapter) {
    std::string out;
    const std::optional<PolishLetterCodes> letters = fontLetters_ ? fontLetters_() : std::nullopt;
    // A changed font alters glyphs even where the cell bytes are the same, so the cells drawn so
    // far no longer count.
    if (!font_ || font_->Letters() != letters) {
        font_.emplace(letters);
        cells_.Invalidate();
    }
    cells_.UpdateLooks(adapter, ColourDepth::Direct);
    if (!cells_.Drawn()) {
        // New colours or a new font: everything again.
        out += "\x1b[0m\x1b[2J";
        // The reset and clearing leave the earlier pen and cursor unknown; forgetting both makes
        // the first cell state its position and colours.
        pen_.reset();
        cursor_ = -1;
    }
    cells_.DrawChanged(adapter, [&](int column, int row, std::uint8_t character, std::uint8_t attribute) {
        const int at = row * pc::kScreenColumns + column;
        // Neighbouring cells need no move: after column 5 of row 2 the cursor is at 166, just
        // where column 6 is drawn.
        if (cursor_ != at) out += MoveTo(column, row);
        const CellLook& look = cells_.Look(attribute);
        if (pen_ != look) {
            out += RenditionOf(look);
            pen_ = look;
        }
        if (look.invisible) {
            out += ' ';
        } else {
            AppendUtf8(out, (*font_)[character].unicode);
        }
        // The last column leaves the cursor where the terminal decides: go there anew.
        cursor_ = column + 1 < pc::kScreenColumns ? at + 1 : -1;
    });
    const bool hidden =
        adapter.CursorHidden() || adapter.cursorColumn >= pc::kScreenColumns || adapter.cursorRow >= pc::kScreenRows;
    // An empty cursorShown_ differs from either value, so the first frame always states the
    // cursor's visibility.
    if (cursorShown_ != !hidden) {
        out += hidden ? "\x1b[?25l" : "\x1b[?25h";
        cursorShown_ = !hidden;
    }
    // Drawing leaves the cursor behind the last changed cell; it has to go back to where the
    // program put it.
    if (!hidden && cursor_ != adapter.cursorRow * pc::kScreenColumns + adapter.cursorColumn) {
        out += MoveTo(adapter.cursorColumn, adapter.cursorRow);
        cursor_ = adapter.cursorRow * pc::kScreenColumns + adapter.cursorColumn;
    }
    return out;
}

void CastWriter::Show(const pc::VideoAdapter& adapter, std::uint64_t elapsed) {
    const std::uint32_t check = screenCheck_.Of(adapter);
    const std::optional<PolishLetterCodes> letters = fontLetters_ ? fontLetters_() : std::nullopt;
    // The letters are compared as well, since a new code page can change the picture while the
    // screen's check stays equal.
    if (drawnCheck_ == check && font_ && font_->Letters() == letters) return;
    drawnCheck_ = check;
    std::string bytes = Frame(adapter);
    if (bytes.empty()) return;
    // Screens of the same hundredth share one entry, appended in order.
    if (!outputs_.empty() && outputs_.back().at == elapsed) {
        outputs_.back().bytes += bytes;
    } else {
        outputs_.push_back({elapsed, std::move(bytes)});
    }
}

std::string CastWriter::Text(const std::string& title) const {
    std::string text = "{\"version\": 2, \"width\": 80, \"height\": 25, \"title\": " + JsonString(title) +
                       ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
    for (const Output& output : outputs_) {
        char time[32];
        // 12305 hundredths become "123.05"; the padding keeps 5 from reading as .5.
        std::snprintf(time, sizeof time, "%llu.%02llu", static_cast<unsigned long long>(output.at / 100),
                      static_cast<unsigned long long>(output.at % 100));
        text += std::string("[") + time + ", \"o\", " + JsonString(output.bytes) + "]\n";
    }
    return text;
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<DecodedCharacter> c = DecodeUtf8(text, at);
        if (!c) {
            // JSON is UTF-8: a byte that is none stands for a character lost.
            json += "\\ufffd";
            ++at;
            continue;
        }
        if (c->code == '"' || c->code == '\\') {
            json += '\\';
            json += static_cast<char>(c->code);
        } else if (c->code < 0x20 || c->code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c->code));
            json += escaped;
        } else {
            json.append(text, at, c->length);
        }
        at += c->length;
    }
    return json + "\"";
}

}  // namespace semator
