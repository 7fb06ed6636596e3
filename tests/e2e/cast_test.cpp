// A replay written as an asciicast: its output, played through a terminal emulator, ends on the
// screen the game ended on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/replays.h"
#include "base/text.h"
#include "host/adapter_font.h"
#include "host/terminal_colours.h"
#include "pc/machine.h"
#include "piped_run.h"
#include "polish/code_page.h"
#include "pty_session.h"
#include "support/recorded_play.h"
#include "support/signalman.h"

namespace semator::e2e {
namespace {

// The text of a JSON string that starts at text[at] (its opening quote); at is left after it.
std::string JsonText(const std::string& text, std::size_t& at) {
    // Works on bytes, so UTF-8 characters written without an escape pass through unchanged.
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        const char escaped = text[++at];
        if (escaped == 'u') {
            AppendUtf8(out, static_cast<char32_t>(std::stoul(text.substr(at + 1, 4), nullptr, 16)));
            at += 4;
        } else {
            // Apart from \n, a character after the backslash stands for itself, as in \" and \\.
            out += escaped == 'n' ? '\n' : escaped;
        }
    }
    // Moves past the closing quote, so the caller can search on from there.
    ++at;
    return out;
}

// The time is in seconds from the start of the cast, and the output is already freed of its JSON
// escapes.
struct CastEvent {
    double time;
    std::string output;
};

// Splits the cast into its first line, the header, and one event for each line after it. The
// variable line holds the position of the newline before the event, and a final newline with
// nothing behind it ends the loop.
std::vector<CastEvent> EventsOf(const std::string& cast, std::string& header) {
    std::vector<CastEvent> events;
    std::size_t line = cast.find('\n');
    header = cast.substr(0, line);
    while (line != std::string::npos && line + 1 < cast.size()) {
        std::size_t at = line + 2;  // past "\n["
        // stod stops at the comma after the number, so the rest of the line does no harm.
        const double time = std::stod(cast.substr(at));
        // The text searched for is five characters long, which puts at on the opening quote that
        // JsonText expects.
        at = cast.find("\"o\", ", at) + 5;
        events.push_back({time, JsonText(cast, at)});
        // Searching from behind the string is enough: a line break in the output is written as \n,
        // so the next real newline ends the event.
        line = cast.find('\n', at);
    }
    return events;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Allows a difference of 1 in each channel, for rounding when colours are converted: 84 and 86
// pass for 85, 87 does not.
bool Near(Colour c, Rgb8 expected) {
    auto close = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    return close(c.red, expected.red) && close(c.green, expected.green) && close(c.blue, expected.blue);
}

// The cells of the screen at the last moment the program waited: the glyph and the colours.
class LastScreen : public ReplayViewer {
public:
    struct Cell {
        char32_t character;
        Rgb8 foreground, background;
    };
    // Each call replaces the cells of the one before, so after a replay the last screen is left.
    // The cells lie row by row, 80 to a row.
    void Show(const pc::VideoAdapter& adapter, std::uint64_t) override {
        const AdapterFont font(polishLetters[ChosenRow()]);
        cells.clear();
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // The low four bits are the foreground and the high four the background. With
                // blinking on, the top bit means blinking and is masked off: 0xF1 has background 7
                // then, and 15 otherwise.
                const std::uint8_t attribute = adapter.ShownAttr(column, row);
                cells.push_back({font[adapter.ShownChar(column, row)].unicode,
                                 FromDac(adapter.ColourOf(attribute & 0x0F)),
                                 FromDac(adapter.ColourOf(attribute >> 4 & (adapter.blink ? 0x07 : 0x0F)))});
            }
        }
    }
    void Reach(std::uint64_t) override {}
    std::vector<Cell> cells;
};

// Plays one shift and follows its recording along two ways: replayed into LastScreen, and written
// as a cast that is fed to a terminal. Both must end on the same 2000 cells, in colour and in the
// monochrome scheme.
TEST(Cast, EndsOnTheScreenTheGameEndedOn) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "monochrome scheme, Mazovia letters" : "colour");
        ScriptedHost host;
        host.sleepsWhenIdle = true;
        host.timeLimit = 300000;
        if (mono) {
            host.arguments = {"/MONO"};
            host.environment["PL"] = "MAZOVIA";
        }
        testing::Signalman signalman;
        signalman.WorkOn(host);
        // The end of the shift and the summary each shown a moment before their keys.
        signalman.atShiftEnd = "";
        // Wraps the handler that is already set, so this must come after WorkOn. The capture takes
        // the old handler before the assignment replaces it, and it is still called each time;
        // answered keeps the two keys from being typed again while the row still shows the text.
        host.whenIdle = [signalmanActs = host.whenIdle, answered = false](ScriptedHost& h) mutable {
            if (!answered && h.Row(25).rfind(("Twoja zmiana"_cp).Bytes(), 0) == 0) {
                h.TypeAfter(300, "Q");
                h.TypeAfter(600, "x");
                answered = true;
            }
            signalmanActs(h);
        };
        host.Type("----");
        const testing::RecordedShift played = testing::RecordShift(host, "TATRY");
        ASSERT_TRUE(played.exited);
        const std::string& folder = ScratchFolder();
        const std::string recording = folder + "/cast.rec", cast = folder + "/shift.cast";
        WriteFile(recording, played.recording);

        ASSERT_EQ(WriteCastOf(recording, cast), 0);
        // The screen the game showed last, as it waited for the key that ended it.
        LastScreen last;
        // Open returns a variant; std::get throws if it holds something other than a reader, which
        // fails the test.
        auto opened = RecordingReader::Open(played.recording);
        // A replay out of step would leave some other screen in last, and the comparison below
        // would mean nothing.
        ASSERT_FALSE(ReplayRecording(std::get<RecordingReader>(opened), &last).outOfStep);
        std::string header;
        const std::vector<CastEvent> events = EventsOf(ReadFile(cast), header);
        EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25, ", 0), 0u) << header;
        EXPECT_NE(header.find("TATRY"), std::string::npos) << header;
        ASSERT_GT(events.size(), 800u) << "a frame for every tick at least";
        VirtualTerminal terminal(25, 80);
        double before = 0;
        for (const CastEvent& e : events) {
            EXPECT_GE(e.time, before);
            before = e.time;
            terminal.Feed(e.output);
        }
        // A shift at speed 9 lasts its 822 ticks of 0.9 s and more.
        EXPECT_GT(before, 822 * 0.9);

        int wrong = 0;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const ScreenCell cell = terminal.CellAt(column, row);
                // The same order as in LastScreen::Show: column 3 of row 2 is at 80 + 2 = 82.
                const LastScreen::Cell& shown = last.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
                const bool same = cell.character == shown.character && Near(cell.foreground, shown.foreground) &&
                                  Near(cell.background, shown.background);
                // Counts every wrong cell but describes just the first three, so a shifted screen
                // does not flood the log.
                if (!same && ++wrong <= 3) {
                    ADD_FAILURE() << "column " << column << ", row " << row << ": " << Utf8(cell.character) << " for "
                                  << Utf8(shown.character);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(terminal.Contains("Opóźnienie ogółem ")) << terminal.Text();

        // The program writes the same cast.
        ProgramRun run;
        run.program = SEMATOR_PROGRAM;
        run.arguments = {"/REPLAY=" + recording, "/CAST=" + folder + "/again.cast"};
        const PipedResult result = RunPiped(run);
        EXPECT_EQ(result.status.code, 0) << result.errors;
        EXPECT_EQ(result.output + result.errors, "");
        // Compared byte for byte, so nothing in a cast may depend on when, or under which file
        // name, it is written.
        EXPECT_EQ(ReadFile(folder + "/again.cast"), ReadFile(cast));
    }
}

}  // namespace
}  // namespace semator::e2e
