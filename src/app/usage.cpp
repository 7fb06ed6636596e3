/*
 * Keeps the help text as constant tables and answers the options that need no game. Each table is
 * tied to its heading in kSections, which UsageText walks to lay out the printed text and
 * UsageSections hands out as data. AnswerUnixOption sends its answer through Wrote, so that a
 * failed write ends in an error exit code instead of passing for success.
 */
#include "app/usage.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace semator {

namespace {

// Add a switch, variable, file or key here; the manual page and the bash completion list the
// same switches (a test holds them to it).
constexpr UsageEntry kSwitches[] = {
    {"/?", "the game's own help text, in Polish (English with /EN), and end"},
    {"/MONO", "the monochrome colour scheme"},
    {"/VGAMONO", "a grey palette (the normal one comes back at the end)"},
    {"/EN", "the game in English: every text in the cells of its Polish one"},
    {"/CB", "for colour-blind eyes: blue and orange instead of green and red"},
    {"PL=NAME", "Polish letters: LATIN2, MAZOVIA, NPL, WINDOWS, DHN or CYFROMAT"},
    {"/SEED=CODE", "late running from CODE (1-12 letters, digits): a shift to share"},
    {"/DAILY", "the shift of the day: today's date is the seed"},
    {"/LEVEL=N", "harder mornings: late running of level N, 1 (as ever) to 5"},
    {"/DEMO", "the signalman plays; any key but + - Q takes over"},
    {"/COACH", "the coach's keys H and M; with /REPLAY=, to where it went wrong"},
    {"/MOUSE", "point and click: a click types the code, a right click names it"},
    {"/REPLAY=FILE", "watch a shift: + faster, - slower, T takes over, Q leaves"},
    {"/CAST=FILE", "with /REPLAY=: write the replay as an asciicast v2 file instead"},
    {"/FROM=HH:MM", "with /REPLAY=: to that game time at once, and stop for T"},
    {"/VERIFY=FILE", "replay a recording off the terminal: seed, delay, trains, par"},
    {"/SCORES", "the shifts played to their end, best first per seed, with par"},
    {"/BOARD=URL", "the day's board; with /DAILY a whole shift is sent to it"},
    {"/SUBMIT=FILE", "with /BOARD=: send a kept recording of the day to the board"},
    {"/PLAYER=NAME", "with /BOARD=: the name on the board (1-16 letters, digits)"},
    {"-h, --help", "this text, and end"},
    {"--version", "the version, and end"},
};

constexpr UsageEntry kEnvironment[] = {
    {"PL", "the same names as PL=NAME; NPL shows plain letters"},
    {"TERM", "the terminal's type: its colours and what it can draw"},
    {"COLORTERM", "truecolor or 24bit: the terminal shows direct colour"},
    {"NO_COLOR", "not empty: no colour at all, as on a monochrome terminal"},
    {"LANG, LC_CTYPE", "a UTF-8 locale shows the Polish letters and the box drawing"},
};

// These names are longer than the column for names, so their meanings start further right:
// "$XDG_CONFIG_HOME/semator/board" puts its meaning at offset 34 instead of 16. Nothing wraps a
// line, so a long name leaves less room for the meaning.
constexpr UsageEntry kFiles[] = {
    {"$XDG_STATE_HOME/semator", "the newest 20 recordings (~/.local/state/semator)"},
    {"$XDG_DATA_HOME/semator/scores", "the score table (in ~/.local/share/semator)"},
    {"$XDG_CONFIG_HOME/semator/board", "name, secret on a board (~/.config)"},
};

constexpr UsageEntry kKeys[] = {
    {"space", "enter an operation code: Enter ends it, Esc gives up"},
    {"+, = or F3", "faster"},
    {"- or _", "slower"},
    {"A, D, F7/F10", "the delay report of every train"},
    {"/, ? or F5", "a quick reference of the codes and keys"},
    {"P or Down", "pause: the clock stands still until any key"},
    {"H", "with /COACH: the best next code, and the least delay left"},
    {"M", "with /COACH: the last 20 announcements and refusals"},
    {"Q or PgDn", "quit (Enter or Y confirms)"},
    {"Ctrl-C", "end at once, with the summary, while the clock runs"},
    {"Ctrl-Z", "suspend the game; fg brings it back"},
};

// The sections print in this order. The size is written out, so a fifth section needs the 4
// changed as well, or it does not compile.
constexpr std::array<UsageSection, 4> kSections = {{
    {"Switches (whole arguments, letters in any case; others are ignored):", kSwitches},
    {"Environment:", kEnvironment},
    {"Files:", kFiles},
    {"Keys:", kKeys},
}};

// Where the meanings begin; a longer name gets its meaning two spaces after it.
constexpr std::size_t kMeaningColumn = 16;

}  // namespace

// The flush is part of the test: fwrite may only fill the buffer, and a full disk then shows when
// the buffer is emptied. ferror also catches an error left on the stream by an earlier write.
bool Wrote(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
           std::ferror(out) == 0;
}

// To be called straight after the failed write, because the message takes its cause from errno and
// another library call in between could change it.
int CannotWriteOutput() {
    std::fprintf(stderr, "semator: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

std::string_view Version() { return SEMATOR_VERSION; }

// The span refers to static data, so a caller may keep it for the whole run.
std::span<const UsageSection> UsageSections() { return kSections; }

std::string UsageText() {
    std::string text =
        "Usage: semator [SWITCH]...\n"
        "A railway signalman game for the text terminal: one small station on a\n"
        "single-track line through one morning shift, 05:14 to 12:05.\n";
    for (const UsageSection& section : kSections) {
        text += "\n";
        text += section.heading;
        text += "\n";
        for (const UsageEntry& entry : section.entries) {
            std::string line = "  ";
            line += entry.name;
            // The line already holds its two leading blanks. "/EN" makes it 5 long, so 11 blanks
            // bring it to 16; "$XDG_STATE_HOME/semator" makes it 25 and gets 2. The comparison
            // comes first because the subtraction is unsigned and would wrap to a huge count for a
            // long name.
            line.append(line.size() + 2 > kMeaningColumn ? 2 : kMeaningColumn - line.size(), ' ');
            line += entry.meaning;
            text += line + "\n";
        }
    }
    text += "\nThe manual page semator(6) tells the whole game.\n";
    return text;
}

// The first option that matches decides: "--version --help" prints the version alone. Other
// arguments are passed over, and letter case counts here. No value means that the program should
// go on; a value is its exit code, 0 once the answer is written and 1 when it cannot be.
std::optional<int> AnswerUnixOption(const std::vector<std::string>& arguments, std::FILE* out) {
    for (const std::string& argument : arguments) {
        std::string answer;
        if (argument == "--help" || argument == "-h") {
            answer = UsageText();
        } else if (argument == "--version") {
            answer = "semator " + std::string(Version()) + "\n";
        } else {
            continue;
        }
        if (Wrote(out, answer)) return 0;
        return CannotWriteOutput();
    }
    return std::nullopt;
}

}  // namespace semator
