#pragma once
// The real game seen from outside, for the tests and the measurement: a field of its process's
// status, and the game clock its screen shows.

#include <sys/types.h>

#include <optional>
#include <string>

#include "virtual_terminal.h"

namespace semator::e2e {

// A field of /proc/<pid>/status in KiB (VmRSS, VmHWM, VmPeak); -1 where there is none.
long StatusKib(pid_t pid, const std::string& name);

// "HH:MM" of the arrivals board heading as minutes of the day, if it shows one.
std::optional<int> GameMinutes(const VirtualTerminal& t);

}  // namespace semator::e2e
