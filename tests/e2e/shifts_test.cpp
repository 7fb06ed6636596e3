// Shifts to share and to watch again, end to end: the seed, the recording every shift leaves,
// its check, its replay in the terminal and as a cast, the score table, and bad files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/scripted_host.h"
#include "piped_run.h"
#include "pty_session.h"
#include "recording/recording.h"
#include "support/recorded_play.h"
#include "support/sanitizers.h"
#include "support/signalman.h"

namespace semator::e2e {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own for the program's files.
std::string FolderFor(const std::string& test) {
    // Creating a folder that is already there succeeds and keeps its contents, so each test passes
    // a name of its own. Two tests sharing a name would see each other's recordings, and checks
    // such as "exactly one" would fail.
    const std::string folder = ScratchFolder() + "/" + test;
    fs::create_directories(folder);
    return folder;
}

// LC_ALL is removed because it would override LANG, and the screens are matched against UTF-8
// text. With an empty folder no XDG variable is added here. Of two changes to one variable the
// later holds, so a caller can append XDG_STATE_HOME to the result and have it replace the one set
// here.
ProgramRun Game(std::vector<std::string> arguments, const std::string& folder = "") {
    ProgramRun run;
    run.program = SEMATOR_PROGRAM;
    run.arguments = std::move(arguments);
    run.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}};
    if (!folder.empty()) {
        run.environment.push_back({"XDG_STATE_HOME", folder + "/state"});
        run.environment.push_back({"XDG_DATA_HOME", folder + "/data"});
    }
    return run;
}

// Searching backwards from position 0 can match only at position 0, so this is a prefix test and
// whatever follows on the row is ignored. Rows count from 1: on the default screen of 25 rows, row
// 25 is the bottom one.
bool Shows(const VirtualTerminal& t, int row, const std::string& text) { return t.RowText(row).rfind(text, 0) == 0; }

std::vector<std::string> RecordingsIn(const std::string& folder) {
    std::vector<std::string> found;
    // A game that recorded nothing may not have made its folder, and a directory_iterator on a
    // missing folder throws. The early return turns that case into an empty list.
    if (!fs::exists(folder + "/state/semator")) return found;
    for (const auto& entry : fs::directory_iterator(folder + "/state/semator")) {
        // Files without the .rec extension are passed over. The iterator gives no particular
        // order, so callers check that there is one recording before relying on which one comes
        // first.
        if (entry.path().extension() == ".rec") found.push_back(entry.path());
    }
    return found;
}

// Plays into the shift at the fastest speed until the game clock shows the time, then breaks
// off with Ctrl-C; the summary's row.
std::string PlayUntil(PtySession& session, const std::string& gameTime) {
    // Keys are typed only once the game's own screen is seen, so that they reach the game and not
    // its start-up. The checks in this function are EXPECT and not ASSERT, since ASSERT returns
    // without a value and does not compile in a function that returns a string. A failed wait is
    // therefore reported and the steps go on.
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << session.Screen().Text();
    session.Type("++++");
    // The clock is looked for in the top row alone, as plain text such as "05:16". Sixty seconds
    // replace the usual fifteen because game time has to pass here, not just a screen to be drawn.
    EXPECT_TRUE(session.WaitFor(
        [&](const VirtualTerminal& t) { return t.RowText(1).find(gameTime) != std::string::npos; }, 60s))
        << session.Screen().Text();
    // Byte 3 is what a terminal sends for Ctrl-C. The prompt in row 25 shows that the summary is
    // complete, so row 24 can be read after it.
    session.Type("\x03");
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "Naciśnij dowolny klawisz..."); }))
        << session.Screen().Text();
    // Copied before the key is typed: leaving the game gives the terminal its former screen back,
    // and the row would be gone.
    const std::string summary = session.Screen().RowText(24);
    // A moment on the summary, so that a replay shows it long enough to be seen.
    std::this_thread::sleep_for(1s);
    session.Type("x");
    const auto status = session.WaitForExit();
    EXPECT_TRUE(status && status->exited && status->code == 0);
    return summary;
}

// A shift played in the folder until the game time, then broken off; its recording ("" unless it
// left exactly one).
std::string RecordedShift(const std::string& folder, const std::string& gameTime) {
    {
        // The inner block ends the session, and with it the pseudo-terminal, before the folder is
        // looked at. PlayUntil has already waited for the program to exit, so the recording is
        // final by then.
        PtySession session(Game({}, folder));
        PlayUntil(session, gameTime);
    }
    const std::vector<std::string> recordings = RecordingsIn(folder);
    EXPECT_EQ(recordings.size(), 1u);
    return recordings.size() == 1 ? recordings[0] : "";
}

TEST(Shifts, ABadSwitchIsOneLineAndExitTwoWithTheTerminalUntouched) {
    // An empty seed, a seed with a dash, one of 13 letters in a lower-case switch, a cast with no
    // replay to take it from, and a replay with no file. A refusal of all five shows that values
    // are checked as well as names.
    for (const char* bad : {"/SEED=", "/SEED=no-dashes", "/seed=thirteenchars", "/CAST=x.cast", "/REPLAY="}) {
        SCOPED_TRACE(bad);
        PtySession session(Game({bad}));
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 2);
        // ESC[?1049h switches a terminal to its alternate screen. Its absence from the raw output
        // proves more than a look at the screen afterwards, which could not tell a screen taken
        // and given back from one never taken.
        EXPECT_EQ(session.Output().find("\x1b[?1049h"), std::string::npos) << "no screen was taken";
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
        EXPECT_EQ(session.Screen().RowText(1).rfind("semator: ", 0), 0u) << session.Screen().Text();
        // An empty second row holds the message to one line and also to the 80 columns of the
        // terminal, since a longer one would wrap into it.
        EXPECT_EQ(session.Screen().RowText(2), "");
    }
}

TEST(Shifts, ASeededShiftIsRecordedAndItsVerifyGivesTheSummarysTotal) {
    const std::string folder = FolderFor("seeded");
    PtySession session(Game({"/seed=tatry"}, folder));
    // The seed is typed in lower case, while the result line and the verification below are
    // expected to say TATRY: the program takes the seed in either case and shows it in capitals.
    const std::string summary = PlayUntil(session, "05:56");
    ASSERT_EQ(summary.rfind("Opóźnienie ogółem ", 0), 0u) << summary;
    // Cuts out the number between "ogółem " and " minut". The offsets are bytes, not letters,
    // which is why the length comes from size(): "ogółem " has 9 bytes, ó and ł taking two each.
    // In "Opóźnienie ogółem 37 minut" it starts at 13, so the number starts at 22; " minut" is at
    // 24, and 24 - 13 - 9 = 2 characters are taken: "37".
    const std::string total =
        summary.substr(summary.find("ogółem ") + std::string("ogółem ").size(),
                       summary.find(" minut") - summary.find("ogółem ") - std::string("ogółem ").size());
    EXPECT_NE(total, "0") << "trains were kept waiting";

    const std::vector<std::string> recordings = RecordingsIn(folder);
    ASSERT_EQ(recordings.size(), 1u);
    const std::string& recording = recordings[0];
    // The mask drops the set-id and sticky bits, leaving the nine permission bits. They must be
    // exactly 0700: everything for the owner and nothing for group or others.
    EXPECT_EQ(fs::status(folder + "/state/semator").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_LE(fs::file_size(recording), 64u * 1024);
    // After the terminal is back: the result, and where the recording is.
    const std::string output = session.Output();
    // ESC[?1049l leaves the alternate screen. The result line must come after the last of these,
    // or it would vanish with the game's screen. If the sequence were missing, back would be npos
    // and the comparison below would fail, as no position is greater.
    const std::size_t back = output.rfind("\x1b[?1049l");
    const std::size_t result = output.find("semator: total delay " + total + " minutes, seed TATRY, recording ");
    ASSERT_NE(result, std::string::npos) << session.Screen().Text();
    EXPECT_GT(result, back);
    // The first 20 characters of the file name are enough to recognise it, so the end of a long
    // path may run over the edge of the row.
    EXPECT_TRUE(session.Screen().Contains(fs::path(recording).filename().string().substr(0, 20)))
        << session.Screen().Text();
    // Not played to its end: no score.
    EXPECT_FALSE(fs::exists(folder + "/data/semator/scores"));

    // Run through pipes, so that standard output and standard error arrive apart and the latter
    // can be required to be empty.
    const PipedResult verified = RunPiped(Game({"/VERIFY=" + recording}, folder));
    ASSERT_TRUE(verified.finished);
    EXPECT_EQ(verified.status.code, 0) << verified.errors;
    // The text starts at a line break and ends with one, so the total must match as a whole number
    // and the two lines must follow each other directly.
    EXPECT_NE(verified.output.find("\nSeed: TATRY\nTotal delay: " + total + " minutes\n"), std::string::npos)
        << verified.output;
    EXPECT_NE(verified.output.find("\n3264   "), std::string::npos) << verified.output;
    EXPECT_EQ(verified.errors, "");

    // The replay in the terminal shows the same game to the same summary.
    PtySession replay(Game({"/replay=" + recording}, folder));
    ASSERT_TRUE(replay.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << replay.Screen().Text();
    replay.Type("++++");
    // The whole row must equal the one from the played shift, so the replay has to reach the same
    // total and not merely some summary.
    ASSERT_TRUE(replay.WaitFor([&](const VirtualTerminal& t) { return t.RowText(24) == summary; }, 60s))
        << replay.Screen().Text();
    // No key is typed after the speed-up: the replay has to end by itself once its recording is
    // used up.
    const auto status = replay.WaitForExit(60s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(replay.Screen().AlternateScreen());
    EXPECT_EQ(SttyText(replay.ModesNow()), SttyText(replay.ModesBefore()));
    EXPECT_EQ(RecordingsIn(folder).size(), 1u) << "a replay is no new shift";
}

TEST(Shifts, APlainGameLeavesTheTerminalAsItFoundItAndKeepsItsRecording) {
    const std::string folder = FolderFor("plain");
    PtySession session(Game({}, folder));
    PlayUntil(session, "05:16");
    // Text() gives a line break for each row, so 25 of them alone mean an empty screen. Without a
    // seed no result line is printed, unlike in the seeded shift above.
    EXPECT_EQ(session.Screen().Text(), std::string(25, '\n')) << "nothing after the game";
    EXPECT_EQ(RecordingsIn(folder).size(), 1u);
}

TEST(Shifts, QLeavesAReplay) {
    const std::string folder = FolderFor("leave");
    const std::string recording = RecordedShift(folder, "05:20");
    ASSERT_FALSE(recording.empty());
    PtySession replay(Game({"/REPLAY=" + recording}, folder));
    // The shift was broken off at 05:20, so at 05:15 the replay still has game time ahead of it
    // when q is typed.
    ASSERT_TRUE(replay.WaitFor([](const VirtualTerminal& t) { return t.Contains("05:15"); })) << replay.Screen().Text();
    replay.Type("q");
    const auto status = replay.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(replay.Screen().AlternateScreen());
}

// /FROM= stops the replay at its time, the clock standing; a time the recording never reaches is
// one line and exit 2, not a replay that flashes by and ends as if it had been watched.
TEST(Shifts, FromStopsAtItsTimeOrSaysTheRecordingEndsBefore) {
    const std::string folder = FolderFor("from");
    const std::string recording = RecordedShift(folder, "05:20");
    ASSERT_FALSE(recording.empty());
    {
        // 05:18 lies inside the recording, which runs to 05:20. The later run asks for 11:00, far
        // beyond it, and so takes the refusing branch.
        PtySession replay(Game({"/REPLAY=" + recording, "/FROM=05:18"}, folder));
        ASSERT_TRUE(replay.WaitFor([](const VirtualTerminal& t) {
            return t.RowText(1).find("05:18") != std::string::npos;
        })) << replay.Screen().Text();
        std::this_thread::sleep_for(1500ms);
        EXPECT_NE(replay.Screen().RowText(1).find("05:18"), std::string::npos) << "stopped there";
        replay.Type("q");
        const auto status = replay.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0);
    }
    PtySession late(Game({"/REPLAY=" + recording, "/FROM=11:00"}, folder));
    const auto status = late.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 2);
    const std::string output = late.Output();
    // Looked for in the raw output and not on the screen: with the path in it the line may be
    // longer than 80 columns, and the emulator would break it over two rows.
    const std::string line = "semator: " + recording + ": the recorded shift ends before /FROM=11:00";
    const std::size_t said = output.find(line);
    ASSERT_NE(said, std::string::npos) << late.Screen().Text();
    EXPECT_FALSE(late.Screen().AlternateScreen());
    EXPECT_EQ(SttyText(late.ModesNow()), SttyText(late.ModesBefore()));
}

TEST(Shifts, AFolderThatCannotBeWrittenIsALineAfterTheGame) {
    const std::string folder = FolderFor("blocked");
    // A plain file stands where a folder would have to be, so making anything beneath it fails
    // whoever runs the test. Taking away write permission would not stop a privileged user.
    std::ofstream(folder + "/file") << "in the way";
    ProgramRun run = Game({});
    run.environment.push_back({"XDG_STATE_HOME", folder + "/file/state"});
    run.environment.push_back({"XDG_DATA_HOME", folder + "/file/data"});
    PtySession session(run);
    PlayUntil(session, "05:16");
    const std::string output = session.Output();
    const std::size_t line = output.find("semator: the shift was not recorded: cannot make " + folder + "/file/state");
    ASSERT_NE(line, std::string::npos) << session.Screen().Text();
    const std::size_t back = output.rfind("\x1b[?1049l");
    EXPECT_GT(line, back);
    // The data folder is blocked in the same way, yet it must not add a message of its own. The
    // search from line + 1 skips the message already found and must find no other.
    EXPECT_EQ(output.find("semator: ", line + 1), std::string::npos) << "one line: " << output.substr(back);
}

TEST(Shifts, ABadRecordingIsOneLineAndExitTwo) {
    const std::string folder = FolderFor("bad");
    std::ofstream(folder + "/text.rec") << "hello\n";
    std::string good;
    {
        PtySession session(Game({}, folder));
        PlayUntil(session, "05:16");
        // at(0) throws if the game left no recording, which ends the test here instead of going on
        // with an empty string that the steps below could not cut or change.
        std::ifstream in(RecordingsIn(folder).at(0), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(folder + "/cut.rec", std::ios::binary) << good.substr(0, good.size() / 2);
    std::string other = good;
    // The first line, "SEMATOR RECORDING" with its line break, takes 18 bytes, so index 18 is the
    // byte right after it, which holds the format number. Set to 9, it must come back as "format
    // 9" in the message.
    other[std::string("SEMATOR RECORDING\n").size()] = 9;
    std::ofstream(folder + "/other.rec", std::ios::binary) << other;
    // The program's own writer makes this file, with no events in it, so its structure is regular
    // and the version 0.0.1 is what the reader has to object to.
    RecordingWriter older({"0.0.1", "", "2025-03-07 09:31:12"});
    const std::vector<std::uint8_t> olderBytes = older.Finish();
    std::ofstream(folder + "/older.rec", std::ios::binary)
        .write(reinterpret_cast<const char*>(olderBytes.data()), static_cast<std::streamsize>(olderBytes.size()));
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {folder + "/none.rec", "cannot read it"},
        {folder, "a folder"},
        {folder + "/text.rec", "not a recording"},
        {folder + "/cut.rec", "cut short"},
        {folder + "/other.rec", "format 9"},
        {folder + "/older.rec", "a recording of semator 0.0.1, and this is semator "},
    };
    for (const Case& c : cases) {
        // Both switches must refuse a file in the same words. /REPLAY= is run here without a
        // terminal, so the complaint about the file has to come before any about the missing
        // terminal.
        for (const char* mode : {"/VERIFY=", "/REPLAY="}) {
            SCOPED_TRACE(mode + c.file);
            const PipedResult result = RunPiped(Game({mode + c.file}, folder));
            ASSERT_TRUE(result.finished);
            EXPECT_EQ(result.status.code, 2);
            EXPECT_EQ(result.output, "");
            // The message must start with the program's name and the path exactly as given.
            // Together with the single line break counted below, this leaves room for one line and
            // no more.
            EXPECT_EQ(result.errors.rfind("semator: " + c.file + ": ", 0), 0u) << result.errors;
            EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        }
    }
    // In a terminal too it is left untouched.
    PtySession session(Game({"/REPLAY=" + folder + "/cut.rec"}, folder));
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 2);
    EXPECT_EQ(session.Output().find("\x1b[?1049h"), std::string::npos);
}

// Whatever the game was given, its own /VERIFY= reads the recording back.
TEST(Shifts, WhatTheGameRecordsItsVerifyReadsBack) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<std::string> plainLetters;  // PL
    };
    const Case cases[] = {
        {"1,100 arguments", std::vector<std::string>(1100, "x"), std::nullopt},
        {"an argument of 70 KB", {std::string(70 << 10, 'x')}, std::nullopt},
        {"a PL of 70 KB", {}, std::string(70 << 10, 'n')},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A numbered folder for each case, so that the count of one recording below is not upset
        // by the case before.
        const std::string folder = FolderFor("given-" + std::to_string(++n));
        {
            ProgramRun run = Game(c.arguments, folder);
            // PL is added just for the case that gives it a value. An empty optional in the
            // environment list would mean something else: that the variable is removed.
            if (c.plainLetters) run.environment.emplace_back("PL", c.plainLetters);
            PtySession session(run);
            PlayUntil(session, "05:16");
        }
        const std::vector<std::string> recordings = RecordingsIn(folder);
        ASSERT_EQ(recordings.size(), 1u);
        const PipedResult verified = RunPiped(Game({"/VERIFY=" + recordings[0]}, folder));
        ASSERT_TRUE(verified.finished);
        EXPECT_EQ(verified.status.code, 0) << verified.errors;
        EXPECT_NE(verified.output.find("in step to the end"), std::string::npos) << verified.output;
    }
}

// Text from a file, a file's name or a switch reaches the terminal only as printable characters.
TEST(Shifts, AHostileRecordingNameOrSeedPrintsNothingButText) {
    const std::string folder = FolderFor("hostile");
    std::string good;
    {
        PtySession session(Game({}, folder));
        PlayUntil(session, "05:16");
        std::ifstream in(RecordingsIn(folder).at(0), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The recording again, with a header of another's making.
    auto rewritten = [&good](const std::string& startedAt) {
        // Copies the recording event by event under a changed start time. Everything else stays as
        // the game wrote it, so a refusal can be put down to the start time. The reader is a
        // reference into opened, which has to live until the last event is copied; std::get throws
        // if the good recording did not open.
        auto opened = RecordingReader::Open(std::vector<std::uint8_t>(good.begin(), good.end()));
        RecordingReader& reader = std::get<RecordingReader>(opened);
        RecordingHeader header = reader.Header();
        header.startedAt = startedAt;
        RecordingWriter writer(header);
        while (const Event* e = reader.Next()) EXPECT_TRUE(writer.Add(*e));
        const std::vector<std::uint8_t> bytes = writer.Finish();
        return std::string(bytes.begin(), bytes.end());
    };
    // The name holds a line break, a sequence that sets the window title (ESC ] 0 ; up to BEL) and
    // one that clears the screen (ESC [ 2 J). Printed raw, it would start a new line that looks
    // like the program's own message.
    const std::string named = folder + "/a\nsemator: forged\x1b]0;owned\x07\x1b[2J.rec";
    std::ofstream(named, std::ios::binary) << good;
    std::ofstream(folder + "/title.rec", std::ios::binary) << rewritten("\x1b]0;owned\x07\x1b[2J\nSeed: FAKE");
    // Bytes b3 and f3 are not valid UTF-8 here: b3 can only continue a character, and none was
    // begun.
    std::ofstream(folder + "/latin.rec", std::ios::binary) << rewritten("2025-03-07 \xb3\xf3");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* says;  // in the error line, or on standard output when the code is 0
    };
    // Control characters must come out spelled, as \x and two hex digits: the line break, byte 0a,
    // becomes the four characters \x0a, so the name stays on one line. The first case succeeds and
    // shows the name on standard output; the others fail and show theirs, or the complaint about
    // the start time, on standard error.
    const Case cases[] = {
        {{"/VERIFY=" + named}, 0, "\\x0asemator: forged\\x1b]0;owned\\x07\\x1b[2J.rec: in step to the end"},
        {{"/VERIFY=" + named + "\x1b[2Jnone"}, 2, "\\x1b[2Jnone: cannot read it"},
        {{"/REPLAY=" + named + "\x1b[2Jnone"}, 2, "\\x1b[2Jnone: cannot read it"},
        {{"/VERIFY=" + folder + "/title.rec"}, 2, "damaged: its start time is no time"},
        {{"/REPLAY=" + folder + "/latin.rec", "/CAST=" + folder + "/latin.cast"},
         2,
         "damaged: its start time is no time"},
        {{"/SEED=\x1b]0;owned\x07\nx"}, 2, "not \"\\x1b]0;owned\\x07\\x0ax\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.at(0));
        const PipedResult result = RunPiped(Game(c.arguments, folder));
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.status.code, c.code) << ::testing::PrintToString(result.errors);
        const std::string& shown = c.code == 0 ? result.output : result.errors;
        EXPECT_NE(shown.find(c.says), std::string::npos) << ::testing::PrintToString(shown);
        // Both streams are searched whichever one holds the message. The two searches that begin
        // with a line break look for injected text at the start of a line; the same words in the
        // middle of an escaped name are allowed.
        for (const std::string* out : {&result.output, &result.errors}) {
            // Printed escaped: the failure shown must not act on the terminal either.
            const std::string printed = ::testing::PrintToString(*out);
            EXPECT_EQ(out->find('\x1b'), std::string::npos) << printed;
            EXPECT_EQ(out->find('\x07'), std::string::npos) << printed;
            EXPECT_EQ(out->find("\nsemator: forged"), std::string::npos) << printed;
            EXPECT_EQ(out->find("\nSeed: FAKE"), std::string::npos) << printed;
        }
        if (c.code != 0) {
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
                << ::testing::PrintToString(result.errors);
        }
    }
    // The recording was refused, so the cast asked for along with it must not have been started,
    // not even as an empty file.
    EXPECT_FALSE(fs::exists(folder + "/latin.cast"));
}

// /DAILY takes the date of the system's clock in the local time zone: the seed of a shift played
// seconds before midnight is that day's, seconds after it the next day's.
TEST(Shifts, TheDailySeedIsTheLocalDateOfTheSystemClock) {
    constexpr const char* kFakeTime = "/usr/bin/faketime";
    if (testing::kUnderSanitizers) GTEST_SKIP() << "a library preloaded before the sanitizers' own is refused";
    if (access(kFakeTime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
    struct Case {
        const char* zone;
        const char* clock;  // local time, as faketime takes it
        const char* seed;
    };
    // The first two cases lie 15 seconds apart around midnight. The last one tells local time from
    // UTC: Kiritimati is 14 hours ahead, so there it is 1 January 2030 while UTC still has 31
    // December 2029, and a seed made from UTC would be 20291231.
    const Case cases[] = {
        {"UTC", "2031-02-14 23:59:50", "20310214"},
        {"UTC", "2031-02-15 00:00:05", "20310215"},
        {"Europe/Warsaw", "2024-12-31 23:59:59", "20241231"},
        {"Pacific/Kiritimati", "2030-01-01 00:00:01", "20300101"},
    };
    const std::string folder = FolderFor("daily");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.clock);
        ProgramRun run = Game({}, folder);
        run.program = kFakeTime;
        // With @ the faked clock starts at the given time and runs on. The real program becomes an
        // argument of faketime, and /SCORES with /DAILY makes it name the day's seed without a
        // shift being played.
        run.arguments = {"-f", std::string("@") + c.clock, SEMATOR_PROGRAM, "/SCORES", "/DAILY"};
        run.environment.emplace_back("TZ", c.zone);
        const PipedResult result = RunPiped(run);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.status.code, 0) << result.errors;
        EXPECT_EQ(result.output.rfind(std::string("No shift with the seed ") + c.seed + " has been played", 0), 0u)
            << result.output;
    }
}

TEST(Shifts, TheScoreTableIsBestFirstAndSkipsWhatIsDamaged) {
    const std::string folder = FolderFor("scores");
    const PipedResult empty = RunPiped(Game({"/SCORES"}, folder));
    EXPECT_EQ(empty.status.code, 0);
    EXPECT_EQ(empty.output.rfind("No shift has been played to its end yet", 0), 0u) << empty.output;
    fs::create_directories(folder + "/data/semator");
    // The rows are deliberately not in the order expected. Of the two TATRY shifts the delay of 12
    // must come before 42, so less is better, and the shift without a seed comes last although its
    // 3 is the lowest. The damaged row is dropped without a word on standard error.
    std::ofstream(folder + "/data/semator/scores") << "v1\t2025-03-07 09:45\tTATRY\t42\t5\t800\tshift-b.rec\n"
                                                   << "damaged line\n"
                                                   << "v1\t2025-03-07 10:45\tTATRY\t12\t1,5\t700\tshift-a.rec\n"
                                                   << "v1\t2025-03-07 11:45\t-\t3\t5\t900\t-\n";
    const PipedResult table = RunPiped(Game({"/scores"}, folder));
    EXPECT_EQ(table.status.code, 0) << table.errors;
    EXPECT_EQ(table.errors, "");
    const std::size_t a = table.output.find("shift-a.rec");
    const std::size_t b = table.output.find("shift-b.rec");
    const std::size_t none = table.output.find("Without a seed");
    ASSERT_NE(a, std::string::npos) << table.output;
    EXPECT_LT(a, b);
    EXPECT_LT(b, none);
    const PipedResult one = RunPiped(Game({"/SCORES", "/SEED=tatry"}, folder));
    EXPECT_EQ(one.output.find("Without a seed"), std::string::npos) << one.output;
    // With a level, that level's shifts only.
    std::ofstream(folder + "/data/semator/scores", std::ios::app)
        << "v3\t2025-03-07 12:45\tTATRY\t30\t5\t900\tshift-c.rec\t20\t4\n";
    // The v3 row just appended ends in 4 and is listed. The v1 rows carry no level and must stay
    // out, as the search for shift-a.rec shows; for level 2 nothing is left at all.
    const PipedResult level = RunPiped(Game({"/SCORES", "/LEVEL=4"}, folder));
    EXPECT_NE(level.output.find("Seed TATRY, level 4\n"), std::string::npos) << level.output;
    EXPECT_NE(level.output.find("shift-c.rec"), std::string::npos) << level.output;
    EXPECT_EQ(level.output.find("shift-a.rec"), std::string::npos) << level.output;
    const PipedResult noneAtTwo = RunPiped(Game({"/SCORES", "/LEVEL=2"}, folder));
    EXPECT_EQ(noneAtTwo.output.rfind("No shift at level 2 has been played to its end yet", 0), 0u) << noneAtTwo.output;
}

// A whole shift of the game's own signalman, recorded on the scripted host as a terminal would.
std::vector<std::uint8_t> SignalmansRecording() {
    // Everything runs inside the test process, so no terminal is needed and no second is spent
    // waiting for a game clock. The signalman has to be set to work on the host before RecordShift
    // plays the shift, and both must live until it returns.
    ScriptedHost host;
    host.sleepsWhenIdle = true;
    host.timeLimit = 300000;
    testing::Signalman signalman;
    signalman.WorkOn(host);
    return testing::RecordShift(host, "TATRY").recording;
}

std::string Contents(const std::string& path) {
    // Stream buffer iterators take the bytes as they are, blanks and line breaks included. A file
    // that cannot be opened reads as an empty string, so comparing with expected contents fails
    // without a separate check.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of the program. The loop first calls make, which prepares the folder and gives the
// arguments, then starts the program, compares its exit code and error text, and finally calls
// check if there is one.
struct FileCase {
    const char* what;
    // Makes the files in the folder and gives the arguments.
    std::function<std::vector<std::string>(const std::string& folder)> make;
    std::optional<std::string> standardOutput;
    int code;
    const char* says;  // the one line on standard error holds it; empty: none is written
    // What the run left, looked at afterwards.
    std::function<void(const std::string& folder, const PipedResult& result)> check = nullptr;
};

// Files in the way of a replay or the score table (a pipe, a link, the recording itself, a table
// of millions of lines) and output that cannot be written: each ends at once with one line and
// its exit code, never a hang, a file lost or a failure reported as success.
TEST(Shifts, HostileFilesAndFailedOutputAreOneLineAndAnExitCode) {
    // Played once and kept as bytes, because several cases need it. Each of them writes its own
    // copy into its folder, and recordingKept compares that copy with these bytes afterwards.
    const std::string recordingText = [] {
        const std::vector<std::uint8_t> bytes = SignalmansRecording();
        return std::string(bytes.begin(), bytes.end());
    }();
    const auto recording = [&](const std::string& folder) {
        std::ofstream(folder + "/shift.rec", std::ios::binary) << recordingText;
        return folder + "/shift.rec";
    };
    const auto pipe = [](const std::string& folder) {
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. A program that opened it like a plain file would hang, which the loop reports
        // as an unfinished run.
        EXPECT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
        return folder + "/pipe";
    };
    const auto scores = [](const std::string& folder) {
        // Makes the folder but not the table, since the cases put different things in its place: a
        // pipe, a link or a plain file.
        fs::create_directories(folder + "/data/semator");
        return folder + "/data/semator/scores";
    };
    const auto recordingKept = [&](const std::string& folder, const PipedResult&) {
        EXPECT_EQ(Contents(folder + "/shift.rec"), recordingText) << "the recording is intact";
    };
    const FileCase cases[] = {
        {"/VERIFY= of a pipe", [&](const std::string& f) { return std::vector<std::string>{"/VERIFY=" + pipe(f)}; },
         std::nullopt, 2, "it is a pipe"},
        {"/REPLAY= of a pipe", [&](const std::string& f) { return std::vector<std::string>{"/REPLAY=" + pipe(f)}; },
         std::nullopt, 2, "it is a pipe"},
        {"/REPLAY= of a pipe into a cast",
         [&](const std::string& f) {
             return std::vector<std::string>{"/REPLAY=" + pipe(f), "/CAST=" + f + "/shift.cast"};
         },
         std::nullopt, 2, "it is a pipe"},
        {"/VERIFY= of a device", [](const std::string&) { return std::vector<std::string>{"/VERIFY=/dev/zero"}; },
         std::nullopt, 2, "it is a device"},
        {"/SCORES of a table that is a pipe",
         [&](const std::string& f) {
             EXPECT_EQ(mkfifo(scores(f).c_str(), 0600), 0);
             return std::vector<std::string>{"/SCORES"};
         },
         std::nullopt, 1, "it is a pipe"},
        {"/SCORES of a table that is a link",
         [&](const std::string& f) {
             std::ofstream(f + "/elsewhere") << "v1\t2025-03-07 09:45\tTATRY\t42\t5\t800\tshift-b.rec\n";
             fs::create_symlink(f + "/elsewhere", scores(f));
             return std::vector<std::string>{"/SCORES"};
         },
         std::nullopt, 1, "a link"},
        {"/CAST= onto the recording it replays",
         [&](const std::string& f) {
             return std::vector<std::string>{"/REPLAY=" + recording(f), "/CAST=" + f + "/shift.rec"};
         },
         std::nullopt, 2, "names the recording itself", recordingKept},
        {"/CAST= onto another name of the recording it replays",
         [&](const std::string& f) {
             // The link must be created from an existing recording, so recording(f) writes the
             // file first. The replay then names the link and the cast the file itself: two
             // different paths, which only a comparison of the files behind them can recognise as
             // one.
             fs::create_symlink(recording(f), f + "/other-name.rec");
             return std::vector<std::string>{"/REPLAY=" + f + "/other-name.rec", "/CAST=" + f + "/shift.rec"};
         },
         std::nullopt, 2, "names the recording itself", recordingKept},
        {"/SCORES of a table of 17 MB the game wrote",
         [&](const std::string& f) {
             std::ofstream table(scores(f));
             const std::string line = "v2\t2025-03-07 09:45\tTATRY\t42\t5\t800\tshift-20250307-093112-4242.rec\t36\n";
             // A row has 69 bytes, so about 258,000 of them fill 17 << 20 = 17,825,792 bytes. The
             // one BESKID row is written last, so the search for that seed succeeds only if the
             // table is read to its end.
             for (std::size_t written = 0; written < (17u << 20); written += line.size()) table << line;
             table << "v2\t2025-03-08 09:45\tBESKID\t7\t5\t800\tshift-20250308-093112-4242.rec\t6\n";
             return std::vector<std::string>{"/SCORES", "/SEED=beskid"};
         },
         std::nullopt, 0, "",
         [](const std::string&, const PipedResult& result) {
             EXPECT_NE(result.output.find("shift-20250308-093112-4242.rec"), std::string::npos) << result.output;
         }},
        {"/VERIFY= to a full disk",
         [&](const std::string& f) { return std::vector<std::string>{"/VERIFY=" + recording(f)}; }, "/dev/full", 1,
         "semator: cannot write to standard output: No space left on device"},
        {"/SCORES of an empty table to a full disk",
         [](const std::string&) { return std::vector<std::string>{"/SCORES"}; }, "/dev/full", 1,
         "semator: cannot write to standard output: No space left on device"},
        {"/SCORES of a table to a full disk",
         [&](const std::string& f) {
             std::ofstream(scores(f)) << "v1\t2025-03-07 09:45\tTATRY\t42\t5\t800\tshift-b.rec\n";
             return std::vector<std::string>{"/SCORES"};
         },
         "/dev/full", 1, "semator: cannot write to standard output: No space left on device"},
    };
    int number = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FolderFor("hostile-" + std::to_string(++number));
        ProgramRun run = Game(c.make(folder), folder);
        // /dev/full accepts being opened but fails each write with "No space left on device", so
        // the error appears only when the output is really written out. Cases without a file leave
        // standard output in the pipe that RunPiped reads.
        run.standardOutput = c.standardOutput;
        const PipedResult result = RunPiped(run);
        EXPECT_TRUE(result.finished) << "it hangs";
        // An unfinished run has no exit code to compare. Going on to the next case, instead of
        // ending the test, still lets the others report.
        if (!result.finished) continue;
        EXPECT_TRUE(result.status.exited);
        EXPECT_EQ(result.status.code, c.code) << result.errors;
        if (*c.says == '\0') {
            EXPECT_EQ(result.errors, "");
        } else {
            EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
            EXPECT_EQ(result.errors.rfind("semator: ", 0), 0u) << result.errors;
        }
        if (c.check) c.check(folder, result);
    }
}

// A cast onto a pipe or through a link is written to it: the pipe and the link stay.
TEST(Shifts, ACastOntoAPipeOrALinkIsWrittenToIt) {
    // Covers the two targets in turn. What matters is that the program writes into what it finds
    // under the name: making a new file and renaming it over the old one would remove the pipe or
    // the link.
    const std::string folder = FolderFor("cast-onto");
    const std::vector<std::uint8_t> bytes = SignalmansRecording();
    std::ofstream(folder + "/shift.rec", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    // Read without waiting on the pipe: a program that took the pipe's place never lets a waiting
    // reader go.
    const int pipe = open((folder + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    std::string heard;
    // The reading has to go on while the program runs: a pipe holds a limited amount, and a writer
    // that filled it would wait for ever. No ASSERT may stand between here and the join, since
    // returning with the thread still running would end the whole test process.
    std::thread reader([&] {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        pollfd wait{pipe, POLLIN, 0};
        while (std::chrono::steady_clock::now() < end) {
            // Waits at most 50 ms at a time, so that the deadline is looked at again even when no
            // data comes.
            if (poll(&wait, 1, 50) <= 0) continue;
            char bytes[4096];
            const ssize_t n = read(pipe, bytes, sizeof bytes);
            if (n > 0) heard.append(bytes, static_cast<std::size_t>(n));
            // The end of the writer's output, once a writer came.
            if (n == 0 && !heard.empty()) break;
        }
    });
    const PipedResult piped = RunPiped(Game({"/REPLAY=" + folder + "/shift.rec", "/CAST=" + folder + "/pipe"}, folder));
    // The thread writes to heard and reads from the pipe, so it must be finished before the pipe
    // is closed and the text is examined.
    reader.join();
    close(pipe);
    EXPECT_EQ(piped.status.code, 0) << piped.errors;
    EXPECT_TRUE(fs::is_fifo(folder + "/pipe"));
    EXPECT_EQ(heard.rfind("{\"version\": 2, ", 0), 0u) << heard.substr(0, 80);

    std::ofstream(folder + "/target.cast") << "old";
    fs::create_symlink(folder + "/target.cast", folder + "/link.cast");
    const PipedResult linked =
        RunPiped(Game({"/REPLAY=" + folder + "/shift.rec", "/CAST=" + folder + "/link.cast"}, folder));
    EXPECT_EQ(linked.status.code, 0) << linked.errors;
    EXPECT_TRUE(fs::is_symlink(folder + "/link.cast"));
    // The old contents must be gone from the start of the target, where the header of the cast now
    // stands. This shows that the writing went through the link to the file it names.
    EXPECT_EQ(Contents(folder + "/target.cast").rfind("{\"version\": 2, ", 0), 0u);
}

// The result line of a game that cannot be written is no success.
TEST(Shifts, AResultLineThatCannotBeWrittenIsALineAndExitOne) {
    const std::string folder = FolderFor("result-full");
    ProgramRun run = Game({"/SEED=TATRY"}, folder);
    // Only standard output is redirected. The game must still appear on the terminal, so its
    // screen cannot depend on standard output. The seed in the arguments is what makes it print a
    // result line at the end.
    run.standardOutput = "/dev/full";
    PtySession session(run);
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << session.Screen().Text();
    // PlayUntil cannot be used here, because it expects the program to exit with code 0. The shift
    // is broken off as soon as it appears; it need not get far to be recorded.
    session.Type("\x03");
    ASSERT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "Naciśnij dowolny klawisz..."); }))
        << session.Screen().Text();
    session.Type("x");
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    // The message goes to standard error, which is still the terminal. It is waited for even after
    // the exit, as output may remain to be read.
    EXPECT_TRUE(session.WaitForText("semator: cannot write to standard output: No space left on device"))
        << session.Screen().Text();
    EXPECT_EQ(RecordingsIn(folder).size(), 1u) << "the shift is kept all the same";
}

// A small file system of the test's own, filled up: where the test may mount one.
class FullFileSystem {
public:
    // Mounting takes rights that the test may not have. A failure is not an error here: it is kept
    // in mounted_, and the test asks Mounted() and skips itself.
    explicit FullFileSystem(const std::string& at) : at_(at) {
        fs::create_directories(at);
        mounted_ = mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
    }
    ~FullFileSystem() {
        // MNT_DETACH takes the file system out of the tree at once, even if a file on it is still
        // open. Copying is forbidden below because a second owner would unmount the same place
        // again.
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    // Fills what is left with one file.
    void Fill() const {
        // Call only when Mounted() is true: the loop ends when a write fails, so on an ordinary
        // folder it would go on until the real disk was full.
        std::ofstream filler(at_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

private:
    std::string at_;
    bool mounted_ = false;
};

TEST(Shifts, AFullFileSystemIsALineAndLosesNothingThatWasThere) {
    const std::string folder = FolderFor("full-disk");
    // Declared before the session, and therefore destroyed after it: the game has ended and its
    // terminal is closed by the time the file system is unmounted.
    FullFileSystem full(folder + "/full");
    if (!full.Mounted()) GTEST_SKIP() << "no file system of the test's own can be mounted here";
    // The score table to a file on it: what did not fit is no success.
    fs::create_directories(folder + "/data/semator");
    {
        std::ofstream table(folder + "/data/semator/scores");
        // 8,000 rows of 50 bytes make 400,000 bytes, against 262,144 on the small file system. The
        // table itself lies outside it; only the printed output is sent there. The block closes
        // the file, so that all rows are on disk before the program reads them.
        for (int i = 0; i < 8000; ++i) table << "v2\t2025-03-07 09:45\tTATRY\t42\t5\t800\tshift-a.rec\t36\n";
    }
    ProgramRun run = Game({"/SCORES"}, folder);
    run.standardOutput = folder + "/full/table.txt";
    const PipedResult table = RunPiped(run);
    EXPECT_EQ(table.status.code, 1);
    EXPECT_EQ(table.errors, "semator: cannot write to standard output: No space left on device\n");

    // A game whose state folder is on it, full: one line after the game, and what was there stays.
    fs::remove(folder + "/full/table.txt");
    fs::create_directories(folder + "/full/state/semator");
    std::ofstream(folder + "/full/state/semator/shift-20250306-093112-1.rec") << "an earlier shift";
    full.Fill();
    ProgramRun game = Game({}, folder);
    // Appended after the XDG_STATE_HOME that Game has already set, so this one holds. The data
    // folder stays on the ordinary disk.
    game.environment.push_back({"XDG_STATE_HOME", folder + "/full/state"});
    PtySession session(game);
    PlayUntil(session, "05:16");
    EXPECT_TRUE(session.WaitForText("semator: the shift was not recorded: ")) << session.Screen().Text();
    EXPECT_NE(session.Output().find("No space left on device"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder + "/full/state/semator")) {
        left.push_back(entry.path().filename());
    }
    // The whole listing is compared, so a leftover under another name would show as well as a
    // missing earlier shift. The filler does not appear, as it lies at the top of the file system
    // and not in this folder.
    EXPECT_EQ(left, std::vector<std::string>{"shift-20250306-093112-1.rec"}) << "no part file left behind";
    EXPECT_EQ(Contents(folder + "/full/state/semator/shift-20250306-093112-1.rec"), "an earlier shift");
}

}  // namespace
}  // namespace semator::e2e
