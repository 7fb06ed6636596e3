// Shifts to share and to watch again, end to end: the seed, the recording every shift leaves,
// its check, its replay in the terminal and as a cast, the score table, and bad files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "piped_run.h"
#include "pty_session.h"
#include "recording/recording.h"

namespace semator::e2e {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own for the program's files.
std::string FolderFor(const std::string& test) {
    const std::string folder = ScratchFolder() + "/" + test;
    fs::create_directories(folder);
    return folder;
}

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

bool Shows(const VirtualTerminal& t, int row, const std::string& text) { return t.RowText(row).rfind(text, 0) == 0; }

std::vector<std::string> RecordingsIn(const std::string& folder) {
    std::vector<std::string> found;
    if (!fs::exists(folder + "/state/semator")) return found;
    for (const auto& entry : fs::directory_iterator(folder + "/state/semator")) found.push_back(entry.path());
    return found;
}

// Plays into the shift at the fastest speed until the game clock shows the time, then breaks
// off with Ctrl-C; the summary's row.
std::string PlayUntil(PtySession& session, const std::string& gameTime) {
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << session.Screen().Text();
    session.Type("++++");
    EXPECT_TRUE(session.WaitFor(
        [&](const VirtualTerminal& t) { return t.RowText(1).find(gameTime) != std::string::npos; }, 60s))
        << session.Screen().Text();
    session.Type("\x03");
    EXPECT_TRUE(session.WaitFor([](const VirtualTerminal& t) { return Shows(t, 25, "Naciśnij dowolny klawisz..."); }))
        << session.Screen().Text();
    const std::string summary = session.Screen().RowText(24);
    // A moment on the summary, so that a replay shows it long enough to be seen.
    std::this_thread::sleep_for(1s);
    session.Type("x");
    const auto status = session.WaitForExit();
    EXPECT_TRUE(status && status->exited && status->code == 0);
    return summary;
}

TEST(Shifts, ABadSwitchIsOneLineAndExitTwoWithTheTerminalUntouched) {
    for (const char* bad : {"/SEED=", "/SEED=no-dashes", "/seed=thirteenchars", "/CAST=x.cast", "/REPLAY="}) {
        SCOPED_TRACE(bad);
        PtySession session(Game({bad}));
        const auto status = session.WaitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 2);
        EXPECT_EQ(session.Output().find("\x1b[?1049h"), std::string::npos) << "no screen was taken";
        EXPECT_EQ(SttyText(session.ModesNow()), SttyText(session.ModesBefore()));
        EXPECT_EQ(session.Screen().RowText(1).rfind("semator: ", 0), 0u) << session.Screen().Text();
        EXPECT_EQ(session.Screen().RowText(2), "");
    }
}

TEST(Shifts, ASeededShiftIsRecordedAndItsVerifyGivesTheSummarysTotal) {
    const std::string folder = FolderFor("seeded");
    PtySession session(Game({"/seed=tatry"}, folder));
    const std::string summary = PlayUntil(session, "05:56");
    ASSERT_EQ(summary.rfind("Opóźnienie ogółem ", 0), 0u) << summary;
    const std::string total =
        summary.substr(summary.find("ogółem ") + std::string("ogółem ").size(),
                       summary.find(" minut") - summary.find("ogółem ") - std::string("ogółem ").size());
    EXPECT_NE(total, "0") << "trains were kept waiting";

    const std::vector<std::string> recordings = RecordingsIn(folder);
    ASSERT_EQ(recordings.size(), 1u);
    const std::string& recording = recordings[0];
    EXPECT_EQ(fs::status(folder + "/state/semator").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_LE(fs::file_size(recording), 64u * 1024);
    // After the terminal is back: the result, and where the recording is.
    const std::string output = session.Output();
    const std::size_t back = output.rfind("\x1b[?1049l");
    const std::size_t result = output.find("semator: total delay " + total + " minutes, seed TATRY, recording ");
    ASSERT_NE(result, std::string::npos) << session.Screen().Text();
    EXPECT_GT(result, back);
    EXPECT_TRUE(session.Screen().Contains(fs::path(recording).filename().string().substr(0, 20)))
        << session.Screen().Text();
    // Not played to its end: no score.
    EXPECT_FALSE(fs::exists(folder + "/data/semator/scores"));

    const PipedResult verified = RunPiped(Game({"/VERIFY=" + recording}, folder));
    ASSERT_TRUE(verified.finished);
    EXPECT_EQ(verified.status.code, 0) << verified.errors;
    EXPECT_NE(verified.output.find("\nSeed: TATRY\nTotal delay: " + total + " minutes\n"), std::string::npos)
        << verified.output;
    EXPECT_NE(verified.output.find("\n3264   "), std::string::npos) << verified.output;
    EXPECT_EQ(verified.errors, "");

    // The replay in the terminal shows the same game to the same summary.
    PtySession replay(Game({"/replay=" + recording}, folder));
    ASSERT_TRUE(replay.WaitFor([](const VirtualTerminal& t) { return t.Contains("przez Szczawne"); }))
        << replay.Screen().Text();
    replay.Type("++++");
    ASSERT_TRUE(replay.WaitFor([&](const VirtualTerminal& t) { return t.RowText(24) == summary; }, 60s))
        << replay.Screen().Text();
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
    EXPECT_EQ(session.Screen().Text(), std::string(25, '\n')) << "nothing after the game";
    EXPECT_EQ(RecordingsIn(folder).size(), 1u);
}

TEST(Shifts, QLeavesAReplay) {
    const std::string folder = FolderFor("leave");
    {
        PtySession session(Game({}, folder));
        PlayUntil(session, "05:20");
    }
    const std::vector<std::string> recordings = RecordingsIn(folder);
    ASSERT_EQ(recordings.size(), 1u);
    PtySession replay(Game({"/REPLAY=" + recordings[0]}, folder));
    ASSERT_TRUE(replay.WaitFor([](const VirtualTerminal& t) { return t.Contains("05:15"); })) << replay.Screen().Text();
    replay.Type("q");
    const auto status = replay.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(replay.Screen().AlternateScreen());
}

TEST(Shifts, AFolderThatCannotBeWrittenIsALineAfterTheGame) {
    const std::string folder = FolderFor("blocked");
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
    EXPECT_EQ(output.find("semator: ", line + 1), std::string::npos) << "one line: " << output.substr(back);
}

TEST(Shifts, ABadRecordingIsOneLineAndExitTwo) {
    const std::string folder = FolderFor("bad");
    std::ofstream(folder + "/text.rec") << "hello\n";
    std::string good;
    {
        PtySession session(Game({}, folder));
        PlayUntil(session, "05:16");
        std::ifstream in(RecordingsIn(folder).at(0), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(folder + "/cut.rec", std::ios::binary) << good.substr(0, good.size() / 2);
    std::string other = good;
    other[std::string("SEMATOR RECORDING\n").size()] = 9;
    std::ofstream(folder + "/other.rec", std::ios::binary) << other;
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
        for (const char* mode : {"/VERIFY=", "/REPLAY="}) {
            SCOPED_TRACE(mode + c.file);
            const PipedResult result = RunPiped(Game({mode + c.file}, folder));
            ASSERT_TRUE(result.finished);
            EXPECT_EQ(result.status.code, 2);
            EXPECT_EQ(result.output, "");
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
        auto opened = RecordingReader::Open(std::vector<std::uint8_t>(good.begin(), good.end()));
        RecordingReader& reader = std::get<RecordingReader>(opened);
        RecordingHeader header = reader.Header();
        header.startedAt = startedAt;
        RecordingWriter writer(header);
        while (const Event* e = reader.Next()) EXPECT_TRUE(writer.Add(*e));
        const std::vector<std::uint8_t> bytes = writer.Finish();
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string named = folder + "/a\nsemator: forged\x1b]0;owned\x07\x1b[2J.rec";
    std::ofstream(named, std::ios::binary) << good;
    std::ofstream(folder + "/title.rec", std::ios::binary) << rewritten("\x1b]0;owned\x07\x1b[2J\nSeed: FAKE");
    std::ofstream(folder + "/latin.rec", std::ios::binary) << rewritten("2025-03-07 \xb3\xf3");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* says;  // in the error line, or on standard output when the code is 0
    };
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
        EXPECT_EQ(result.status.code, c.code) << result.errors;
        const std::string& shown = c.code == 0 ? result.output : result.errors;
        EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
        for (const std::string* out : {&result.output, &result.errors}) {
            EXPECT_EQ(out->find('\x1b'), std::string::npos) << *out;
            EXPECT_EQ(out->find('\x07'), std::string::npos) << *out;
            EXPECT_EQ(out->find("\nsemator: forged"), std::string::npos) << *out;
            EXPECT_EQ(out->find("\nSeed: FAKE"), std::string::npos) << *out;
        }
        if (c.code != 0) {
            EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        }
    }
    EXPECT_FALSE(fs::exists(folder + "/latin.cast"));
}

TEST(Shifts, TheScoreTableIsBestFirstAndSkipsWhatIsDamaged) {
    const std::string folder = FolderFor("scores");
    const PipedResult empty = RunPiped(Game({"/SCORES"}, folder));
    EXPECT_EQ(empty.status.code, 0);
    EXPECT_EQ(empty.output.rfind("No shift has been played to its end yet", 0), 0u) << empty.output;
    fs::create_directories(folder + "/data/semator");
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
}

}  // namespace
}  // namespace semator::e2e
