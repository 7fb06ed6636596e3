#include "app/page_watch.h"

namespace semator {

// The game's own program watches nothing: the page loads its watching program to watch.
bool WatchOnThePage(WebHost&, const HostRun&, const Launch&, const std::function<void(const PlayedShift&)>&) {
    return false;
}

}  // namespace semator
