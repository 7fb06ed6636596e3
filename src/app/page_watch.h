#pragma once
// The page's replay of a recording it was given to watch (an entry of its board), WebAssembly
// only. Only the page's watching program (semator-watch) holds it; the game's own program has a
// stand-in that watches nothing, so that the game's download carries no replay.

#include <functional>

#include "app/kept_shift.h"
#include "app/launch.h"
#include "browser/web_host.h"

namespace semator {

// Watches the recording /REPLAY= names, when the page holds one of that name, as a terminal
// watches a file (run puts the program on the page); a shift taken over is handed to keep.
// Whether the page held it.
bool WatchOnThePage(WebHost& host, const HostRun& run, const Launch& launch,
                    const std::function<void(const PlayedShift&)>& keep);

}  // namespace semator
