#pragma once
// The BIOS data area (segment 0x0040) behind typed accessors: nothing above this layer uses raw
// addresses.

#include <array>
#include <cstdint>

namespace semator::pc {

class BiosData {
public:
    // Offsets within segment 0x0040.
    static constexpr int kKeyboardStatus = 0x17;
    static constexpr int kVideoMode = 0x49;
    static constexpr int kColumns = 0x4A;
    static constexpr int kPageSize = 0x4C;
    static constexpr int kCursorPositions = 0x50;  // 8 pages x (column, row)
    static constexpr int kCursorShape = 0x60;      // end line, then start line
    static constexpr int kActivePage = 0x62;
    static constexpr int kRowsMinusOne = 0x84;

    static constexpr std::uint8_t kInsertActive = 0x80;

    BiosData();

    std::uint8_t VideoMode() const { return bytes_[kVideoMode]; }
    void SetVideoMode(std::uint8_t mode) { bytes_[kVideoMode] = mode; }
    std::uint16_t Columns() const { return Word(kColumns); }
    void SetColumns(std::uint16_t columns) { SetWord(kColumns, columns); }
    std::uint16_t PageSize() const { return Word(kPageSize); }
    void SetPageSize(std::uint16_t size) { SetWord(kPageSize, size); }
    std::uint8_t ActivePage() const { return bytes_[kActivePage]; }
    void SetActivePage(std::uint8_t page) { bytes_[kActivePage] = page; }
    std::uint8_t RowsMinusOne() const { return bytes_[kRowsMinusOne]; }
    void SetRowsMinusOne(std::uint8_t rows) { bytes_[kRowsMinusOne] = rows; }
    std::uint8_t KeyboardStatus() const { return bytes_[kKeyboardStatus]; }
    void SetKeyboardStatus(std::uint8_t status) { bytes_[kKeyboardStatus] = status; }
    // 0-based cursor position of a display page (0..7).
    std::uint8_t CursorColumn(std::uint8_t page) const { return bytes_[kCursorPositions + 2 * (page & 7)]; }
    std::uint8_t CursorRow(std::uint8_t page) const { return bytes_[kCursorPositions + 2 * (page & 7) + 1]; }
    void SetCursor(std::uint8_t page, std::uint8_t column, std::uint8_t row) {
        bytes_[kCursorPositions + 2 * (page & 7)] = column;
        bytes_[kCursorPositions + 2 * (page & 7) + 1] = row;
    }
    // Start scan line in the high byte, end scan line in the low byte (stored end first).
    std::uint16_t CursorShape() const { return Word(kCursorShape); }
    void SetCursorShape(std::uint16_t shape) { SetWord(kCursorShape, shape); }

    friend bool operator==(const BiosData&, const BiosData&) = default;

private:
    std::uint16_t Word(int at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    void SetWord(int at, std::uint16_t value) {
        bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::array<std::uint8_t, 256> bytes_{};
};

}  // namespace semator::pc
