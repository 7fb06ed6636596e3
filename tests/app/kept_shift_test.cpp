/*
 * Plays made-up shifts through KeepShift into real temporary folders, then reads the disk back:
 * recordings lie as .rec files in the state folder, score lines in the file "scores" in the data
 * folder. Shift builds the input, ShiftFolders names the folders and reads them, and ResultLine
 * turns a shift and what KeepShift returned into the closing line. The tests cover what is scored,
 * which recordings are pruned, what happens when names clash or the folders hold something
 * unexpected, and several processes writing at once. File names come from the start time and the
 * process number passed in, so the expected names can be written out.
 */
#include "app/kept_shift.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <variant>

#include "app/score_table.h"
#include "host/state_files.h"
#include "support/temporary_folder.h"

namespace semator::testing {
namespace {

// The numbers agree with each other, because the expected texts are worked out from them: 09:31:12
// to 09:45:03 is 13 minutes 51 seconds, which is 831, and a delay of 42 against a par of 36 leaves
// 6 avoidable.
PlayedShift Shift(bool ranToItsEnd) {
    PlayedShift shift;
    shift.seedCode = "TATRY";
    shift.started = {2025, 3, 7, 9, 31, 12};
    shift.ended = {2025, 3, 7, 9, 45, 3};
    shift.seconds = 831;
    shift.ranToItsEnd = ranToItsEnd;
    shift.totalDelay = 42;
    shift.speeds = "4,5";
    shift.recording = {1, 2, 3};
    // Only a shift played to its end gets a par; without one the result line leaves out the par
    // and the avoidable minutes.
    if (ranToItsEnd) shift.par = 36;
    shift.costliestTrain = "E 319";
    shift.costliestLost = 4;
    return shift;
}

// Binary mode and stream-buffer iterators keep the bytes exactly as they are, so the result can be
// compared with a shift's recording. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's folders in a folder of the test's own.
struct ShiftFolders {
    // Reads the table afresh at each call. When no score file exists the text is empty and so is
    // the result, which is what the tests of unscored shifts look for.
    std::vector<ScoreLine> Scores() const {
        std::ifstream in(data + "/scores");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ParseScoreFile(text);
    }
    // The names of the recordings in the state folder.
    std::set<std::string> Recordings() const {
        std::set<std::string> names;
        // The iterator throws if the state folder is missing, so this is called only after
        // something has created it.
        for (const auto& entry : std::filesystem::directory_iterator(state)) {
            const std::string name = entry.path().filename();
            // The length is checked first because size() - 4 wraps round for shorter names: with
            // three letters it becomes npos, which is also what rfind gives when it finds nothing,
            // and the name would pass. A part file such as "x.rec.part-12" is left out, as its
            // ".rec" is not at the end.
            if (name.size() > 4 && name.rfind(".rec") == name.size() - 4) names.insert(name);
        }
        return names;
    }
    // The order of these members matters, as they are initialised from top to bottom: root refers
    // to the path folder gives, and state and data are built from root.
    TemporaryFolder folder;
    const std::string& root = folder.Path();
    const std::string state = root + "/state/semator";
    const std::string data = root + "/data/semator";
};

// Inheriting the folders lets a test body use state, data, root and Scores() by their bare names.
// GoogleTest builds a new fixture for each test, so no test sees another's files.
class KeptShiftIn : public ::testing::Test, protected ShiftFolders {};

TEST_F(KeptShiftIn, AShiftToItsEndIsRecordedAndScored) {
    const KeptShift kept = KeepShift(Shift(true), state, data, 4242);
    // The streamed text is evaluated only when the check fails, so faults[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(kept.faults.empty()) << kept.faults[0];
    ASSERT_TRUE(kept.recordingPath);
    // The name joins the start time to the process number given: 2025-03-07 09:31:12 and 4242 make
    // shift-20250307-093112-4242.rec.
    EXPECT_EQ(*kept.recordingPath, root + "/state/semator/shift-20250307-093112-4242.rec");
    EXPECT_TRUE(std::filesystem::exists(*kept.recordingPath));
    const std::vector<ScoreLine> scores = Scores();
    ASSERT_EQ(scores.size(), 1u);
    // The score line carries the end of the shift to the minute, 09:45, while the recording's name
    // carries its start. It holds the file name without a folder, so a reader must put the state
    // folder before it.
    EXPECT_EQ(scores[0],
              (ScoreLine{"2025-03-07 09:45", "TATRY", 42, "4,5", 831, "shift-20250307-093112-4242.rec", 36}));
    EXPECT_EQ(ResultLine(Shift(true), kept),
              "semator: total delay 42 minutes, par 36 (6 avoidable; E 319 lost 4), seed TATRY, recording " + root +
                  "/state/semator/shift-20250307-093112-4242.rec");
}

TEST_F(KeptShiftIn, AShiftQuitEarlyIsRecordedButNotScored) {
    const KeptShift kept = KeepShift(Shift(false), state, data, 1);
    // Leaving a shift out of the table is not a fault, so nothing is reported.
    EXPECT_TRUE(kept.faults.empty());
    EXPECT_TRUE(kept.recordingPath);
    EXPECT_TRUE(Scores().empty());
}

// A shift taken over in a replay: its first part was played by whoever played the recording.
TEST_F(KeptShiftIn, AShiftTakenOverIsRecordedButNotScored) {
    PlayedShift shift = Shift(true);
    // The shift still ran to its end and has a par; practice alone keeps it out of the score
    // table.
    shift.practice = true;
    const KeptShift kept = KeepShift(shift, state, data, 7);
    EXPECT_TRUE(kept.faults.empty());
    ASSERT_TRUE(kept.recordingPath);
    EXPECT_TRUE(Scores().empty());
    EXPECT_EQ(ResultLine(shift, kept),
              "semator: total delay 42 minutes, par 36 (6 avoidable; E 319 lost 4), seed "
              "TATRY, taken over in a replay, not scored, recording " +
                  *kept.recordingPath);
}

// These shifts go straight to ResultLine with an empty KeptShift, which has no recording path and
// so reads "not recorded". A delay equal to the par gives "none avoidable".
TEST_F(KeptShiftIn, TheResultLineSaysWhatWasAvoidable) {
    PlayedShift shift = Shift(true);
    shift.totalDelay = 36;
    shift.costliestTrain.clear();
    shift.costliestLost = 0;
    EXPECT_EQ(ResultLine(shift, {}),
              "semator: total delay 36 minutes, par 36 (none avoidable), seed TATRY, not recorded");
    // A demo says "not kept" in place of "not recorded", and without a seed code the seed part of
    // the line goes too.
    shift.demo = true;
    shift.seedCode.reset();
    EXPECT_EQ(ResultLine(shift, {}), "semator: total delay 36 minutes, par 36 (none avoidable), a demo, not kept");
    // A shift cut short has no par.
    EXPECT_EQ(ResultLine(Shift(false), {}), "semator: total delay 42 minutes, seed TATRY, not recorded");
    // One minute is written in the singular.
    shift.totalDelay = 1;
    shift.par = 1;
    EXPECT_EQ(ResultLine(shift, {}), "semator: total delay 1 minute, par 1 (none avoidable), a demo, not kept");
}

TEST_F(KeptShiftIn, TheNewestTwentyRecordingsAreKeptAndEveryOneTheScoreTableNames) {
    // All 25 share one start time and differ only in the process number. Numbers 1001 to 1005 are
    // pruned, and 1006 is the oldest of the twenty left.
    for (int pid = 1; pid <= 25; ++pid) KeepShift(Shift(false), state, data, 1000 + pid);
    EXPECT_EQ(Recordings().size(), 20u);
    EXPECT_FALSE(Recordings().count("shift-20250307-093112-1005.rec"));
    EXPECT_TRUE(Recordings().count("shift-20250307-093112-1006.rec"));
    // Shifts played to their end are in the table, which names their recordings: none of them is
    // pruned, while the shifts quit early are, now older than the newest twenty.
    for (int pid = 1; pid <= 25; ++pid) KeepShift(Shift(true), state, data, 2000 + pid);
    // The newest twenty are now 2006 to 2025. The table also names 2001 to 2005, so these stay as
    // well, which makes 25, and none of the first loop's recordings is left.
    EXPECT_EQ(Scores().size(), 25u);
    EXPECT_EQ(Recordings().size(), 25u);
    EXPECT_TRUE(Recordings().count("shift-20250307-093112-2001.rec"));
}

// The ways a recording or a score line was lost or overwritten, each beside what the game does now.
TEST_F(KeptShiftIn, NothingAPlayerMadeIsLostWhateverRunsBeside) {
    // Each case works in folders of its own, passed to play, and not in those of the fixture. An
    // ASSERT that fails inside a lambda leaves only that lambda, so the later cases still run;
    // this is why play returns nothing.
    struct Case {
        const char* what;
        std::function<void(ShiftFolders&)> play;
    };
    const Case cases[] = {
        {"a shift started first and ended last, after twenty others",
         [](ShiftFolders& t) {
             // This shift starts at 08:31:12, an hour before the other twenty, but is kept last.
             // With 21 recordings one has to go, and it must not be the one just written, although
             // its start is the earliest.
             PlayedShift first = Shift(false);
             first.started.hour = 8;
             for (int pid = 1; pid <= 20; ++pid) KeepShift(Shift(false), t.state, t.data, 100 + pid);
             const KeptShift kept = KeepShift(first, t.state, t.data, 99);
             ASSERT_TRUE(kept.recordingPath);
             EXPECT_TRUE(std::filesystem::exists(*kept.recordingPath)) << "pruned as soon as it was written";
             EXPECT_EQ(t.Recordings().size(), 20u);
         }},
        {"a scored shift older than the newest twenty",
         [](ShiftFolders& t) {
             // The one scored recording is followed by 25 unscored ones, more than enough to push
             // it out if age alone decided.
             const KeptShift scored = KeepShift(Shift(true), t.state, t.data, 1);
             for (int pid = 1; pid <= 25; ++pid) KeepShift(Shift(false), t.state, t.data, 100 + pid);
             ASSERT_TRUE(scored.recordingPath);
             EXPECT_TRUE(std::filesystem::exists(*scored.recordingPath)) << "the score table names it";
         }},
        {"two games of one process number in one second (two pid namespaces)",
         [](ShiftFolders& t) {
             // Equal start times and the same number, 7, lead both shifts to one file name. The
             // different bytes and delays show whether the second got a name of its own and left
             // the first untouched.
             PlayedShift one = Shift(true), other = Shift(true);
             other.recording = {9, 9};
             other.totalDelay = 50;
             const KeptShift first = KeepShift(one, t.state, t.data, 7);
             const KeptShift second = KeepShift(other, t.state, t.data, 7);
             ASSERT_TRUE(first.recordingPath && second.recordingPath);
             EXPECT_NE(*first.recordingPath, *second.recordingPath);
             EXPECT_EQ(ReadFile(*first.recordingPath), one.recording);
             EXPECT_EQ(ReadFile(*second.recordingPath), other.recording);
             const std::vector<ScoreLine> scores = t.Scores();
             ASSERT_EQ(scores.size(), 2u);
             // The second score line must name the file really written, not the name both shifts
             // would have had.
             EXPECT_EQ(t.state + "/" + scores[1].recording, *second.recordingPath);
         }},
        {"the player's own shift files in a folder the state folder links to",
         [](ShiftFolders& t) {
             const std::string theirs = t.root + "/my-shifts";
             std::filesystem::create_directories(theirs);
             // The parent of the link has to exist before the link can be made; the state folder
             // itself is then the link.
             std::filesystem::create_directories(t.root + "/state");
             std::filesystem::create_directory_symlink(theirs, t.state);
             for (int day = 1; day <= 6; ++day)
                 std::ofstream(theirs + "/shift-2024010" + std::to_string(day) + ".rec") << day;
             // Pruning must pass over shift-20240101.rec to shift-20240106.rec, whose names lack
             // the time and process number the game writes. Recordings() counts them too, so 6 of
             // the player's and 20 of the game's make 26.
             for (int pid = 1; pid <= 25; ++pid) KeepShift(Shift(false), t.state, t.data, 100 + pid);
             for (int day = 1; day <= 6; ++day)
                 EXPECT_TRUE(std::filesystem::exists(theirs + "/shift-2024010" + std::to_string(day) + ".rec")) << day;
             EXPECT_EQ(t.Recordings().size(), 26u);
         }},
        {"a score table whose last line was cut short",
         [](ShiftFolders& t) {
             std::filesystem::create_directories(t.data);
             // The text has no newline at its end and breaks off in the middle of a delay. The new
             // line must start on a line of its own; the cut one does not parse, so a single score
             // is read back, with 42 and not the cut-off 4.
             std::ofstream(t.data + "/scores") << "v2\t2025-03-06 09:45\tTATRY\t4";
             KeepShift(Shift(true), t.state, t.data, 1);
             ASSERT_EQ(t.Scores().size(), 1u) << "the line glued onto the one cut short";
             EXPECT_EQ(t.Scores()[0].totalDelay, 42);
         }},
        {"a score table and a part file's name that are pipes",
         [](ShiftFolders& t) {
             std::filesystem::create_directories(t.data);
             std::filesystem::create_directories(t.state);
             // Opening a pipe can block until something opens its other end, so a careless open
             // here would hang the test and not just fail it.
             ASSERT_EQ(mkfifo((t.data + "/scores").c_str(), 0600), 0);
             const std::string name = t.state + "/shift-20250307-093112-1.rec";
             for (const std::string& part : {name + ".part-" + std::to_string(getpid()), t.state + "/.part-1"})
                 ASSERT_EQ(mkfifo(part.c_str(), 0600), 0);
             const KeptShift kept = KeepShift(Shift(true), t.state, t.data, 1);
             ASSERT_TRUE(kept.recordingPath);
             EXPECT_EQ(ReadFile(*kept.recordingPath), Shift(true).recording);
             // Only the score is lost: the recording finds its way past the occupied part names,
             // and the pipe is left in place, not replaced by a file.
             ASSERT_EQ(kept.faults.size(), 1u);
             EXPECT_NE(kept.faults[0].find("the score was not kept: "), std::string::npos) << kept.faults[0];
             EXPECT_TRUE(std::filesystem::is_fifo(t.data + "/scores"));
         }},
        {"a score table that is a link out of the folder, or a dangling one",
         [](ShiftFolders& t) {
             std::filesystem::create_directories(t.data);
             std::ofstream(t.root + "/elsewhere") << "theirs\n";
             std::filesystem::create_symlink(t.root + "/elsewhere", t.data + "/scores");
             EXPECT_EQ(KeepShift(Shift(true), t.state, t.data, 1).faults.size(), 1u);
             // "theirs" and its newline are 7 bytes, so an unchanged size shows that nothing was
             // written through the link.
             EXPECT_EQ(std::filesystem::file_size(t.root + "/elsewhere"), 7u);
             std::filesystem::remove(t.data + "/scores");
             std::filesystem::create_symlink(t.root + "/made", t.data + "/scores");
             EXPECT_EQ(KeepShift(Shift(true), t.state, t.data, 2).faults.size(), 1u);
             // Opening a dangling link to create a file would make its target, so the target's
             // absence shows the link was not followed.
             EXPECT_FALSE(std::filesystem::exists(t.root + "/made"));
         }},
        {"game folders open to everyone",
         [](ShiftFolders& t) {
             for (const std::string& folder : {t.state, t.data}) {
                 std::filesystem::create_directories(folder);
                 // The mode is set by chmod because the umask would cut down what
                 // create_directories asks for. KeepShift must then narrow the folder to its
                 // owner, from 0777 to 0700.
                 chmod(folder.c_str(), 0777);
             }
             KeepShift(Shift(true), t.state, t.data, 1);
             for (const std::string& folder : {t.state, t.data})
                 EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all) << folder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShiftFolders folders;
        c.play(folders);
    }
}

// Games ending together in one folder, all with one process number (pid namespaces): each score
// line names a recording that holds its own shift, and pruning keeps the newest twenty.
TEST_F(KeptShiftIn, GamesEndingTogetherEachKeepTheirOwn) {
    constexpr int kGames = 4;
    constexpr int kShifts = 12;
    for (const bool scored : {true, false}) {
        SCOPED_TRACE(scored ? "played to their end" : "quit early");
        ShiftFolders folders;
        std::vector<pid_t> games;
        for (int g = 0; g < kGames; ++g) {
            const pid_t pid = fork();
            // The child does its checks through its exit status, since a failed EXPECT in it would
            // not reach the parent. It leaves by _exit, which runs no destructors or exit
            // handlers, so it neither cleans up folders the others still use nor goes on with the
            // tests.
            if (pid == 0) {
                for (int i = 0; i < kShifts; ++i) {
                    PlayedShift shift = Shift(scored);
                    // The delay encodes who played: game 2, shift 5 gives 245, and its recording
                    // holds the bytes 2 and 5. This works while kShifts stays at 100 or below.
                    shift.totalDelay = 100 * g + i + 40;
                    shift.recording = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(i)};
                    const KeptShift kept = KeepShift(shift, folders.state, folders.data, 7);
                    if (!kept.faults.empty() || !kept.recordingPath) _exit(1);
                }
                _exit(0);
            }
            games.push_back(pid);
        }
        for (const pid_t pid : games) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        if (scored) {
            const std::vector<ScoreLine> scores = folders.Scores();
            ASSERT_EQ(scores.size(), static_cast<std::size_t>(kGames * kShifts));
            for (const ScoreLine& line : scores) {
                // Undoes the sum above: 245 - 40 is 205, which gives game 2 and shift 5, the two
                // bytes the named file must hold.
                const long g = (line.totalDelay - 40) / 100, i = (line.totalDelay - 40) % 100;
                EXPECT_EQ(ReadFile(folders.state + "/" + line.recording),
                          (std::vector<std::uint8_t>{static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(i)}))
                    << line.recording;
            }
            // All 48 stay, far more than the newest twenty, because the table names each one.
            EXPECT_EQ(folders.Recordings().size(), static_cast<std::size_t>(kGames * kShifts));
        } else {
            EXPECT_EQ(folders.Recordings().size(), kRecordingsKept);
            // No two files hold one shift: none was written over.
            std::set<std::vector<std::uint8_t>> shifts;
            for (const std::string& name : folders.Recordings()) shifts.insert(ReadFile(folders.state + "/" + name));
            EXPECT_EQ(shifts.size(), kRecordingsKept);
        }
    }
}

TEST_F(KeptShiftIn, WhatCannotBeKeptIsALineEach) {
    // A plain file stands where a folder would be needed, so neither the state nor the data folder
    // can be made below it. That gives two faults, one for the recording and one for the score.
    std::ofstream(root + "/file") << "in the way";
    const KeptShift kept = KeepShift(Shift(true), root + "/file/state", root + "/file/data", 1);
    EXPECT_FALSE(kept.recordingPath);
    ASSERT_EQ(kept.faults.size(), 2u);
    for (const std::string& fault : kept.faults) {
        EXPECT_EQ(fault.rfind("semator: ", 0), 0u) << fault;
        EXPECT_NE(fault.find(root + "/file/"), std::string::npos) << fault;
    }
    EXPECT_EQ(ResultLine(Shift(true), kept),
              "semator: total delay 42 minutes, par 36 (6 avoidable; E 319 lost 4), seed TATRY, not recorded");

    // Having no folders at all is reported in the same way, one fault for each thing not kept.
    const KeptShift nowhere = KeepShift(Shift(true), std::nullopt, std::nullopt, 1);
    EXPECT_EQ(nowhere.faults.size(), 2u);
    PlayedShift tooLong = Shift(false);
    // An empty recording stands for one that grew too long to keep. at(0) throws if no fault came
    // back, where [0] would be undefined.
    tooLong.recording.clear();
    EXPECT_NE(KeepShift(tooLong, root + "/state", root + "/data", 1).faults.at(0).find("too long"), std::string::npos);
}

}  // namespace
}  // namespace semator::testing
