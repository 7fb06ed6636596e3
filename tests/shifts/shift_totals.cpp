// Plays whole shifts with the scripted signalman and prints one line for each: its number, the
// program's exit code, the total departure delay, the clock at which each train left, and a digest
// of the screen at every tick. Every build of the game, native or WebAssembly, must print the
// same lines.
//
//   shift_totals [COUNT]     COUNT shifts (100 when not given)
//
// Each shift has a seed of its own (/SEED=SHIFT1 and on, through the program's own launch), a start
// time of day of its own (some of them run through midnight) and a speed of 1 to 10.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <variant>

#include "app/launch.h"
#include "shell/ending.h"
#include "shell/program.h"
#include "state/game_state.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

// A minute and a bit apart, round the whole day: before and after midnight alike.
constexpr std::uint32_t kFirstStart = 5 * 360'000;
constexpr std::uint32_t kStartStep = 86'413;

// FNV-1a over the shown screen, folded into the digest so far.
std::uint64_t Digest(std::uint64_t digest, const ScriptedHost& host) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            for (std::uint8_t byte : {host.CharAt(column, row), host.AttrAt(column, row)}) {
                digest = (digest ^ byte) * 0x100000001B3ULL;
            }
        }
    }
    return digest;
}

std::string PlayShift(int number) {
    ScriptedHost host(kFirstStart + static_cast<std::uint32_t>(number) * kStartStep);
    Signalman signalman;
    // Speeds 1 to 10 in turn, from the starting 5.
    const int speed = number % 10 + 1;
    host.Type(std::string(static_cast<std::size_t>(std::abs(speed - 5)), speed < 5 ? '-' : '+'));
    std::uint64_t digest = 0xCBF29CE484222325ULL;
    Tick seen = 0;
    host.whenTimePasses = [&](ScriptedHost& h) {
        if (game.clock == seen) return;
        seen = game.clock;
        digest = Digest(digest, h);
    };
    const auto launch = ParseLaunch({"/SEED=SHIFT" + std::to_string(number + 1)}, LocalTime{});
    signalman.WorkOn(host);
    int code = -1;
    try {
        code = RunProgram(host, std::get<Launch>(launch).seedCode);
    } catch (const ScriptEnded&) {
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    std::string line = std::to_string(number) + " exit " + std::to_string(code) + " delay " +
                       std::to_string(TotalDelayMinutes()) + " screens " + hex + " left";
    for (int i = 1; i <= kTrainCount; ++i) line += ' ' + std::to_string(signalman.departedAt[i]);
    return line;
}

}  // namespace
}  // namespace semator::testing

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    if (count <= 0) {
        std::fprintf(stderr, "usage: shift_totals [COUNT]\n");
        return 2;
    }
    for (int number = 0; number < count; ++number) std::printf("%s\n", semator::testing::PlayShift(number).c_str());
    return 0;
}
