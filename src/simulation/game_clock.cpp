/*
 * Paces the game against the time of day and moves the game clock tick by tick. WaitTick spends
 * the real time and serves keys meanwhile; AdvanceClock changes the shared game state and tells
 * its caller whether the shift goes on.
 */
#include "simulation/game_clock.h"

#include "console/drawing.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/timing.h"
#include "console/video.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "interlocking/station_refresh.h"
#include "simulation/late_running.h"
#include "simulation/random.h"
#include "state/game_state.h"

namespace semator {

namespace {
constexpr Byte kGaugeColumn = 68;
constexpr Byte kGaugeRow = 2;
constexpr Byte kGaugeWidth = 10;
constexpr Byte kGaugeFullAttr = 0x0A;
constexpr Byte kGaugeEmptyAttr = 0x02;
constexpr Byte kArrivalsClockColumn = 23;
constexpr Byte kDeparturesClockColumn = 53;
}  // namespace

void WaitTick(Word n, KeyService serve) {
    ReadTime();
    // With start 1000 and n 50, a reading of 1050 still waits and 1051 ends the wait.
    const std::int32_t start = HundredthsOfDay();
    for (;;) {
        const std::int32_t now = ReadHundredthsSince(start);
        if (KeyPressed()) {
            serve(ReadCommandKey());
            RefreshStation();
        }
        // The end test uses the reading taken before the key was served, so a long command does
        // not lengthen the wait.
        if (now > start + n) break;
        // Nothing to do until the reading that ends the wait, unless a key comes.
        IdleUntil(start + n + 1);
    }
    RefreshStation();
}

ClockAdvance AdvanceClock() {
    ++game.clock;
    // With shiftEnd at 1450, tick 1450 still belongs to the shift and 1451 is over.
    if (game.clock > game.shiftEnd) return ClockAdvance::kShiftOver;
    const String time = TwoDigits(ClockHours(game.clock)) + ":"_cp + TwoDigits(ClockMinutes(game.clock));
    WriteChars(kArrivalsClockColumn, 1, time);
    WriteChars(kDeparturesClockColumn, 1, time);
    // Must come before the late-running draws: ArrivalTimesOfTheSeed repeats this order to reach
    // the same arrival times.
    Randomize();
    AnnounceLateRunning();
    return ClockAdvance::kShiftGoesOn;
}

void ShowTimeOfDay() {
    ReadTime();
    WriteText(scheme.timeOfDayColumn, scheme.timeOfDayRow, scheme.timeOfDayAttr,
              TwoWide(static_cast<Byte>(timeOfDay.timeHours)) + ":"_cp +
                  TwoDigits(static_cast<Byte>(timeOfDay.timeMinutes)) + ":"_cp +
                  TwoDigits(static_cast<Byte>(timeOfDay.timeSeconds)));
}

void DrawSpeedGauge() {
    // Low levels are fast: level 1 fills 90, level 5 fills 50, level 10 none. Above 10 the value
    // would turn negative and wrap in the Byte.
    DrawGauge(kGaugeColumn, kGaugeRow, kGaugeWidth, kGaugeFullAttr, kGaugeEmptyAttr, kSquareGlyph, kSquareGlyph,
              static_cast<Byte>(100 - 10 * game.speedLevel));
}

}  // namespace semator
