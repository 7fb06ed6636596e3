/*
 * Replays a recording held by the page: it is fetched by name, opened, watched, and what there is
 * to say goes to both the terminal and the page. A shift the player took over goes to the caller's
 * keep.
 */
#include "app/page_watch.h"

#include <string>
#include <variant>

#include "app/replays.h"
#include "base/shown_text.h"
#include "browser/browser_storage.h"

namespace semator {

namespace {

// A line of the program's own after the replay, on the terminal and to the page.
void Say(WebHost& host, const std::string& line) {
    const std::string shown = ShownText(line);
    host.Write(shown + "\r\n");
    TellPage(shown);
}

}  // namespace

bool WatchOnThePage(WebHost& host, const HostRun& run, const Launch& launch,
                    const std::function<void(const PlayedShift&)>& keep) {
    auto bytes = PageRecording(launch.recordingPath, kLargestRecording);
    // False means only that the page holds no such recording; one that cannot be opened is
    // reported below and still counts as held.
    if (!bytes) return false;
    auto opened = OpenRecording(std::move(*bytes));
    if (const auto* fault = std::get_if<std::string>(&opened)) {
        Say(host, "semator: " + launch.recordingPath + ": " + *fault);
        return true;
    }
    const WatchedRecording watched =
        WatchRecording(std::get<RecordingReader>(opened), launch.recordingPath, run, launch.from, launch.coach);
    for (const std::string& line : watched.lines) Say(host, line);
    if (watched.continued) keep(*watched.continued);
    return true;
}

}  // namespace semator
