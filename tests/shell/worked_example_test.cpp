// The README's worked example, played step by step on the scripted host: the test fails when the
// README and the game disagree.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/launch.h"
#include "console/language.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/diagram.h"
#include "display/static_screen.h"
#include "shell/start_up.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/play.h"
#include "support/screen_dump.h"
#include "support/screen_snapshot.h"
#include "support/station_names.h"

namespace semator::testing {
namespace {

constexpr const char* kReadme = SEMATOR_SOURCE_DIR "/README.md";
// The line of the README before the block that the test plays.
constexpr std::string_view kMarker = "<!-- The block below is played step by step by the test WorkedExample";
// The switch the README has the example played with.
constexpr std::string_view kSwitch = "/SEED=FIRST";

struct Step {
    int line = 0;      // in the README
    std::string time;  // HH:MM of game time: the step is done once the screen shows it
    std::string code;  // an operation code (space, the code, Enter), or "wait"
    std::vector<std::string> outcomes;
};

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitOutcomes(const std::string& text) {
    std::vector<std::string> outcomes;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ';');) outcomes.push_back(Trimmed(part));
    return outcomes;
}

// The steps of the block: one a line, "HH:MM  code  outcome; outcome"; other lines are headings.
std::vector<Step> ReadExample() {
    std::ifstream readme(kReadme);
    std::vector<Step> steps;
    const std::regex stepLine(R"(^(\d\d:\d\d) +(\S+) +(.+)$)");
    bool marked = false;
    bool inBlock = false;
    int number = 0;
    for (std::string line; std::getline(readme, line);) {
        ++number;
        if (!marked) {
            marked = line.rfind(kMarker, 0) == 0;
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        std::smatch m;
        if (inBlock && std::regex_match(line, m, stepLine)) steps.push_back({number, m[1], m[2], SplitOutcomes(m[3])});
    }
    return steps;
}

class WorkedExample : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        // Where each segment and each square is: what painting them changes on a drawn diagram.
        TakeScreen();
        DrawStation();
        for (int code = 1; code <= 18; ++code)
            segmentCells_[code] = CellsPainted([&] { PaintSegment(static_cast<SegmentCode>(code), 0x5B); });
        for (int m = 1; m <= 14; ++m)
            squareCells_[m] = CellsPainted([&] { PaintMovementIndicator(static_cast<MovementCode>(m), 0x5B); });
    }

    // A fresh game started at that time of day, with the seed the README's switch gives, read as
    // the program reads it before the game.
    void StartAt(std::uint32_t timeOfDay) {
        host = ScriptedHost(timeOfDay);
        host.arguments = {std::string(kSwitch)};
        ResetEverything(host);
        const auto launch = ParseLaunch(host.arguments, LocalTime{});
        ASSERT_TRUE(std::holds_alternative<Launch>(launch));
        ASSERT_TRUE(std::get<Launch>(launch).seedCode);
        randomState.shiftSeed = SeedValueOf(*std::get<Launch>(launch).seedCode);
    }

    template <typename Paint>
    std::vector<CellPosition> CellsPainted(Paint paint) {
        const ScreenSnapshot before = Snapshot();
        paint();
        return ChangedCells(before, Snapshot());
    }

    // The game time the screen shows; before the first tick, the start of the shift.
    std::string ShownTime() const {
        const std::string time = RowText(host, 1, 23, 27);
        return Trimmed(time).empty() ? "05:14" : time;
    }

    // An empty text when the outcome holds, otherwise what the screen shows instead.
    std::string Check(const std::string& outcome, const std::vector<std::string>& bottomLines);
    // Whether every outcome of the step holds now.
    bool Holds(const Step& step, const std::vector<std::string>& bottomLines) {
        return std::all_of(step.outcomes.begin(), step.outcomes.end(),
                           [&](const std::string& outcome) { return Check(outcome, bottomLines).empty(); });
    }

    std::map<int, std::vector<CellPosition>> segmentCells_;
    std::map<int, std::vector<CellPosition>> squareCells_;

private:
    std::string CheckAttribute(const std::vector<CellPosition>& cells, Byte expected, const std::string& what) const {
        if (cells.empty()) return what + " has no cells on the diagram";
        for (CellPosition cell : cells) {
            if (host.AttrAt(cell.column, cell.row) != expected) {
                return what + ": column " + std::to_string(cell.column) + " of row " + std::to_string(cell.row) +
                       " is not in its colour";
            }
        }
        return "";
    }
    // Where a train is shown: on a track, before a signal, on the departures board.
    std::vector<std::string> PlacesOf(const std::string& train) const;
};

// The segment between two labels ("L2 - L3"), in either order; 0 when none joins them.
int SegmentBetween(const std::string& a, const std::string& b) {
    for (int s = 1; s <= 18; ++s) {
        if (SegmentName(s) == a + b || SegmentName(s) == b + a) return s;
    }
    return 0;
}

// The movement of that code ("CCP2"); 0 when there is none.
int MovementCalled(const std::string& code) {
    for (int m = 1; m <= 14; ++m) {
        if (MovementName(m) == code) return m;
    }
    return 0;
}

struct ShownPlace {
    const char* name;
    int column;  // of the train number
    int row;
};
// The station tracks and the holding lines before the signals.
constexpr ShownPlace kTracks[] = {{"P1", 25, 17}, {"P2", 22, 20}, {"P3", 22, 23}};
constexpr ShownPlace kSignals[] = {{"ZR", 6, 8}, {"CC", 6, 9}, {"RL", 6, 10}};
// The label of each entry signal on the diagram.
constexpr ShownPlace kSignalLabels[] = {{"ZR", 3, 22}, {"CC", 75, 13}, {"RL", 75, 22}};

std::vector<std::string> WorkedExample::PlacesOf(const std::string& train) const {
    std::vector<std::string> places;
    for (const ShownPlace& p : kTracks) {
        if (Trimmed(RowText(host, p.row, p.column, p.column + 4)) == train)
            places.push_back(std::string("on ") + p.name);
    }
    for (const ShownPlace& p : kSignals) {
        if (Trimmed(RowText(host, p.row, p.column, p.column + 4)) == train)
            places.push_back(std::string("before ") + p.name);
    }
    for (int row = 2; row <= 6; ++row) {
        if (Trimmed(RowText(host, row, 39, 43)) == train) places.push_back("on the departures board");
    }
    return places;
}

std::string WorkedExample::Check(const std::string& outcome, const std::vector<std::string>& bottomLines) {
    std::smatch m;
    if (std::regex_match(outcome, m, std::regex(R"re(^"(.+)"$)re"))) {
        for (const std::string& line : bottomLines) {
            if (line.rfind(m[1].str(), 0) == 0) return "";
        }
        std::string shown = "the bottom line showed:";
        for (const std::string& line : bottomLines) shown += "\n  \"" + Trimmed(line) + "\"";
        return shown;
    }
    if (std::regex_match(outcome, m, std::regex(R"(^(\w\w) - (\w\w) (yellow|grey)$)"))) {
        const std::string what = m[1].str() + " - " + m[2].str();
        const int segment = SegmentBetween(m[1], m[2]);
        if (segment == 0) return "no segment joins " + what;
        const Byte attr = m[3] == "yellow" ? scheme.segmentOnAttr : scheme.segmentOffAttr;
        return CheckAttribute(segmentCells_[segment], attr, what);
    }
    if (std::regex_match(outcome, m, std::regex(R"(^(\w{4}) (green|red)$)"))) {
        const int movement = MovementCalled(m[1]);
        const Byte attr = m[2] == "green" ? scheme.movementOnAttr : scheme.movementOffAttr;
        return CheckAttribute(squareCells_[movement], attr, "the square of " + m[1].str());
    }
    if (std::regex_match(outcome, m, std::regex(R"(^(.+) (before|on) (\w\w)$)"))) {
        const std::string train = m[1];
        const std::string place = m[2].str() + " " + m[3].str();
        const std::vector<std::string> places = PlacesOf(train);
        const bool there = std::find(places.begin(), places.end(), place) != places.end();
        if (!there) return train + " is not shown " + place;
        if (m[2] == "before") {
            for (const ShownPlace& label : kSignalLabels) {
                if (m[3] == label.name && host.AttrAt(label.column, label.row) != scheme.signalWaitAttr) {
                    return "the label " + m[3].str() + " is not black on yellow";
                }
            }
        }
        return "";
    }
    if (std::regex_match(outcome, m, std::regex(R"(^(.+) gone$)"))) {
        const std::vector<std::string> places = PlacesOf(m[1]);
        return places.empty() ? "" : m[1].str() + " is still shown " + places.front();
    }
    return "the test does not know what this outcome means";
}

bool ReadmeSays(std::string_view text) {
    std::ifstream readme(kReadme);
    std::stringstream whole;
    whole << readme.rdbuf();
    return whole.str().find(text) != std::string::npos;
}

TEST_F(WorkedExample, TheReadmeHasItPlayedWithItsSeed) {
    EXPECT_TRUE(ReadmeSays(std::string("build/semator ") + std::string(kSwitch)))
        << "the README does not start the example with " << kSwitch;
}

// At any time of day the seed gives the same morning: the README's.
class WorkedExampleAt : public WorkedExample, public ::testing::WithParamInterface<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(TimesOfDay, WorkedExampleAt,
                         ::testing::Values(0u, 3 * 360'000u, 6 * 360'000u + 12'345u, 9 * 360'000u, 12 * 360'000u + 99u,
                                           15 * 360'000u + 4'321u, 18 * 360'000u, 21 * 360'000u + 54'321u,
                                           24 * 360'000u - 100u));

TEST_P(WorkedExampleAt, TheReadmesFirstShiftPlaysAsItSays) {
    const std::vector<Step> steps = ReadExample();
    ASSERT_GE(steps.size(), 10u) << "the README's worked example was not found in " << kReadme;
    StartAt(GetParam());
    if (HasFatalFailure()) return;

    std::size_t next = 0;
    // The step whose code is being typed: first the space, then, once the prompt shows, the code
    // and Enter; its outcomes are checked once the prompt has gone.
    const Step* typing = nullptr;
    bool prompted = false;
    std::vector<std::string> bottomLines;
    host.whenTimePasses = [&](ScriptedHost& h) {
        const std::string bottom = RowText(h, 25);
        if (typing != nullptr && (bottomLines.empty() || bottomLines.back() != bottom)) bottomLines.push_back(bottom);
    };
    auto checkStep = [&](const Step& step) {
        for (const std::string& outcome : step.outcomes) {
            const std::string failure = Check(outcome, bottomLines);
            EXPECT_EQ(failure, "") << "README line " << step.line << ", at " << ShownTime() << " after \"" << step.code
                                   << "\": " << outcome << "\n"
                                   << ScreenDump(host);
        }
    };
    host.whenIdle = [&](ScriptedHost& h) {
        if (typing != nullptr) {
            const bool prompt = h.Row(25).rfind(GameText(TextId::CodePrompt).Bytes(), 0) == 0;
            if (!prompted) {
                if (!prompt) return;
                prompted = true;
                h.Type(typing->code + "\r");
                return;
            }
            if (prompt) return;
            checkStep(*typing);
            typing = nullptr;
            ++next;
        }
        while (next < steps.size() && ShownTime() >= steps[next].time) {
            const Step& step = steps[next];
            if (step.code != "wait") {
                bottomLines.clear();
                h.Type(" ");
                typing = &step;
                prompted = false;
                return;
            }
            // What a wait shows may come at any moment of its minute.
            if (ShownTime() == step.time && !Holds(step, bottomLines)) return;
            checkStep(step);
            ++next;
        }
        if (next == steps.size()) throw StopGame{};
    };
    EXPECT_FALSE(Play().exited);
    EXPECT_EQ(next, steps.size()) << "the game ended before the example did";
    constexpr Tick kScheduledArrivals[] = {680, 690, 700};  // 05:40, 05:45, 05:50
    for (int train = 1; train <= 3; ++train) {
        EXPECT_EQ(game.trains[train].arrivalTime, kScheduledArrivals[train - 1])
            << "train " << train << " ran late this morning: the README's times do not hold";
    }
}

}  // namespace
}  // namespace semator::testing
