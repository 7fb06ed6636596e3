#pragma once
// A terminal emulator in memory (libvterm): the bytes a program writes go in, the screen comes
// out cell by cell, with characters as Unicode and colours as RGB.

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace semator::e2e {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

struct ScreenCell {
    char32_t character = U' ';
    Colour foreground;
    Colour background;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
};

class VirtualTerminal {
public:
    // The colours a cell has when the program sets none.
    static constexpr Colour kDefaultForeground{200, 200, 200};
    static constexpr Colour kDefaultBackground{10, 10, 10};

    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int columns);
    // What the terminal answers to the program (replies to its queries), taken once.
    std::string TakeReplies();

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Column and row are 1-based.
    ScreenCell CellAt(int column, int row) const;
    // The characters of a row in UTF-8, trailing blanks removed.
    std::string RowText(int row) const;
    // Every row, each ended by a line feed.
    std::string Text() const;
    bool Contains(std::string_view utf8) const { return Text().find(utf8) != std::string::npos; }

    bool AlternateScreen() const { return alternateScreen_; }
    bool CursorVisible() const { return cursorVisible_; }

private:
    static int OnProperty(int property, void* value, void* self);
    static void OnOutput(const char* bytes, std::size_t length, void* self);

    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int columns_;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
    std::string replies_;
};

// The UTF-8 form of a code point.
std::string Utf8(char32_t point);
// The background colour this terminal emulator gives an SGR sequence ("44", "48;5;19").
Colour ColourOfSequence(const std::string& sgr);

}  // namespace semator::e2e
