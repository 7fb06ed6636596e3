/*
 * Checks what one call of RefreshStation leaves in the global game state and on the console of a
 * scripted host. Each test arranges segments, trains or arrival times, refreshes, and then reads
 * the readiness flags, the trains' locations or the painted cells. The game state outlives a table
 * row, so the table tests rebuild the timetable for every row before they arrange anything.
 * Several tests refresh twice, because a train admitted in one pass is painted only in the next.
 */
#include "interlocking/station_refresh.h"
#include "display/static_screen.h"

#include <functional>
#include <string>
#include <vector>

#include "console/video.h"
#include "display/colour_scheme.h"
#include "interlocking/movements.h"
#include "interlocking/segments.h"
#include "shell/start_up.h"
#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/interlocking_fixture.h"
#include "support/screen_dump.h"
#include "support/screen_snapshot.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

// Trains of the timetable by the line they leave on.
constexpr int kToZR = 1;  // " 3264", Cisna to Sanok
constexpr int kToCC = 2;  // "E 371", Zagórz to Cisna
constexpr int kToRL = 3;  // "E 309", Sanok to Łupków

class StationRefresh : public Interlocking {
protected:
    // The station picture is drawn before the test body runs, so a test's first refresh paints
    // over a drawn station.
    void SetUp() override {
        Interlocking::SetUp();
        TakeScreen();
        DrawStation();
    }

    // Every segment that some route needs: each of the 14 movements is possible.
    static void SetEveryRoute() { SetOnly({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18}); }

    // The numbers come out in increasing order, and the vectors are compared element by element,
    // so an expected list has to be in increasing order too.
    static std::vector<int> ClearedFlags() {
        std::vector<int> cleared;
        for (int m = 1; m <= 14; ++m) {
            if (!game.movementReady[m]) cleared.push_back(m);
        }
        return cleared;
    }
};

// Train 0 stands for an empty station; the location is then ignored.
struct OccupancyCase {
    const char* name;
    int train;
    LocationCode location;
    std::vector<int> cleared;
};

TEST_F(StationRefresh, AnOccupiedPlaceClearsTheFlagsOfItsRule) {
    // With every route set, a cleared flag can come only from the train. A train on P2 blocks the
    // entries from CC and RL and the exits to the two lines it is not bound for: bound for CC it
    // clears kP2ZR and kP2RL but leaves kP2CC ready. A train waiting before a signal blocks the
    // exits towards that line, so one before CC clears kP1CC and kP2CC.
    const std::vector<OccupancyCase> cases = {
        {"empty station", 0, {}, {}},
        {"P1", kToCC, kOnP1, {kZRP1}},
        {"P2 bound for CC", kToCC, kOnP2, {kP2ZR, kCCP2, kP2RL, kRLP2}},
        {"P2 bound for ZR", kToZR, kOnP2, {kP2CC, kCCP2, kP2RL, kRLP2}},
        {"P2 bound for RL", kToRL, kOnP2, {kP2ZR, kP2CC, kCCP2, kRLP2}},
        {"P3 bound for RL", kToRL, kOnP3, {kZRP3, kRLP3}},
        {"P3 bound for ZR", kToZR, kOnP3, {kZRP3, kP3RL, kRLP3}},
        {"before CC", kToZR, kBeforeCC, {kP1CC, kP2CC}},
        {"before ZR", kToCC, kBeforeZR, {kP2ZR}},
        {"before RL", kToZR, kBeforeRL, {kP2RL, kP3RL}},
    };
    for (const OccupancyCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTimetable();
        // The routes are set before the train is placed and the refresh comes last, since the
        // flags are worked out from both.
        SetEveryRoute();
        if (c.train != 0) Place(c.train, c.location);
        RefreshStation();
        EXPECT_EQ(ClearedFlags(), c.cleared);
    }
}

TEST_F(StationRefresh, FlagsFollowTheRoutesAndIndicatorsShowThem) {
    SetOnly(RouteSegments(kP1CC));
    RefreshStation();
    // The same segments serve both directions, so the route of kP1CC readies kCCP1 as well, and
    // the other twelve flags must stay clear.
    for (int m = 1; m <= 14; ++m) EXPECT_EQ(game.movementReady[m], m == kP1CC || m == kCCP1) << "movement " << m;
    // An empty P1 with its route to CC set: ready, though no train can use it.
    EXPECT_EQ(host.CharAt(50, 17), 254);
    // CharAt and AttrAt take the column first and then the row, while AttrRuns and RowText take
    // the row first and then the range of columns.
    EXPECT_EQ(host.AttrAt(50, 17), scheme.movementOnAttr);
    EXPECT_EQ(host.AttrAt(78, 13), scheme.movementOffAttr);  // CCP2
}

TEST_F(StationRefresh, PaintsSetSegmentsAndLeavesTheOthersPlain) {
    // Each segment is painted by its own flag: on row 22 columns 5 to 11 turn yellow (0E) while
    // columns 13 to 20 keep the plain grey (07).
    SetOnly({kSegZR_R3, kSegTrackP2});
    RefreshStation();
    EXPECT_EQ(AttrRuns(host, 22, 5, 11), "5-11:0E");
    EXPECT_EQ(AttrRuns(host, 19, 21, 44), "21-44:0E");
    EXPECT_EQ(AttrRuns(host, 22, 13, 20), "13-20:07");
    // Unsetting a segment must repaint it plain; a refresh that painted only the set segments
    // would leave it yellow.
    game.segments[kSegZR_R3] = false;
    RefreshStation();
    EXPECT_EQ(AttrRuns(host, 22, 5, 11), "5-11:07");
}

// The arrange step runs after the timetable is built and the clock set, so it can overwrite
// either; only the trains that matter to the case are listed.
struct AdmissionCase {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::pair<int, LocationCode>> locations;  // train, location after one refresh
};

TEST_F(StationRefresh, AdmitsDueTrainsWhenTheApproachAllows) {
    // A train is let in from two ticks before its arrival: clock + 2 puts train 2 before ZR, clock
    // + 3 leaves it at kAtSzczawne. Trains are taken by rising index and each admission counts at
    // once, so with trains 2 and 3 both due at clock + 1, train 2 takes the place and train 3
    // finds it occupied.
    const Tick clock = kShiftStart;
    const std::vector<AdmissionCase> cases = {
        {"due two ticks ahead", [=] { game.trains[2].arrivalTime = clock + 2; }, {{2, kBeforeZR}}},
        {"due three ticks ahead: not yet", [=] { game.trains[2].arrivalTime = clock + 3; }, {{2, kAtSzczawne}}},
        {"later trains see the ones admitted before them in the same pass",
         [=] {
             game.trains[1].arrivalTime = clock;
             game.trains[2].arrivalTime = clock;
             game.trains[5].arrivalTime = clock;
         },
         // With a train before CC the ZR side stays closed; the RL side takes a train back to RL.
         {{1, kBeforeCC}, {2, kAtSzczawne}, {5, kBeforeRL}}},
        {"two due on one side: the lower index only",
         [=] {
             game.trains[2].arrivalTime = clock + 1;
             game.trains[3].arrivalTime = clock + 1;
         },
         {{2, kBeforeZR}, {3, kAtSzczawne}}},
        {"due while another train waits before the signal",
         [=] {
             Place(3, kBeforeZR);
             game.trains[2].arrivalTime = clock;
         },
         {{2, kAtSzczawne}, {3, kBeforeZR}}},
        {"a departed train is never admitted again",
         [=] {
             game.trains[2].arrived = true;
             game.trains[2].departed = true;
             game.trains[2].arrivalTime = clock;
         },
         {{2, kAtSzczawne}}},
    };
    for (const AdmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTimetable();
        game.clock = clock;
        c.arrange();
        RefreshStation();
        for (auto [train, location] : c.locations) {
            EXPECT_EQ(game.trains[train].location, location) << "train " << train;
            // A location that is no holding place gives 0 and has no occupant to compare. For the
            // others the train's location and the place's occupant are two records of one fact and
            // must agree.
            const int place = HoldingPlaceOf(location);
            if (place != 0) {
                EXPECT_EQ(game.holdingPlaces[place].occupant, train) << "train " << train;
            }
        }
    }
}

TEST_F(StationRefresh, AnAdmittedTrainShowsFromTheNextRefresh) {
    game.trains[2].arrivalTime = game.clock;
    RefreshStation();
    EXPECT_EQ(game.trains[2].location, kBeforeZR);
    // The screen still shows the state from before the admission: the holding line is blank, E 371
    // is still announced and the signal cells are plain. The four characters of the label and 28
    // spaces fill columns 1 to 32.
    EXPECT_EQ(RowText(host, 8, 1, 32), " ZR│" + std::string(28, ' '));
    EXPECT_EQ(RowText(host, 8, 35, 79), " ZR: E 371  05:14 Zagórz─Cisna" + std::string(15, ' '));
    EXPECT_EQ(AttrRuns(host, 22, 3, 4), "3-4:07");
    RefreshStation();
    // Now E 371 has moved to the holding line, the approach line goes on to E 309, and the signal
    // cells turn to E0, the attribute of an occupied signal.
    EXPECT_EQ(RowText(host, 8, 1, 32), " ZR│ E 371│ Cisna" + std::string(15, ' '));
    EXPECT_EQ(RowText(host, 8, 35, 79), " ZR: E 309  05:50 Sanok─Łupków" + std::string(15, ' '));
    EXPECT_EQ(AttrRuns(host, 22, 3, 4), "3-4:E0");
}

TEST_F(StationRefresh, AHoldingLineIsEmptyOnceItsTrainHasEntered) {
    Place(1, kBeforeCC);
    RefreshStation();
    EXPECT_EQ(RowText(host, 9, 1, 32), " CC│  3264│ Sanok" + std::string(15, ' '));
    game.holdingPlaces[kPlaceCC].occupant = kNoTrain;  // as the movement CCP2 leaves it
    Place(1, kOnP2);
    // This refresh has to blank the columns after the label, or the number and destination painted
    // by the first one would remain.
    RefreshStation();
    EXPECT_EQ(RowText(host, 9, 1, 32), " CC│" + std::string(28, ' '));
}

TEST_F(StationRefresh, WaitingTrainKeepsTheNextOneOnTheApproachLine) {
    Place(3, kBeforeZR);
    game.trains[2].arrivalTime = game.clock;
    RefreshStation();
    // Train 3 holds the place before ZR, so train 2 stays out although it is due, and the approach
    // line keeps announcing it.
    EXPECT_EQ(game.trains[2].location, kAtSzczawne);
    EXPECT_EQ(RowText(host, 8, 1, 32), " ZR│ E 309│ Łupków" + std::string(14, ' '));
    EXPECT_EQ(RowText(host, 8, 35, 79), " ZR: E 371  05:14 Zagórz─Cisna" + std::string(15, ' '));
}

TEST_F(StationRefresh, DrawsTrainsOnTracksAndAtSignals) {
    Place(kToCC, kOnP1);
    Place(kToRL, kOnP3);
    Place(5, kBeforeRL);
    Place(1, kBeforeCC);
    RefreshStation();
    EXPECT_EQ(RowText(host, 17, 24, 47), " E 371 Cisna            ");
    EXPECT_EQ(AttrRuns(host, 17, 24, 47), "24-47:30");
    // P2 is the one track without a train here, so its whole strip of 24 columns must be blank
    // between two occupied ones.
    EXPECT_EQ(RowText(host, 20, 21, 44), std::string(24, ' '));
    EXPECT_EQ(RowText(host, 23, 21, 44), " E 309 Łupków           ");
    EXPECT_EQ(RowText(host, 9, 1, 32), " CC│  3264│ Sanok" + std::string(15, ' '));
    EXPECT_EQ(RowText(host, 10, 1, 32), " RL│  3208│ Łupków" + std::string(14, ' '));
    EXPECT_EQ(AttrRuns(host, 13, 75, 76), "75-76:E0");
    EXPECT_EQ(AttrRuns(host, 22, 75, 76), "75-76:E0");
    // Nobody waits before ZR, so its signal cells stay plain while those of CC and RL are lit.
    EXPECT_EQ(AttrRuns(host, 22, 3, 4), "3-4:07");
}

TEST_F(StationRefresh, ASecondRefreshChangesNothing) {
    SetOnly({1, 6, 18, 7, 8, 12, 16});
    Place(kToRL, kOnP3);
    game.trains[2].arrivalTime = game.clock;
    RefreshStation();
    // The first pass can admit train 2 and the second then shows it; only after both is the
    // picture settled enough to compare with a third.
    RefreshStation();
    const ScreenSnapshot screen = Snapshot();
    const GameState state = game;
    RefreshStation();
    EXPECT_TRUE(ChangedCells(screen, Snapshot()).empty());
    EXPECT_TRUE(game.movementReady == state.movementReady);
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(game.holdingPlaces[p].occupant, state.holdingPlaces[p].occupant);
}

}  // namespace
}  // namespace semator::testing
