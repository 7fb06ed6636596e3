/*
 * Checks what BuildTimetable writes into the game state. Some rows are compared field by field,
 * then the whole table is held against rules between its fields: the origin decides where a train
 * starts, arrivals come in order, texts have fixed widths. The last test changes the state and
 * builds again, to tell what a rebuild resets from what it leaves. Trains, holding places,
 * segments and movements are counted from 1.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simulation/timetable.h"
#include "state/game_state.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using Timetable = Fresh;

// One expected row; index is the place in game.trains, and the texts include their padding, so a
// lost space fails the comparison.
struct RowCase {
    int index;
    TextView trainNumber, origin, destination;
    Tick arrivalTime, departureTime;
    Byte location, exitCode;
};

TEST_F(Timetable, RowsAreLoadedWhole) {
    BuildTimetable();
    // A plain array: clang 14 crashes on _cp literals inside an initializer list.
    const RowCase cases[] = {
        {1, " 3264"_cp, "Cisna"_cp, "Sanok       "_cp, 680, 700, kAtDuszatyn, kExitZR},
        {4, "E 311"_cp, "Ustrzyki Dln"_cp, "Cisna       "_cp, 770, 790, kAtSzczawne, kExitCC},
        {6, "E 314"_cp, "Cisna"_cp, "Ustrzyki Dln"_cp, 880, 900, kAtDuszatyn, kExitZR},
        {11, " 3212"_cp, "Nowy Łupków"_cp, "Nowy Łupków "_cp, 1044, 1092, kAtKomancza, kExitRL},
        {12, "  612"_cp, "Medilaborce"_cp, "Przemyśl    "_cp, 1080, 1086, kAtKomancza, kExitZR},
        {17, "E 344"_cp, "Nowy Łupków"_cp, "Ustrzyki    "_cp, 1276, 1292, kAtKomancza, kExitZR},
        {22, " 8344"_cp, "Łupków"_cp, "Przemyśl    "_cp, 1430, 1440, kAtKomancza, kExitZR},
    };
    for (const RowCase& c : cases) {
        const TrainRecord& t = game.trains[c.index];
        EXPECT_EQ(t.trainNumber.Bytes(), c.trainNumber.Bytes()) << c.index;
        EXPECT_EQ(t.origin.Bytes(), c.origin.Bytes()) << c.index;
        EXPECT_EQ(t.destination.Bytes(), c.destination.Bytes()) << c.index;
        EXPECT_EQ(t.arrivalTime, c.arrivalTime) << c.index;
        EXPECT_EQ(t.departureTime, c.departureTime) << c.index;
        EXPECT_EQ(int{t.location}, int{c.location}) << c.index;
        EXPECT_EQ(int{t.exitCode}, int{c.exitCode}) << c.index;
    }
}

TEST_F(Timetable, EveryTrainStartsUnplayedAtTheNeighbourStationOfItsOrigin) {
    BuildTimetable();
    // Origins are held as code page 852 bytes, so names with Polish letters go through CP852,
    // while plain ASCII names need no conversion.
    const std::map<std::string, Byte> sideOfOrigin = {
        {CP852("Zagórz"), kAtSzczawne},
        {"Sanok", kAtSzczawne},
        {"Ustrzyki Dln", kAtSzczawne},
        {CP852("Łupków"), kAtKomancza},
        {CP852("Nowy Łupków"), kAtKomancza},
        {"Medilaborce", kAtKomancza},
        {"Cisna", kAtDuszatyn},
    };
    // The exit that leads back to the side a train came from. Train 11 starts at kAtKomancza and
    // leaves by kExitRL, so it goes into leaveWhereTheyCame; train 1 starts at kAtDuszatyn and
    // leaves by kExitZR, so it does not.
    const std::map<Byte, Byte> exitOfSide = {{kAtSzczawne, kExitZR}, {kAtKomancza, kExitRL}, {kAtDuszatyn, kExitCC}};
    std::set<int> leaveWhereTheyCame;
    for (int i = 1; i <= kTrainCount; ++i) {
        const TrainRecord& t = game.trains[i];
        EXPECT_FALSE(t.arrived) << i;
        EXPECT_FALSE(t.departed) << i;
        EXPECT_EQ(t.arrivalLateness, 0) << i;
        EXPECT_EQ(t.departureLateness, 0) << i;
        // The at() below throws on an unknown origin, so this must end the test first and name the
        // train.
        ASSERT_TRUE(sideOfOrigin.contains(t.origin.Bytes())) << i;
        EXPECT_EQ(int{t.location}, int{sideOfOrigin.at(t.origin.Bytes())}) << i;
        EXPECT_GE(t.exitCode, kExitZR) << i;
        EXPECT_LE(t.exitCode, kExitRL) << i;
        EXPECT_EQ(t.destination.size(), 12u) << i;
        EXPECT_EQ(t.trainNumber.size(), 5u) << i;
        EXPECT_LT(t.arrivalTime, t.departureTime) << i;
        // Train 1 has no row before it to compare with; equal arrival times are allowed.
        if (i > 1) {
            EXPECT_LE(game.trains[i - 1].arrivalTime, t.arrivalTime) << "arrival order at " << i;
        }
        if (exitOfSide.at(t.location) == t.exitCode) leaveWhereTheyCame.insert(i);
    }
    EXPECT_EQ(leaveWhereTheyCame, (std::set<int>{5, 11, 16}));
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(game.holdingPlaces[p].occupant, kNoTrain) << p;
    for (int s = 1; s <= 22; ++s) EXPECT_FALSE(game.segments[s]) << s;
    for (int m = 1; m <= 14; ++m) EXPECT_FALSE(game.movementReady[m]) << m;
}

TEST_F(Timetable, RebuildingClearsPlayButLeavesTextsAndClock) {
    BuildTimetable();
    game.segments[6] = true;
    game.movementReady[3] = true;
    game.holdingPlaces[2].occupant = 7;
    game.holdingPlaces[4].holdingText = "E 319"_cp;
    game.approachTexts[1] = "Szczawne"_cp;
    // Times, exit and place all differ from the row of train 7 (900 against 890, 970 against 964),
    // so a field left unreset shows below.
    game.trains[7] = TrainRecord{true, true, 900, 5, 970, 6, kExitRL, kOnP2, "X"_cp, "Y"_cp, "Z"_cp};
    game.clock = 900;

    BuildTimetable();

    EXPECT_FALSE(game.segments[6]);
    EXPECT_FALSE(game.movementReady[3]);
    EXPECT_EQ(game.holdingPlaces[2].occupant, kNoTrain);
    EXPECT_EQ(game.holdingPlaces[4].holdingText.Bytes(), "E 319");
    EXPECT_EQ(game.approachTexts[1].Bytes(), "Szczawne");
    // Since the clock is kept, a caller that wants a new shift must set it too: here train 7 is
    // back at its neighbour station although its arrival at 890 is already past.
    EXPECT_EQ(game.clock, 900);
    const TrainRecord& t = game.trains[7];
    EXPECT_FALSE(t.arrived || t.departed);
    EXPECT_EQ(t.arrivalLateness + t.departureLateness, 0);
    EXPECT_EQ(t.arrivalTime, 890);
    EXPECT_EQ(t.departureTime, 964);
    EXPECT_EQ(int{t.location}, int{kAtSzczawne});
    EXPECT_EQ(int{t.exitCode}, int{kExitCC});
    EXPECT_EQ(t.trainNumber.Bytes(), "E 319");
}

}  // namespace
}  // namespace semator::testing
