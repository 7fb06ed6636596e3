#pragma once
// The game's side of the board of the shift of the day: a finished shift's recording submitted to
// a board server and its verdict awaited, and a day's board fetched. Every failure is one line;
// everything the server sends is checked before the program shows it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace semator {

// A player's name on a board: 1 to 16 ASCII letters and digits.
bool IsBoardPlayerName(std::string_view name);

struct BoardAddress {
    std::string schemeHostPort;  // "http://127.0.0.1:8080"
};
// The board's address from /BOARD=: http:// or https://, a host and an optional port, nothing
// after it but a "/"; or the line that says what is wrong.
std::variant<BoardAddress, std::string> ParseBoardAddress(const std::string& url);

struct BoardIdentity {
    std::string name;    // 1 to 16 letters and digits
    std::string secret;  // the player's, made once by the game
};

struct BoardVerdict {
    long id = 0;
    bool verified = false;  // false: refused
    std::string refusal;    // its word, and why
    std::string why;
    long total = 0;
    bool entry = false;  // the player's entry of the day (false: a practice shift)
    std::optional<long> place;
    long entries = 0;  // on the day's board
    std::string day;   // "2025-03-07"
};

// Submits the recording and waits (at most `wait`) for its verdict; the line of what went wrong.
std::variant<BoardVerdict, std::string> SubmitToBoard(const BoardAddress& board, const BoardIdentity& who,
                                                      const std::vector<std::uint8_t>& recording,
                                                      std::optional<long> total, std::chrono::seconds wait);

struct BoardEntry {
    long place = 0;
    std::string player;
    long total = 0;
};
struct DayBoard {
    std::string day;
    long entries = 0;
    bool closed = false;
    std::vector<BoardEntry> rows;
};
// The first rows of the day's board ("2025-03-07").
std::variant<DayBoard, std::string> FetchDayBoard(const BoardAddress& board, const std::string& day, long count);

}  // namespace semator
