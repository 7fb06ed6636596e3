// The game's signalman: the one code he would type next, from the station as it stands.
#include <string>
#include <vector>

#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "interlocking/station_refresh.h"
#include "signalman/signalman.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class SignalmanAtWork : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        DrawStation();
        OpenStation();
    }

    // Puts train i at a place, as a refresh or a movement would.
    static void Place(Byte i, LocationCode location) {
        game.trains[i].location = location;
        if (location >= kOnP1 && location <= kOnP3) game.trains[i].arrived = true;
        game.holdingPlaces[HoldingPlaceOf(location)].occupant = i;
    }

    // Serves a code as the entry would, then the refresh.
    static void Serve(TextView code) {
        EXPECT_TRUE(PerformOperationCode(code)) << code.Bytes();
        RefreshStation();
    }

    // His codes, each served before he is asked again, until he has nothing to do.
    std::vector<std::string> CodesUntilIdle() {
        std::vector<std::string> codes;
        for (int n = 0; n < 20; ++n) {
            const TextView code = signalman.NextCode();
            if (code.empty()) break;
            codes.push_back(code.Bytes());
            Serve(code);
        }
        return codes;
    }

    Signalman signalman;
};

TEST_F(SignalmanAtWork, SetsEachMissingSegmentOfTheRouteThenOrdersTheMovement) {
    game.clock = 680;
    Place(1, kBeforeCC);  // 3264 from Cisna
    EXPECT_EQ(CodesUntilIdle(), (std::vector<std::string>{"L3L4", "L2L3", "CCP2"}));
    EXPECT_EQ(game.trains[1].location, kOnP2);
}

TEST_F(SignalmanAtWork, UnsetsTheLegInTheWayFirst) {
    game.clock = 680;
    ToggleSegment(kSegL1_L2);  // keeps L2 - L3 from being set
    Place(1, kBeforeCC);
    EXPECT_EQ(CodesUntilIdle(), (std::vector<std::string>{"L3L4", "L1L2", "L2L3", "CCP2"}));
}

TEST_F(SignalmanAtWork, SendsATrainOutBeforeHeBringsOneIn) {
    Place(1, kOnP2);      // 3264 to Zagórz, due out at 700
    Place(2, kBeforeZR);  // E 371 for Cisna, onto P1
    game.clock = 701;
    RefreshStation();
    const std::vector<std::string> codes = CodesUntilIdle();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "R3R2");
    EXPECT_TRUE(game.trains[1].departed);
    EXPECT_EQ(game.trains[2].location, kOnP1);
}

TEST_F(SignalmanAtWork, LeavesATrainWhoseTimeHasNotComeOrWhoseLineIsTaken) {
    Place(1, kOnP2);
    game.clock = 700;  // the very tick of its departure: too early
    EXPECT_TRUE(signalman.NextCode().empty());
    Signalman later;
    game.clock = 701;
    Place(8, kBeforeZR);  // the line to Zagórz is taken; E 342 is bound for Zagórz itself
    EXPECT_TRUE(later.NextCode().empty());
}

TEST_F(SignalmanAtWork, ChoosesTheTrackThatSuitsTheTrain) {
    struct Case {
        Byte train;
        LocationCode location;
        std::vector<LocationCode> occupiedTracks;
        MovementCode movement;  // the movement he makes
    };
    const Case cases[] = {
        {2, kBeforeZR, {}, kZRP1},       // E 371 from Zagórz to Cisna
        {3, kBeforeZR, {}, kZRP3},       // E 309 from Sanok to Łupków
        {3, kBeforeZR, {kOnP3}, kZRP2},  // P3 taken: P2
        {5, kBeforeRL, {}, kRLP3},       // 3208 back to Łupków
        {8, kBeforeRL, {}, kRLP2},       // E 342 through to Zagórz
        {5, kBeforeRL, {kOnP3}, kRLP2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.train));
        ResetEverything(host);
        DrawStation();
        OpenStation();
        game.clock = 640;
        Byte other = 20;
        for (LocationCode track : c.occupiedTracks) Place(other++, track);
        Place(c.train, c.location);
        Signalman fresh;
        std::string last;
        for (int n = 0; n < 20; ++n) {
            const TextView code = fresh.NextCode();
            if (code.empty()) break;
            last = code.Bytes();
            Serve(code);
        }
        EXPECT_EQ(last, MovementCodeText(c.movement).Bytes());
    }
}

}  // namespace
}  // namespace semator::testing
