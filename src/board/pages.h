#pragma once
// What the board answers, as JSON and as plain HTML: a day's board, a submission, a player's
// history. The par and its plan are left out while the day's window is open.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/day_window.h"
#include "board/store.h"

namespace semator::board {

nlohmann::json BoardJson(const Day& day, const BoardPage& page, bool closed, long from);
std::string BoardHtml(const Day& day, const BoardPage& page, bool closed, long from, long count);
// A submission; with the par only once its day has closed.
nlohmann::json SubmissionJson(const SubmissionView& view, bool dayClosed);
nlohmann::json HistoryJson(const std::string& player, const std::vector<nlohmann::json>& submissions);
// The text with &, <, >, " and ' as HTML entities.
std::string HtmlEscaped(const std::string& text);

}  // namespace semator::board
