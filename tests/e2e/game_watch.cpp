/*
 * Reads a game's state from outside: a number from the kernel's status text for its process, and
 * the clock off the terminal's copy of its screen.
 */
#include "game_watch.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace semator::e2e {

long StatusKib(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match, so a longer field name with the same beginning is passed
        // over.
        if (line.rfind(name + ":", 0) == 0) return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return -1;
}

std::optional<int> GameMinutes(const VirtualTerminal& t) {
    std::string text;
    for (int c = 23; c <= 27; ++c) text += static_cast<char>(t.CellAt(c, 1).character & 0x7F);
    if (text[2] != ':' || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])) || !std::isdigit(static_cast<unsigned char>(text[3])) ||
        !std::isdigit(static_cast<unsigned char>(text[4]))) {
        return std::nullopt;
    }
    // "07:45" gives 7 * 60 + 45 = 465.
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
}

}  // namespace semator::e2e
