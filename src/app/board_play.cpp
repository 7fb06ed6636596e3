/*
 * Talks to the board for three programs: printing the day's board, submitting a kept recording,
 * and submitting a shift just played. Each first parses the address, then fetches or submits, and
 * hands one line or table to the terminal with an exit code. Both submissions need an identity,
 * which BoardIdentityIn reads from the player's folder or makes there. Faults travel as the string
 * side of a variant, so every step tests for a string before it takes the value.
 */
#include "app/board_play.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/replays.h"
#include "app/usage.h"
#include "base/shown_text.h"
#include "host/state_files.h"

namespace semator {

namespace {

// Given to SubmitToBoard by both submissions; fetching the day's board takes no wait from here.
constexpr std::chrono::seconds kVerdictWait{30};
constexpr long kRowsShown = 20;

// 32 random bytes as 43 URL-safe base64 letters.
std::optional<std::string> NewSecret() {
    // A multiple of three, so the letters come out whole with no padding: 33 bytes make 11 groups
    // and 44 letters.
    unsigned char bytes[33];
    std::size_t got = 0;
    // getrandom may give fewer bytes than asked, so the rest is asked for again. Any error ends in
    // no secret at all, never in one partly filled.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string secret;
    for (std::size_t i = 0; i + 2 < sizeof bytes; i += 3) {
        // Three bytes become 24 bits, read as four 6-bit indexes from the top. Bytes 1, 2, 3 give
        // 66051, the indexes 0, 16, 8 and 3, and the letters "AQID".
        const unsigned v =
            static_cast<unsigned>(bytes[i]) << 16 | static_cast<unsigned>(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) secret += kLetters[v >> shift & 63];
    }
    return secret;
}

// Each character is tried alone as a whole name, so the rule of what a name may hold stays in
// IsBoardPlayerName. Characters that fail are dropped and the rest is cut at 16: "jan.k-2" becomes
// "jank2".
std::string NameFromLogin(const std::string& login) {
    std::string name;
    for (char c : login) {
        if (IsBoardPlayerName(std::string(1, c)) && name.size() < 16) name += c;
    }
    return name.empty() ? std::string("Player") : name;
}

// An unset USER gives an empty login, which NameFromLogin turns into "Player".
std::string LoginName() {
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

std::variant<BoardAddress, std::string> Address(const std::string& url) { return ParseBoardAddress(url); }

std::string DayOf(const LocalTime& now) {
    char day[16];
    // The remainders leave real dates alone and only bound the width, so the text always fits the
    // buffer.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year % 10000, now.month % 100, now.day % 100);
    return day;
}

// A name held by another secret: the player is told how to choose another.
std::string WithAdvice(const std::string& fault) {
    // This matches the wording of the fault itself: if that wording changes, the advice silently
    // disappears.
    if (fault.find("held by another secret") == std::string::npos) return fault;
    return fault + " (choose another with /PLAYER=NAME)";
}

// Prints one line and returns the exit code. A failed write replaces only a code of 0; a code that
// already tells of a failure is kept.
int Say(FILE* to, const std::string& line, int code) {
    if (!Wrote(to, ShownText(line) + "\n")) return code == 0 ? CannotWriteOutput() : code;
    return code;
}

}  // namespace

std::variant<BoardIdentity, std::string> BoardIdentityIn(const std::optional<std::string>& folder,
                                                         const std::optional<std::string>& player,
                                                         const std::string& loginName) {
    if (player && !IsBoardPlayerName(*player)) {
        return "semator: /PLAYER= takes a name of 1 to 16 letters and digits, not \"" + *player + "\"";
    }
    if (!folder) {
        return std::string(
            "semator: no folder for the board's secret: neither XDG_CONFIG_HOME nor HOME is an absolute path");
    }
    auto opened = OwnFolder::Open(*folder);
    if (auto* fault = std::get_if<std::string>(&opened)) return "semator: the board's secret: " + *fault;
    const OwnFolder& own = std::get<OwnFolder>(opened);
    std::string madeFault = "cannot be made";
    // The first pass reads the file or makes it; the second reads back what is there. The identity
    // returned thus always comes from the file, whether this game or another one wrote it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        BoardIdentity identity;
        bool damaged = false;
        const std::optional<FileFault> read =
            ForEachLine(own, kBoardIdentityName, 256, [&](std::string_view line, bool broken) {
                damaged = damaged || broken;
                // Lines with other beginnings are passed over, and of a repeated one the last
                // counts.
                if (line.rfind("name=", 0) == 0) identity.name = std::string(line.substr(5));
                if (line.rfind("secret=", 0) == 0) identity.secret = std::string(line.substr(7));
            });
        if (!read) {
            // A damaged file is reported and left in place. Making a new secret over it would lose
            // the old one, by which the board knows who holds a name.
            if (damaged || !IsBoardPlayerName(identity.name) || identity.secret.size() < 16) {
                return "semator: " + own.PathOf(kBoardIdentityName) + ": damaged: it holds no name and secret";
            }
            // Changes this run only; the file keeps its name. When the file is first made, though,
            // the player's name is written into it.
            if (player) identity.name = *player;
            return identity;
        }
        // Only a missing file leads to making one; a file that is there but cannot be read ends
        // here, so its secret is not replaced.
        if (!read->missing) return "semator: " + own.PathOf(kBoardIdentityName) + ": " + read->what;
        // The first time: a secret of the game's making, never changed after.
        const std::optional<std::string> secret = NewSecret();
        if (!secret) return std::string("semator: no random bytes for the board's secret");
        const std::string text = "name=" + (player ? *player : NameFromLogin(loginName)) + "\nsecret=" + *secret + "\n";
        // Just one name is offered, with no numbered second choice as for recordings, because the
        // read above looks for this name alone. Mode 0600 keeps the secret to its owner.
        auto written = WriteNewFile(
            own, [](int n) { return n == 0 ? std::string(kBoardIdentityName) : std::string(); },
            std::vector<std::uint8_t>(text.begin(), text.end()), 0600);
        // Taken meanwhile by another game: that one is read.
        if (auto* fault = std::get_if<FileFault>(&written)) madeFault = fault->what;
    }
    return "semator: the board's secret: " + madeFault;
}

std::string BoardVerdictLine(const BoardVerdict& verdict) {
    std::string line = "semator: board: ";
    if (!verdict.verified) return line + "refused (" + verdict.refusal + "): " + verdict.why;
    line += "verified, total delay " + std::to_string(verdict.total) + " minutes";
    // A verified shift ranks only with both an entry and a place: "verified, total delay 57
    // minutes, place 3 of 41 on 2025-03-07".
    if (verdict.entry && verdict.place) {
        line += ", place " + std::to_string(*verdict.place) + " of " + std::to_string(verdict.entries) + " on " +
                verdict.day;
    } else {
        line += ", kept as practice (the first whole shift of the day ranks)";
    }
    return line;
}

// The heading counts all the entries, which may be more than the rows below it, since only the
// first kRowsShown are asked for.
std::string DayBoardText(const DayBoard& board) {
    std::string text = "The shift of " + board.day + ": " + std::to_string(board.entries) +
                       (board.entries == 1 ? " entry" : " entries") + (board.closed ? ", the day is over" : "") + "\n";
    if (board.rows.empty()) return text;
    text += "Place  Player            Total delay\n";
    for (const BoardEntry& row : board.rows) {
        char line[80];
        // The widths 5, 16 and 11, with two spaces between, stand under the words of the heading.
        std::snprintf(line, sizeof line, "%5ld  %-16s  %11ld\n", row.place, row.player.c_str(), row.total);
        text += line;
    }
    return text;
}

int PrintDayBoard(const std::string& url, const LocalTime& now) {
    const auto address = Address(url);
    if (auto* fault = std::get_if<std::string>(&address)) return Say(stderr, *fault, 2);
    const auto board = FetchDayBoard(std::get<BoardAddress>(address), DayOf(now), kRowsShown);
    if (auto* fault = std::get_if<std::string>(&board)) return Say(stderr, *fault, 1);
    return Wrote(stdout, DayBoardText(std::get<DayBoard>(board))) ? 0 : CannotWriteOutput();
}

// The address and the file are tried before the identity, so a mistyped switch does not leave a
// new secret behind. Those two faults return 2, later ones 1.
int SubmitRecordingFile(const std::string& url, const std::string& path, const std::optional<std::string>& player) {
    const auto address = Address(url);
    if (auto* fault = std::get_if<std::string>(&address)) return Say(stderr, *fault, 2);
    auto bytes = ReadWholeFile(path, kLargestRecording);
    if (auto* fault = std::get_if<FileFault>(&bytes)) return Say(stderr, "semator: " + path + ": " + fault->what, 2);
    const auto identity = BoardIdentityIn(ConfigFolder(), player, LoginName());
    if (auto* fault = std::get_if<std::string>(&identity)) return Say(stderr, *fault, 1);
    // A kept file is sent without a total delay beside it; SubmitPlayedShift sends the one it was
    // given.
    const auto verdict = SubmitToBoard(std::get<BoardAddress>(address), std::get<BoardIdentity>(identity),
                                       std::get<std::vector<std::uint8_t>>(bytes), std::nullopt, kVerdictWait);
    if (auto* fault = std::get_if<std::string>(&verdict)) return Say(stderr, WithAdvice(*fault), 1);
    const BoardVerdict& v = std::get<BoardVerdict>(verdict);
    return Say(stdout, BoardVerdictLine(v), v.verified ? 0 : 1);
}

int SubmitPlayedShift(const std::string& url, const std::vector<std::uint8_t>& recording, long totalDelay,
                      const std::optional<std::string>& recordingPath, const std::optional<std::string>& player) {
    // Built first so that every fault below can end with it. A verdict does not get it, even a
    // refusal, because the board has then answered.
    const std::string later =
        recordingPath ? " (the recording is kept: /BOARD=" + url + " /SUBMIT=" + *recordingPath + " sends it later)"
                      : std::string();
    const auto address = Address(url);
    // Returns 1 for a bad address, where the other two programs return 2.
    if (auto* fault = std::get_if<std::string>(&address)) return Say(stderr, *fault + later, 1);
    const auto identity = BoardIdentityIn(ConfigFolder(), player, LoginName());
    if (auto* fault = std::get_if<std::string>(&identity)) return Say(stderr, *fault + later, 1);
    const auto verdict = SubmitToBoard(std::get<BoardAddress>(address), std::get<BoardIdentity>(identity), recording,
                                       totalDelay, kVerdictWait);
    if (auto* fault = std::get_if<std::string>(&verdict)) return Say(stderr, WithAdvice(*fault) + later, 1);
    const BoardVerdict& v = std::get<BoardVerdict>(verdict);
    return Say(stdout, BoardVerdictLine(v), v.verified ? 0 : 1);
}

}  // namespace semator
