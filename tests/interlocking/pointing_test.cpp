/*
 * Presses cells of the station picture and checks the operation codes or the text that come back.
 * A Pointing object remembers the chosen entrance between two presses, so the order of presses on
 * one object matters, while a new object starts with none. Press itself only answers: segments and
 * trains change when the returned codes are carried out, which the first test does with
 * PerformOperationCode. What an element answers depends on the shared game state, so segments,
 * clock and trains are placed before the press.
 */
#include "interlocking/pointing.h"

#include <map>
#include <string>
#include <vector>

#include "console/language.h"
#include "interlocking/movements.h"
#include "interlocking/operation_codes.h"
#include "interlocking/segments.h"
#include "state/game_state.h"
#include "support/interlocking_fixture.h"
#include "support/track_state.h"

namespace semator::testing {
namespace {

using PointingTest = Interlocking;

constexpr int kBoundForZR = 1;  // exit 201, departure 700
constexpr int kBoundForCC = 2;  // exit 202, departure 710
constexpr int kBoundForRL = 3;  // exit 203, departure 720
constexpr Tick kLate = 2000;    // past every departure time

struct Cell {
    Byte column;
    Byte row;
};

// A cell of each place: the tracks' left labels, the signals' labels.
const std::map<int, Cell> kPlaceCells = {{kPlaceP1, {22, 17}}, {kPlaceP2, {19, 20}}, {kPlaceP3, {19, 23}},
                                         {kPlaceZR, {3, 22}},  {kPlaceCC, {75, 13}}, {kPlaceRL, {75, 22}}};

// Where a train has to stand for the place to serve as its entrance.
const std::map<int, LocationCode> kLocationOf = {{kPlaceP1, kOnP1},     {kPlaceP2, kOnP2},     {kPlaceP3, kOnP3},
                                                 {kPlaceZR, kBeforeZR}, {kPlaceCC, kBeforeCC}, {kPlaceRL, kBeforeRL}};

// The last argument is false, so the press acts; true would merely name the element. A place
// without an entry in the table makes at() throw.
PointingAnswer PressOn(Pointing& pointing, int place) {
    const Cell cell = kPlaceCells.at(place);
    return pointing.Press(cell.column, cell.row, false);
}

std::vector<std::string> CodesOf(const PointingAnswer& answer) {
    std::vector<std::string> codes;
    for (const Text<4>& code : answer.codes) codes.push_back(code.View().Bytes());
    return codes;
}

// The train a movement from the entrance to the exit is made for.
int TrainFor(int entrance, int exit) {
    if (exit == kPlaceZR) return kBoundForZR;
    if (exit == kPlaceCC || (entrance == kPlaceZR && exit == kPlaceP1)) return kBoundForCC;
    return kBoundForRL;
}

// The six places give 30 ordered pairs: 11 are made, 3 are refused for their direction and the
// other 16 have no code. Each pair starts from a full reset, because a made pair changes segments
// and moves a train.
TEST_F(PointingTest, EntranceThenExitForEveryPairOfPlacesSetsTheRouteAndSendsTheTrainOrRefuses) {
    // The movements the game permits, the ones against the traffic, and no code for the rest.
    const std::map<std::string, RefusalCode> kNotMade = {
        {"P3ZR", kRefusedReverseDirection}, {"P1ZR", kRefusedReverseDirection}, {"CCP1", kRefusedReverseDirection}};
    const std::vector<std::string> kMade = {"ZRP3", "ZRP2", "ZRP1", "P2ZR", "P1CC", "P2CC",
                                            "CCP2", "P2RL", "RLP2", "P3RL", "RLP3"};
    int made = 0;
    for (int entrance = kPlaceP1; entrance <= kPlaceRL; ++entrance) {
        for (int exit = kPlaceP1; exit <= kPlaceRL; ++exit) {
            if (exit == entrance) continue;
            ResetEverything(host);
            BuildTimetable();
            // Clears the segments first, because the start-up routes are built by toggling and
            // would otherwise depend on what was set.
            SetOnly({});
            SetStartUpRoutes();
            game.clock = kLate;
            const int train = TrainFor(entrance, exit);
            Place(train, kLocationOf.at(entrance));
            // The code is the two place codes joined: ZR and P3 give ZRP3.
            const std::string pair = PlaceCodeText(entrance).Bytes() + PlaceCodeText(exit).Bytes();
            SCOPED_TRACE(pair);

            Pointing pointing;
            const PointingAnswer first = PressOn(pointing, entrance);
            EXPECT_TRUE(first.codes.empty());
            EXPECT_EQ(pointing.Entrance(), entrance);
            // Read between the two presses, so the comparison below isolates the second press,
            // which works out the route.
            const std::vector<int> before = SetSegments();
            const PointingAnswer second = PressOn(pointing, exit);
            EXPECT_EQ(pointing.Entrance(), std::nullopt);
            // Thinking the route through leaves the segments as they were.
            EXPECT_EQ(SetSegments(), before);

            if (std::find(kMade.begin(), kMade.end(), pair) != kMade.end()) {
                ++made;
                const std::vector<std::string> codes = CodesOf(second);
                ASSERT_FALSE(codes.empty());
                // The movement's own code comes last; the ones before it prepare the route.
                EXPECT_EQ(codes.back(), pair);
                EXPECT_TRUE(second.shown.empty());
                const auto movement = static_cast<MovementCode>(*MovementOfCode(TextView::Of(pair)));
                // Leaves out the last code, the movement, so that the route can be checked before
                // the train goes. The codes run in the order given, since a throw depends on the
                // legs set before it.
                for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
                    EXPECT_TRUE(PerformOperationCode(TextView::Of(codes[i]), true)) << codes[i];
                }
                // Every segment of the route is set, then the train goes.
                for (int s : RouteSegments(movement)) EXPECT_TRUE(game.segments[s]) << "segment " << s;
                EXPECT_TRUE(PerformOperationCode(TextView::Of(codes.back()), true));
                EXPECT_NE(game.trains[train].location, kLocationOf.at(entrance));
            } else {
                EXPECT_TRUE(second.codes.empty());
                const auto refusal = kNotMade.find(pair);
                // A pair found in neither table has no code, so the general message is expected in
                // place of a refusal.
                const TextView expected =
                    refusal != kNotMade.end() ? RefusalMessage(refusal->second) : GameText(TextId::NoSuchCode);
                EXPECT_EQ(second.shown.View().Bytes(), expected.Bytes());
                EXPECT_EQ(second.shownAttr, 0x4E);
            }
        }
    }
    // Catches a pair in kMade that the loops never produced, for example through a misspelt code.
    EXPECT_EQ(made, 11);
}

struct RefusedCase {
    std::string what;
    int entrance;
    int exit;
    // The train at the entrance comes first; a second one, where present, is the obstacle.
    std::vector<std::pair<int, LocationCode>> trains;
    Tick clock;
    RefusalCode refusal;
};

// The second press checks the movement before it offers any code, so a refused route costs no
// segment. At clock 100 the train for RL, due at 720, is too early, while at 2000 the time can't
// be the reason. RL to P3 is refused to the train for ZR because P3ZR runs against the traffic.
TEST_F(PointingTest, ARouteTheGameWouldRefuseIsNotSetAndItsRefusalIsShown) {
    const std::vector<RefusedCase> cases = {
        {"onto an occupied track",
         kPlaceZR,
         kPlaceP3,
         {{kBoundForRL, kBeforeZR}, {kBoundForZR, kOnP3}},
         kLate,
         kRefusedTrackOccupied},
        {"a train bound elsewhere", kPlaceZR, kPlaceP3, {{kBoundForCC, kBeforeZR}}, kLate, kRefusedWrongWay},
        {"before its departure time", kPlaceP2, kPlaceRL, {{kBoundForRL, kOnP2}}, 100, kRefusedTooEarly},
        {"onto a line a train comes in on",
         kPlaceP1,
         kPlaceCC,
         {{kBoundForCC, kOnP1}, {kBoundForRL, kBeforeCC}},
         kLate,
         kRefusedTrackOccupied},
        {"from RL onto the track without a way to Zagórz",
         kPlaceRL,
         kPlaceP3,
         {{kBoundForZR, kBeforeRL}},
         kLate,
         kRefusedNoExitToZagorz},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEverything(host);
        BuildTimetable();
        SetOnly({});
        SetStartUpRoutes();
        game.clock = c.clock;
        for (const auto& [train, location] : c.trains) Place(train, location);
        const std::vector<int> before = SetSegments();
        Pointing pointing;
        // The first answer is not looked at; this press is needed to choose the entrance.
        PressOn(pointing, c.entrance);
        const PointingAnswer answer = PressOn(pointing, c.exit);
        EXPECT_TRUE(answer.codes.empty());
        EXPECT_EQ(answer.shown.View().Bytes(), RefusalMessage(c.refusal).Bytes());
        EXPECT_EQ(SetSegments(), before);
    }
}

struct PressCase {
    std::string what;
    Cell cell;
    std::vector<int> set;  // the segments set before
    std::vector<std::string> codes;
};

// A leg that another leg blocks can't be toggled, so the press gives a switch to throw instead.
// Cell 12, 22 types R3R2 when free, but R3 while the leg from R3 to P3 is set. The crossover
// belongs to both L1 and L2, and the switch whose other leg is set is the one thrown.
TEST_F(PointingTest, EachElementTypesItsCode) {
    const std::vector<PressCase> cases = {
        {"the square of ZRP3", {1, 22}, {}, {"ZRP3"}},
        {"the square of CCP2", {78, 13}, {}, {"CCP2"}},
        {"a plain segment", {5, 22}, {}, {"ZRR3"}},
        {"a station track's rail", {30, 16}, {}, {"P1P1"}},
        {"a leg alone toggles", {12, 22}, {}, {"R3R2"}},
        {"a leg the other leg keeps throws the switch", {12, 22}, {kSegR3_P3}, {"R3"}},
        {"a leg set toggles", {15, 22}, {kSegR3_P3}, {"R3P3"}},
        {"a leg of L4 kept by L3 - L4", {50, 16}, {kSegL3_L4}, {"L4"}},
        {"the crossover alone toggles", {51, 21}, {}, {"L1L2"}},
        {"the crossover kept by P3 - L1 throws L1", {51, 21}, {kSegP3_L1}, {"L1"}},
        {"the crossover kept by L2 - L3 throws L2", {51, 21}, {kSegL2_L3}, {"L2"}},
        {"the name of switch L1", {53, 23}, {}, {"L1"}},
        {"an empty track orders its movement as typed", {30, 17}, {}, {"P1"}},
        {"an entry signal with nobody at it", {3, 22}, {}, {"ZR"}},
        {"the holding line of RL", {10, 10}, {}, {"RL"}},
        {"nothing", {40, 5}, {}, {}},
        {"the logo", {70, 4}, {}, {}},
    };
    for (const PressCase& c : cases) {
        SetOnly(c.set);
        // A new object for each case, so that no entrance chosen earlier can change the answer.
        Pointing pointing;
        const PointingAnswer answer = pointing.Press(c.cell.column, c.cell.row, false);
        EXPECT_EQ(CodesOf(answer), c.codes) << c.what;
        EXPECT_TRUE(answer.shown.empty()) << c.what;
    }
}

// A ready movement makes the place type its shorthand at once, so no entrance is kept and no
// second press is needed.
TEST_F(PointingTest, APlaceWithAReadyMovementOrdersIt) {
    SetOnly({});
    SetStartUpRoutes();
    Place(kBoundForRL, kBeforeZR);
    game.movementReady[kZRP3] = true;
    Pointing pointing;
    EXPECT_EQ(CodesOf(PressOn(pointing, kPlaceZR)), std::vector<std::string>{"ZR"});
    EXPECT_EQ(pointing.Entrance(), std::nullopt);
}

TEST_F(PointingTest, TheEntranceIsGivenUpByItselfOrAnyOtherPressAndKeptByNaming) {
    // The train is needed: with nobody at the signal, the press would type ZR instead of choosing
    // an entrance.
    Place(kBoundForRL, kBeforeZR);
    Pointing pointing;
    const PointingAnswer chosen = PressOn(pointing, kPlaceZR);
    // rfind with position 0 tests whether the text begins with this, leaving the rest of it open.
    EXPECT_EQ(chosen.shown.View().Bytes().rfind(" ZR: ", 0), 0u);
    EXPECT_EQ(chosen.shownAttr, 0x0B);
    // Naming changes nothing, the entrance neither.
    const PointingAnswer named = pointing.Press(1, 22, true);
    EXPECT_TRUE(named.codes.empty());
    EXPECT_EQ(named.shown.View().Bytes().rfind((" ZRP3: jazda pociągu"_cp).Bytes(), 0), 0u);
    EXPECT_EQ(pointing.Entrance(), kPlaceZR);
    // Pressed again, the entrance is given up: nothing typed, nothing said.
    const PointingAnswer again = PressOn(pointing, kPlaceZR);
    EXPECT_TRUE(again.codes.empty());
    EXPECT_TRUE(again.shown.empty()) << again.shown.View().Bytes();
    EXPECT_EQ(pointing.Entrance(), std::nullopt);
    // Any other element gives it up and acts.
    PressOn(pointing, kPlaceZR);
    EXPECT_EQ(CodesOf(pointing.Press(5, 22, false)), std::vector<std::string>{"ZRR3"});
    EXPECT_EQ(pointing.Entrance(), std::nullopt);
}

// The name starts with the codes the cell can type, so a switch leg lists two: its own, R3R2, and
// that of its switch, R3.
TEST_F(PointingTest, NamingGivesTheCodeAndWhatItIs) {
    const std::vector<std::pair<Cell, TextView>> cases = {
        {{1, 22}, " ZRP3: jazda pociągu"_cp},         {{5, 22}, " ZRR3: odcinek toru"_cp},
        {{12, 22}, " R3R2 R3: odcinek zwrotnicy"_cp}, {{53, 23}, " L1: zwrotnica"_cp},
        {{3, 22}, " ZR: semafor wjazdowy"_cp},        {{30, 20}, " P2: tor stacyjny"_cp},
    };
    for (const auto& [cell, name] : cases) {
        Pointing pointing;
        const PointingAnswer answer = pointing.Press(cell.column, cell.row, true);
        const std::string shown = answer.shown.View().Bytes();
        // Cuts the trailing blanks. For a text of blanks alone find_last_not_of returns npos, and
        // adding 1 wraps to 0, giving an empty text.
        EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), name.Bytes());
        EXPECT_TRUE(answer.codes.empty());
    }
    Pointing pointing;
    EXPECT_TRUE(pointing.Press(40, 5, true).shown.empty());
}

}  // namespace
}  // namespace semator::testing
