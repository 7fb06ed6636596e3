#include "app/kept_shift.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <variant>

#include "app/score_table.h"
#include "host/state_files.h"
#include "support/temporary_folder.h"

namespace semator::testing {
namespace {

class KeptShiftIn : public ::testing::Test {
protected:
    static PlayedShift Shift(bool ranToItsEnd) {
        PlayedShift shift;
        shift.seedCode = "TATRY";
        shift.started = {2025, 3, 7, 9, 31, 12};
        shift.ended = {2025, 3, 7, 9, 45, 3};
        shift.seconds = 831;
        shift.ranToItsEnd = ranToItsEnd;
        shift.totalDelay = 42;
        shift.speeds = "4,5";
        shift.recording = {1, 2, 3};
        if (ranToItsEnd) shift.par = 36;
        shift.costliestTrain = "E 319";
        shift.costliestLost = 4;
        return shift;
    }
    std::vector<ScoreLine> Scores() const {
        std::ifstream in(root + "/data/semator/scores");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ParseScoreFile(text);
    }
    TemporaryFolder folder;
    const std::string& root = folder.Path();
};

TEST_F(KeptShiftIn, AShiftToItsEndIsRecordedAndScored) {
    const KeptShift kept = KeepShift(Shift(true), root + "/state/semator", root + "/data/semator", 4242);
    EXPECT_TRUE(kept.faults.empty()) << kept.faults[0];
    ASSERT_TRUE(kept.recordingPath);
    EXPECT_EQ(*kept.recordingPath, root + "/state/semator/shift-20250307-093112-4242.rec");
    EXPECT_TRUE(std::filesystem::exists(*kept.recordingPath));
    const std::vector<ScoreLine> scores = Scores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0],
              (ScoreLine{"2025-03-07 09:45", "TATRY", 42, "4,5", 831, "shift-20250307-093112-4242.rec", 36}));
    EXPECT_EQ(ResultLine(Shift(true), kept),
              "semator: total delay 42 minutes, par 36 (6 avoidable; E 319 lost 4), seed TATRY, recording " + root +
                  "/state/semator/shift-20250307-093112-4242.rec");
}

TEST_F(KeptShiftIn, AShiftQuitEarlyIsRecordedButNotScored) {
    const KeptShift kept = KeepShift(Shift(false), root + "/state/semator", root + "/data/semator", 1);
    EXPECT_TRUE(kept.faults.empty());
    EXPECT_TRUE(kept.recordingPath);
    EXPECT_TRUE(Scores().empty());
}

TEST_F(KeptShiftIn, TheResultLineSaysWhatWasAvoidable) {
    PlayedShift shift = Shift(true);
    shift.totalDelay = 36;
    shift.costliestTrain.clear();
    shift.costliestLost = 0;
    EXPECT_EQ(ResultLine(shift, {}),
              "semator: total delay 36 minutes, par 36 (none avoidable), seed TATRY, not recorded");
    shift.demo = true;
    shift.seedCode.reset();
    EXPECT_EQ(ResultLine(shift, {}), "semator: total delay 36 minutes, par 36 (none avoidable), a demo, not kept");
    // A shift cut short has no par.
    EXPECT_EQ(ResultLine(Shift(false), {}), "semator: total delay 42 minutes, seed TATRY, not recorded");
}

TEST_F(KeptShiftIn, TheNewestTwentyRecordingsAreKept) {
    for (int pid = 1; pid <= 25; ++pid)
        KeepShift(Shift(true), root + "/state/semator", root + "/data/semator", 1000 + pid);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/state/semator"),
                            std::filesystem::directory_iterator()),
              20);
    EXPECT_EQ(Scores().size(), 25u);
}

TEST_F(KeptShiftIn, WhatCannotBeKeptIsALineEach) {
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

    const KeptShift nowhere = KeepShift(Shift(true), std::nullopt, std::nullopt, 1);
    EXPECT_EQ(nowhere.faults.size(), 2u);
    PlayedShift tooLong = Shift(false);
    tooLong.recording.clear();
    EXPECT_NE(KeepShift(tooLong, root + "/state", root + "/data", 1).faults.at(0).find("too long"), std::string::npos);
}

}  // namespace
}  // namespace semator::testing
