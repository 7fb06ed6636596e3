// What /VERIFY= says of a recording: each train's lateness as the figure it is, how the shift
// ended, and the exit code of each outcome.
#include "app/replays.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "recording/recording.h"
#include "shell/shift_result.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/recorded_play.h"
#include "support/temporary_folder.h"

namespace semator::testing {
namespace {

// Each train's lateness, in ticks, is shown in minutes to the half: the row says the figure.
TEST(VerifyReport, SaysEachTrainsLatenessInMinutes) {
    // Latenesses are handed in as ticks, and the strings are what the report must print for them.
    // A tick is half a minute, so an odd count has to end in .5: 5 ticks give 2.5 and 241 give
    // 120.5.
    struct Case {
        Word arrivalTicks;
        Word departureTicks;
        const char* arrived;
        const char* left;
    };
    const Case cases[] = {
        {0, 0, "0.0", "0.0"},
        {1, 2, "0.5", "1.0"},
        {5, 3, "2.5", "1.5"},
        {120, 241, "60.0", "120.5"},
    };
    ShiftResult shift;
    // An early ending selects the wording "the game ended at" in the heading and leaves the par
    // out, which the last check of this test relies on.
    shift.ending = ShiftEnding::kEndedEarly;
    shift.clock = 845;  // 07:02:30
    shift.totalDelayMinutes = 123;
    for (int i = 1; i <= kTrainCount; ++i) shift.trains[i].number = "T" + std::to_string(i);
    // Trains are numbered from 1, so case c goes to train c + 1: the last case, 120 and 241 ticks,
    // belongs to T4.
    for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
        shift.trains[c + 1].arrivalLateness = cases[c].arrivalTicks;
        shift.trains[c + 1].departureLateness = cases[c].departureTicks;
    }
    const std::string report = VerifyReport("a.rec", {"1.0", "TATRY", "2025-03-07 09:31:12"}, shift);
    // The text before the table is compared whole, so an extra or missing line there fails. The
    // clock of 845 ticks is 422 and a half minutes, and the heading drops the half: 07:02.
    EXPECT_EQ(report.substr(0, report.find("Train ")),
              "a.rec: in step to the end, the game ended at 07:02 (started 2025-03-07 09:31:12)\n"
              "Seed: TATRY\nTotal delay: 123 minutes\n");
    for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
        char row[96];
        // The newline at each end makes the search match a complete row, columns and padding
        // included, and not a part of a longer one.
        std::snprintf(row, sizeof row, "\n%-6s  %12s  %9s\n", ("T" + std::to_string(c + 1)).c_str(), cases[c].arrived,
                      cases[c].left);
        EXPECT_NE(report.find(row), std::string::npos) << row << report;
    }
    EXPECT_EQ(report.find("Par:"), std::string::npos) << "a shift cut short has no par";
}

class VerifyFile : public Fresh {
protected:
    // Returns the path, so a case can write its file and name it in one expression. The stream is
    // a temporary, closed at the end of its statement, so the bytes are in the file before the
    // path is handed on.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder.Path() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    TemporaryFolder folder;
};

// Each outcome of /VERIFY= has its exit code, and says what it found where it belongs.
TEST_F(VerifyFile, EachOutcomeHasItsExitCode) {
    ScriptedHost played;
    played.Type("++++");
    AnswerShiftEnd(played);
    const RecordedShift shift = RecordShift(played, std::string("TATRY"));
    ASSERT_TRUE(shift.exited);
    std::vector<Event> events;
    RecordingHeader header;
    {
        // Open gives a variant, and std::get throws if it holds no reader. The events are copied
        // out because the reader ends with this block.
        auto opened = RecordingReader::Open(shift.recording);
        RecordingReader& reader = std::get<RecordingReader>(opened);
        header = reader.Header();
        while (const Event* e = reader.Next()) events.push_back(*e);
    }
    // The same events under another seed make a well-formed recording of a different morning: it
    // must fail as out of step, code 1, and not as unreadable, code 2.
    RecordingHeader otherSeed = header;
    otherSeed.seedCode = "OTHER";
    RecordingWriter rewritten(otherSeed);
    for (const Event& e : events) ASSERT_TRUE(rewritten.Add(e));
    std::vector<std::uint8_t> damaged = shift.recording;
    // One flipped bit in the middle, with the length unchanged, has to be noticed when the file is
    // read.
    damaged[damaged.size() / 2] ^= 0x40;

    struct Case {
        const char* what;
        std::string path;
        int exitCode;
        const char* says;       // on standard output
        const char* complains;  // on standard error
    };
    const Case cases[] = {
        {"in step", Write("good.rec", shift.recording), 0, "in step to the end, the shift played to 12:05", ""},
        {"out of step", Write("other.rec", rewritten.Finish()), 1, "", ": out of step at tick "},
        {"damaged", Write("damaged.rec", damaged), 2, "", "damaged"},
        {"missing", folder.Path() + "/none.rec", 2, "", "none.rec: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = VerifyRecordingFile(c.path);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.exitCode);
        // A case that expects nothing on a stream requires it to be silent, so a report cannot
        // leak into the errors or an error into the report.
        if (*c.says == '\0') {
            EXPECT_EQ(out, "");
        } else {
            EXPECT_NE(out.find(c.says), std::string::npos) << out;
        }
        if (*c.complains == '\0') {
            EXPECT_EQ(err, "");
        } else {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(err.rfind("semator: " + c.path + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.complains), std::string::npos) << err;
            // A complaint is one line, ended by its newline.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

}  // namespace
}  // namespace semator::testing
