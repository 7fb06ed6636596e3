/*
 * Talks to a board server over HTTP and turns its JSON answers into plain structs or one line of
 * failure. Submitting posts the recording, takes a number from the answer, and asks for that
 * number's state until there is a verdict or the wait runs out. Fetching a day is a single
 * request. Both read answers through the small helpers at the top, which give an empty, false or
 * fallback value for a missing key or a wrong type, so a malformed field does not throw.
 */
#include "online/board_client.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

namespace semator {

namespace {

using nlohmann::json;

// A day as the board writes it, or empty.
std::string PlainDay(const json& value) {
    // Only the shape is checked, four digits, two and two with dashes between, not whether the
    // calendar has such a day. SubmitToBoard puts the result into a request path, so nothing but
    // digits and dashes may pass.
    if (!value.is_string()) return "";
    const std::string day = value.get<std::string>();
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return "";
    for (std::size_t i = 0; i < day.size(); ++i) {
        if (i != 4 && i != 7 && (day[i] < '0' || day[i] > '9')) return "";
    }
    return day;
}

// Printable ASCII only, at most a line: what a server says in its own words.
std::string PlainText(const json& value) {
    if (!value.is_string()) return "";
    std::string text;
    for (char c : value.get<std::string>()) {
        if (text.size() >= 200) break;
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

// The text of a key that holds one, else empty.
std::string TextIn(const json& j, const char* key) {
    const auto found = j.find(key);
    return found != j.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool TruthIn(const json& j, const char* key) {
    const auto found = j.find(key);
    return found != j.end() && found->is_boolean() && found->get<bool>();
}

long NumberIn(const json& j, const char* key, long fallback = 0) {
    const auto found = j.find(key);
    // A number written as a string or with a fraction, such as "12" or 12.0, gives the fallback.
    if (found == j.end() || !found->is_number_integer()) return fallback;
    return found->get<long>();
}

httplib::Client ClientOf(const BoardAddress& board) {
    httplib::Client client(board.schemeHostPort);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    // A redirect is not followed: it comes back as a status other than 200 or 202 and is reported
    // as a failure.
    client.set_follow_location(false);
    client.set_tcp_nodelay(true);
    return client;
}

// Covers no answer at all, an unexpected status, and a 200 whose body was not a JSON object, which
// reads as "answered 200".
std::string Failure(const BoardAddress& board, const httplib::Result& result) {
    if (!result)
        return "semator: the board at " + board.schemeHostPort + " cannot be reached (" +
               httplib::to_string(result.error()) + ")";
    // With false as the third argument a parse error does not throw but gives a discarded value,
    // which is not an object, so the line then ends at the status.
    const json body = json::parse(result->body, nullptr, false);
    std::string what;
    if (body.is_object()) what = PlainText(json(TextIn(body, body.contains("why") ? "why" : "error")));
    return "semator: the board at " + board.schemeHostPort + " answered " + std::to_string(result->status) +
           (what.empty() ? std::string() : ": " + what);
}

std::optional<json> JsonOf(const httplib::Result& result) {
    if (!result || result->status != 200) return std::nullopt;
    json body = json::parse(result->body, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    return body;
}

}  // namespace

bool IsBoardPlayerName(std::string_view name) {
    if (name.empty() || name.size() > 16) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::variant<BoardAddress, std::string> ParseBoardAddress(const std::string& url) {
    const std::string fault = "semator: /BOARD= takes the address of a board, http://HOST:PORT, not \"" + url + "\"";
    std::size_t start = 0;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (url.rfind("http://", 0) == 0) {
        start = 7;
    } else if (url.rfind("https://", 0) == 0) {
        start = 8;
    } else {
        return fault;
    }
    std::string rest = url.substr(start);
    // One closing slash is dropped; a second would fail the character test below, as would a path,
    // a query or a user name before the host.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty() || rest.size() > 255) return fault;
    for (char c : rest) {
        // The brackets let an IPv6 host through.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return fault;
    }
    return BoardAddress{url.substr(0, start) + rest};
}

std::variant<BoardVerdict, std::string> SubmitToBoard(const BoardAddress& board, const BoardIdentity& who,
                                                      const std::vector<std::uint8_t>& recording,
                                                      std::optional<long> total, std::chrono::seconds wait) {
    httplib::Client client = ClientOf(board);
    httplib::MultipartFormDataItems items = {
        {"name", who.name, "", ""},
        {"secret", who.secret, "", ""},
        {"recording", std::string(recording.begin(), recording.end()), "shift.rec", "application/octet-stream"},
    };
    if (total) items.push_back({"total", std::to_string(*total), "", ""});
    const httplib::Result posted = client.Post("/submissions", items);
    // 202 means taken but not yet judged; any other status, 200 included, ends here as a failure.
    if (!posted || posted->status != 202) return Failure(board, posted);
    const json taken = json::parse(posted->body, nullptr, false);
    const long id = taken.is_object() ? NumberIn(taken, "id") : 0;
    // A missing or non-integer id reads as 0 and is caught here too.
    if (id <= 0) return "semator: the board at " + board.schemeHostPort + " gave no number for the submission";
    const auto until = std::chrono::steady_clock::now() + wait;
    // The pauses double from 100 ms to a ceiling of 2 s: 100, 200, 400, 800, 1600, 2000, 2000. The
    // first question is asked at once, so even a wait of 0 asks one time.
    for (auto pause = std::chrono::milliseconds(100);; pause = std::min(pause * 2, std::chrono::milliseconds(2000))) {
        const httplib::Result asked = client.Get(("/submissions/" + std::to_string(id)).c_str());
        const std::optional<json> state = JsonOf(asked);
        // A single failed question ends the wait; it is not asked again.
        if (!state) return Failure(board, asked);
        const std::string word = TextIn(*state, "state");
        // Any other word, or none, counts as not judged yet.
        if (word == "verified" || word == "refused") {
            BoardVerdict verdict;
            verdict.id = id;
            verdict.verified = word == "verified";
            verdict.refusal = PlainText(json(TextIn(*state, "refusal")));
            verdict.why = PlainText(json(TextIn(*state, "why")));
            verdict.total = NumberIn(*state, "total");
            verdict.entry = TruthIn(*state, "entry");
            // Without the key the place stays empty, which is different from a place of 0.
            if (state->contains("place")) verdict.place = NumberIn(*state, "place");
            verdict.day = PlainDay(json(TextIn(*state, "day")));
            if (!verdict.day.empty()) {
                const std::optional<json> board2 = JsonOf(client.Get(("/days/" + verdict.day + "?count=1").c_str()));
                // The count is an extra: if this second request fails, entries stays 0 and the
                // verdict is still returned.
                if (board2) verdict.entries = NumberIn(*board2, "entries");
            }
            return verdict;
        }
        // Gives up before a pause that would pass the deadline. With a wait of 1 s and quick
        // answers it asks at about 0, 0.1, 0.3 and 0.7 s, then stops, as 0.7 + 0.8 is over 1. A
        // slow request can still overrun the wait.
        if (std::chrono::steady_clock::now() + pause > until) {
            return "semator: the board at " + board.schemeHostPort + " took the shift (number " + std::to_string(id) +
                   ") but has not verified it yet";
        }
        std::this_thread::sleep_for(pause);
    }
}

std::variant<DayBoard, std::string> FetchDayBoard(const BoardAddress& board, const std::string& day, long count) {
    httplib::Client client = ClientOf(board);
    const httplib::Result asked = client.Get(("/days/" + day + "?count=" + std::to_string(count)).c_str());
    const std::optional<json> body = JsonOf(asked);
    if (!body) return Failure(board, asked);
    DayBoard result;
    result.day = PlainDay(json(TextIn(*body, "day")));
    result.entries = NumberIn(*body, "entries");
    result.closed = TruthIn(*body, "closed");
    const auto rows = body->find("rows");
    // Missing rows give an empty board, not a failure.
    if (rows != body->end() && rows->is_array()) {
        for (const json& row : *rows) {
            if (!row.is_object()) continue;
            BoardEntry entry;
            entry.place = NumberIn(row, "place");
            entry.player = TextIn(row, "player");
            // A name outside the rule is replaced, not shown, and the row keeps its place and
            // total.
            if (!IsBoardPlayerName(entry.player)) entry.player = "?";
            entry.total = NumberIn(row, "total");
            result.rows.push_back(entry);
        }
    }
    return result;
}

}  // namespace semator
