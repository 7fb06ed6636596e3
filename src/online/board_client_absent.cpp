// The board's client in a build without an HTTP library (the page, or a machine without
// cpp-httplib): /BOARD= says so in one line.
#include "online/board_client.h"

namespace semator {

namespace {
const std::string kAbsent = "semator: this semator was built without the board's client (cpp-httplib)";
}  // namespace

std::variant<BoardAddress, std::string> ParseBoardAddress(const std::string&) { return kAbsent; }

std::variant<BoardVerdict, std::string> SubmitToBoard(const BoardAddress&, const BoardIdentity&,
                                                      const std::vector<std::uint8_t>&, std::optional<long>,
                                                      std::chrono::seconds) {
    return kAbsent;
}

std::variant<DayBoard, std::string> FetchDayBoard(const BoardAddress&, const std::string&, long) { return kAbsent; }

}  // namespace semator
