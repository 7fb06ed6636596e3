/*
 * Checks single passes of the train simulation at chosen clock ticks: how lateness is counted,
 * when a train enters or leaves by itself, what is announced on row 14 and how much time a pass
 * takes. A test places a train, lays a route and refreshes the station where a movement must be
 * ready, then sets the clock and runs the pass. Announcements are gone from the screen when the
 * pass returns, so the fixture collects them through the host's hook on passing time. Trains,
 * holding places and clock live in the shared game state.
 */
#include "simulation/train_progress.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "shell/command_keys.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class TrainProgress : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        ChooseLanguage();
        DrawStation();
        OpenStation();
        // Row 14 as it stands during each announcement's pause.
        host.whenTimePasses = [this](ScriptedHost& h) {
            const std::string row = h.Row(14);
            // The hook can run many times in one pause, so a row equal to the last one recorded is
            // skipped. The same announcement made twice in a row therefore counts once unless the
            // list is cleared in between.
            if (announcements.empty() || announcements.back() != row) {
                if (row != normalRow14) announcements.push_back(row);
            }
        };
        // The hook knows an announcement by its difference from this row, so it has to be read
        // after the station is open and before the first pass.
        normalRow14 = host.Row(14);
    }

    // Puts train i at a place, as a refresh or a movement would.
    void Place(Byte i, LocationCode location, int place) {
        game.trains[i].location = location;
        // A train on P1, P2 or P3 counts as arrived, which freezes its arrival lateness. The range
        // test needs the three location codes to lie next to each other.
        if (location >= kOnP1 && location <= kOnP3) game.trains[i].arrived = true;
        game.holdingPlaces[place].occupant = i;
    }

    // Jumps the clock and runs a single pass. The ticks jumped over get no pass, so what hangs on
    // one exact lateness does not happen for them. ServeKey handles the keys typed during the
    // pass's waits.
    void ProgressAt(Tick clock) {
        game.clock = clock;
        ProgressTrains(ServeKey);
    }

    std::string normalRow14;
    std::vector<std::string> announcements;
};

TEST_F(TrainProgress, LatenessCountsFromTheTickAfterTheScheduledTime) {
    TrainRecord& t = game.trains[1];  // due 680, leaves 700
    ProgressAt(680);
    EXPECT_EQ(t.arrivalLateness, 0);
    ProgressAt(681);
    EXPECT_EQ(t.arrivalLateness, 1);
    ProgressAt(700);
    EXPECT_EQ(t.departureLateness, 0);
    ProgressAt(701);
    EXPECT_EQ(t.departureLateness, 1);
    EXPECT_EQ(t.arrivalLateness, 21);
}

TEST_F(TrainProgress, LatenessFreezesOnceTheTrainHasArrivedOrDeparted) {
    TrainRecord& t = game.trains[1];
    ProgressAt(690);
    // Set by hand, without a movement. At 720 the counts would be 40 and 20, but they keep the
    // values they had at 690.
    t.arrived = true;
    t.departed = true;
    ProgressAt(720);
    EXPECT_EQ(t.arrivalLateness, 10);
    EXPECT_EQ(t.departureLateness, 0);
}

TEST_F(TrainProgress, AutomaticDepartureFromLatenessTwoOverAPreparedRoute) {
    // Train 2 (bound for Cisna, leaves 710) on P1 with P1 - L4 - CC set.
    Place(2, kOnP1, kPlaceP1);
    ToggleSegment(kSwitchL4);
    ToggleSegment(kSwitchL4);  // the second throw lays P1 - L4
    RefreshStation();
    ASSERT_TRUE(game.movementReady[7]);
    ProgressAt(711);
    EXPECT_FALSE(game.trains[2].departed);
    // 712 - 710 = 2, the first lateness at which the train leaves; at 711 it was 1 and the train
    // stayed.
    ProgressAt(712);
    EXPECT_TRUE(game.trains[2].departed);
    EXPECT_EQ(game.trains[2].location, kAtDuszatyn);
    EXPECT_EQ(game.trains[2].departureLateness, 2);
}

TEST_F(TrainProgress, AutomaticArrivalFromTheTickAfterTheArrivalTime) {
    // Train 1 from Cisna waits before CC; CC - L4 - L3 - L2 - P2 is set.
    Place(1, kBeforeCC, kPlaceCC);
    ToggleSegment(kSwitchL4);  // L3 - L4
    ToggleSegment(kSwitchL2);  // L2 - L1 first ...
    ToggleSegment(kSwitchL2);  // ... then L2 - L3
    RefreshStation();
    ASSERT_TRUE(game.movementReady[10]);
    ProgressAt(680);
    EXPECT_FALSE(game.trains[1].arrived);
    ProgressAt(681);
    EXPECT_TRUE(game.trains[1].arrived);
    EXPECT_EQ(game.trains[1].location, kOnP2);
    EXPECT_EQ(game.trains[1].arrivalLateness, 1);
}

TEST_F(TrainProgress, ArrivalAnnouncementAtLatenessFourNamesWhereTheTrainWaits) {
    struct Case {
        LocationCode location;
        TextView words;
    };
    const Case cases[] = {
        {kAtDuszatyn, "w Duszatyniu"_cp}, {kBeforeCC, "przed CC"_cp}, {kAtSzczawne, "w Szczawnem"_cp},
        {kAtKomancza, "w Komańczy"_cp},   {kBeforeZR, "przed ZR"_cp}, {kBeforeRL, "przed RL"_cp},
    };
    for (const Case& c : cases) {
        announcements.clear();
        // A fresh record and a rebuilt timetable undo the previous case's lateness before the next
        // location is tried.
        game.trains[1] = TrainRecord{};
        BuildTimetable();
        game.trains[1].location = c.location;
        ProgressAt(683);
        EXPECT_TRUE(announcements.empty());
        ProgressAt(684);
        ASSERT_EQ(announcements.size(), 1u) << c.words.Bytes();
        const std::string expected = CP852(" 3264 czeka ") + c.words.Bytes();
        // Index 19 is screen column 20, where the announcement's train number begins; what stands
        // left of it is not compared.
        EXPECT_EQ(announcements[0].substr(19, expected.size()), expected);
        EXPECT_EQ(host.Row(14), normalRow14);  // removed again after the pause
    }
}

class TrainProgressInEnglish : public TrainProgress {
protected:
    void SetUp() override {
        // The switch has to be there before the base SetUp runs, because ChooseLanguage is called
        // in it.
        host.arguments = {"/EN"};
        TrainProgress::SetUp();
    }
};

// In English the announcement names the same place the train waits at, in English words.
TEST_F(TrainProgressInEnglish, ArrivalAnnouncementNamesWhereTheTrainWaits) {
    struct Case {
        LocationCode location;
        TextView words;
    };
    const Case cases[] = {
        {kAtDuszatyn, "at Duszatyn"_cp}, {kBeforeCC, "at CC"_cp}, {kAtSzczawne, "at Szczawne"_cp},
        {kAtKomancza, "at Komańcza"_cp}, {kBeforeZR, "at ZR"_cp}, {kBeforeRL, "at RL"_cp},
    };
    for (const Case& c : cases) {
        announcements.clear();
        game.trains[1] = TrainRecord{};
        BuildTimetable();
        game.trains[1].location = c.location;
        ProgressAt(684);
        ASSERT_EQ(announcements.size(), 1u) << c.words.Bytes();
        const std::string expected = " 3264 waits " + c.words.Bytes();
        EXPECT_EQ(announcements[0].substr(19, expected.size()), expected);
    }
}

TEST_F(TrainProgress, DepartureAnnouncementAtLatenessEightOnlyWhileTheTrainStandsOnATrack) {
    Place(2, kOnP2, kPlaceP2);
    game.trains[2].arrivalLateness = 0;
    // Lateness 7 for train 2. Train 1, due at 680, is 37 ticks late here and still silent: its
    // announcement belongs to lateness 4, and 684 was jumped over.
    ProgressAt(717);
    EXPECT_TRUE(announcements.empty());
    ProgressAt(718);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].substr(19, 32), CP852("E 371 czeka na sygnał do odjazdu"));
    EXPECT_EQ(host.AttrAt(20, 14), 0x07);
    // Needed for the next check: the hook skips a row equal to the last one in the list, so a
    // repeat at 719 would go unseen.
    announcements.clear();
    ProgressAt(719);
    EXPECT_TRUE(announcements.empty());
    // Train 3 (leaves 720) still at Szczawne at lateness 8: no departure announcement.
    ProgressAt(728);
    EXPECT_EQ(game.trains[3].departureLateness, 8);
    EXPECT_TRUE(announcements.empty());
}

TEST_F(TrainProgress, DepartureAnnouncementAttributeIsLightRed) {
    Place(2, kOnP2, kPlaceP2);
    Byte shownAttr = 0;
    // Replaces the fixture's hook, so announcements stays empty in this test. The attribute has to
    // be caught during the pause, while the E of E 371 stands in column 20.
    host.whenTimePasses = [&](ScriptedHost& h) {
        if (h.CharAt(20, 14) == 'E') shownAttr = h.AttrAt(20, 14);
    };
    ProgressAt(718);
    EXPECT_EQ(shownAttr, 0x0C);
}

TEST_F(TrainProgress, ATrainThatCameInLateCostsAnExtraWaitOfOneTenthOfATick) {
    // Arrival lateness above departure lateness on a track: a wait of speedLevel hundredths.
    Place(12, kOnP1, kPlaceP1);
    game.speedLevel = 7;
    struct Case {
        Word arrivalLateness;  // the departure lateness is 3 at 1089
        bool wait;
    };
    // Train 12 leaves at 1086, so its departure lateness at 1089 is 3. An arrival lateness of 4 is
    // above it and costs a wait; 3 is equal and does not.
    for (const Case c : {Case{10, true}, Case{4, true}, Case{3, false}, Case{2, false}}) {
        SCOPED_TRACE(c.arrivalLateness);
        // Place marked the train as arrived, so the pass keeps this value instead of counting a
        // new one.
        game.trains[12].arrivalLateness = c.arrivalLateness;
        const auto before = host.Elapsed();
        ProgressAt(1089);
        const auto waited = host.Elapsed() - before;
        if (c.wait) {
            EXPECT_GE(waited, 8u);
            EXPECT_LE(waited, 9u);
        } else {
            EXPECT_EQ(waited, 0u);
        }
    }
}

TEST_F(TrainProgress, TheExtraWaitServesKeysAsEveryWaitDoes) {
    Place(12, kOnP1, kPlaceP1);
    game.trains[12].arrivalLateness = 10;
    game.speedLevel = 7;
    host.Type("-");
    ProgressAt(1089);
    // Minus raises the level, from 7 to 8. The key was typed before the pass and must be taken
    // during its wait.
    EXPECT_EQ(game.speedLevel, 8);
    EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(TrainProgress, ALateTrainThatEntersAfterItsDepartureTimeWaitsNoExtraInThatPass) {
    // Train 1 (due 680, leaving 700) before CC with CC - P2 set enters by itself at 705: its
    // departure step came first, while it was still outside.
    Place(1, kBeforeCC, kPlaceCC);
    ToggleSegment(kSwitchL4);
    ToggleSegment(kSwitchL2);
    ToggleSegment(kSwitchL2);
    RefreshStation();
    const auto before = host.Elapsed();
    ProgressAt(705);
    EXPECT_EQ(game.trains[1].location, kOnP2);
    EXPECT_EQ(game.trains[1].departureLateness, 5);
    // With the train on P2 the latenesses are 25 and 5, which would cost the wait had it stood
    // there when its departure step ran.
    EXPECT_EQ(host.Elapsed() - before, 0u);
}

TEST_F(TrainProgress, ATrainThatEntersByItselfInThePassOfItsAnnouncementIsAnnouncedWithoutAPlace) {
    Place(1, kBeforeCC, kPlaceCC);
    ToggleSegment(kSwitchL4);
    ToggleSegment(kSwitchL2);
    ToggleSegment(kSwitchL2);
    RefreshStation();
    // Lateness 4 at 684: the train enters P2, then its announcement has no place words.
    ProgressAt(684);
    EXPECT_EQ(game.trains[1].location, kOnP2);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].substr(19, 24), CP852(" 3264 czeka ") + std::string(12, ' '));
}

TEST_F(TrainProgress, TwoAnnouncementsOfOnePassFollowEachOtherInTrainOrder) {
    Place(2, kOnP2, kPlaceP2);         // departure lateness 8 at 718
    // Moves the due time so that 718 - 714 = 4 falls in the same pass as train 2's 718 - 710 = 8.
    game.trains[3].arrivalTime = 714;  // arrival lateness 4 at 718, still at Szczawne
    ProgressAt(718);
    ASSERT_EQ(announcements.size(), 2u);
    EXPECT_EQ(announcements[0].substr(19, 32), CP852("E 371 czeka na sygnał do odjazdu"));
    EXPECT_EQ(announcements[1].substr(19, 23), CP852("E 309 czeka w Szczawnem"));
}

TEST_F(TrainProgress, StartUpProgressFindsNoTrainDueAndOnlyDrawsTheBoards) {
    ProgressAt(kShiftStart);
    for (const TrainRecord& t : game.trains) {
        EXPECT_EQ(t.arrivalLateness, 0);
        EXPECT_EQ(t.departureLateness, 0);
    }
    EXPECT_TRUE(announcements.empty());
}

}  // namespace
}  // namespace semator::testing
