#pragma once
// The per-tick progress of every train: lateness, automatic movements, waiting announcements,
// and the boards.

namespace semator {

void ProgressTrains();

}  // namespace semator
