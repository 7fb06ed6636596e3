/*
 * Builds the answers of the board as JSON values and as one HTML page, from rows and views already
 * read from the store. Whether a day is closed is decided by the caller and passed in; these
 * functions only leave out what must wait for it. Dates and times go through the day_window
 * functions, so both forms agree. A missing par is left out of the JSON, while the HTML table
 * shows a dash to keep its columns.
 */
#include "board/pages.h"

namespace semator::board {

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the ampersand of an entity just written is not escaped again.
    // The five characters are ASCII, so the bytes of UTF-8 letters pass through unchanged.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

nlohmann::json BoardJson(const Day& day, const BoardPage& page, bool closed, long from) {
    nlohmann::json rows = nlohmann::json::array();
    for (const BoardRow& r : page.rows) {
        nlohmann::json row = {{"place", r.place},
                              {"player", r.player},
                              {"total", r.total},
                              {"submission", r.submission},
                              {"received", InstantText(r.receivedAt)}};
        if (closed && r.par) row["par"] = *r.par;
        rows.push_back(std::move(row));
    }
    const Window window = WindowOf(day);
    return {{"day", DayText(day)},
            {"seed", SeedOfDay(day)},
            {"opens", InstantText(window.opens)},
            {"closes", InstantText(window.closes)},
            {"closed", closed},
            {"entries", page.entries},
            {"from", from},
            {"rows", std::move(rows)}};
}

std::string BoardHtml(const Day& day, const BoardPage& page, bool closed, long from, long count) {
    const std::string date = DayText(day);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Semator, the shift of " + date +
        "</title></head>\n<body>\n<h1>The shift of " + date + " (seed " + SeedOfDay(day) + ")</h1>\n<p>" +
        std::to_string(page.entries) + (page.entries == 1 ? " entry" : " entries") + "; " +
        (closed ? "the day is closed" : "the day is open until " + InstantText(WindowOf(day).closes)) +
        ".</p>\n<table>\n<tr><th>Place</th><th>Player</th><th>Total delay</th>" +
        (closed ? "<th>Par</th><th>Recording</th>" : "") + "</tr>\n";
    for (const BoardRow& r : page.rows) {
        html += "<tr><td>" + std::to_string(r.place) + "</td><td><a href=\"/players/" + HtmlEscaped(r.player) + "\">" +
                HtmlEscaped(r.player) + "</a></td><td>" + std::to_string(r.total) + "</td>";
        if (closed) {
            html += "<td>" + (r.par ? std::to_string(*r.par) : std::string("-")) + "</td><td><a href=\"/submissions/" +
                    std::to_string(r.submission) + "/recording\">recording</a></td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n";
    // From place 51 with a count of 100 the difference would be -49, so max leads back to place 1.
    if (from > 1) {
        html += "<p><a href=\"/days/" + date + ".html?from=" + std::to_string(std::max(1L, from - count)) +
                "\">before</a></p>\n";
    }
    // Compares the last place shown with the number of entries: 100 rows from 101 end at 200, so
    // 250 entries give a link to 201, and there 50 rows reach 250 and give none.
    if (from - 1 + static_cast<long>(page.rows.size()) < page.entries) {
        html += "<p><a href=\"/days/" + date + ".html?from=" + std::to_string(from + count) + "\">after</a></p>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

nlohmann::json SubmissionJson(const SubmissionView& v, bool dayClosed) {
    nlohmann::json j = {
        {"id", v.id}, {"player", v.player}, {"received", InstantText(v.receivedAt)}, {"state", v.state}};
    if (!v.seedCode.empty()) j["seed"] = v.seedCode;
    if (v.day) j["day"] = DayText(*v.day);
    // In a state other than verified or refused, a reader gets just the id, player, time and
    // state, with seed and day when known.
    if (v.state == "verified") {
        if (v.total) j["total"] = *v.total;
        // The false turns off exceptions, so a text that is not JSON yields a discarded value
        // instead of a throw.
        if (!v.trainsJson.empty()) j["trains"] = nlohmann::json::parse(v.trainsJson, nullptr, false);
        j["entry"] = v.entry;
        if (v.place) j["place"] = *v.place;
        if (dayClosed) {
            if (v.par) j["par"] = *v.par;
            j["par_report"] = v.parReport;
        }
    }
    if (v.state == "refused") {
        j["refusal"] = v.refusal;
        j["why"] = v.why;
    }
    return j;
}

nlohmann::json HistoryJson(const std::string& player, const std::vector<nlohmann::json>& submissions) {
    return {{"player", player}, {"submissions", submissions}};
}

}  // namespace semator::board
