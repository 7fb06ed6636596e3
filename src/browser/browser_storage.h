#pragma once
// The browser's own storage (IndexedDB) of the program's files (WebAssembly only), through the
// page's storage (web/page/storage.js): each change one file changed on its own, under a lock the
// page's tabs share, so that what one tab keeps never takes the place of what another kept.
// Every failure is a kind of fault, never an exception; the page's console has the browser's
// own words for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace semator {

enum class StorageFault {
    kFull,         // the browser's quota for the page is used up
    kUnavailable,  // the browser keeps nothing for the page
    kFailed,       // anything else
};

// Adds a file to the folder under a name no file there has (stem, "-", the least number from 1
// not taken, suffix), then removes the oldest files that begin with prefix and end with suffix so
// that the newest keep remain; the name it was given.
std::variant<std::string, StorageFault> StoreNewFile(const std::string& folder, const std::string& prefix,
                                                     const std::string& stem, const std::string& suffix,
                                                     const std::vector<std::uint8_t>& bytes, std::size_t keep);
// Adds a line (a line feed is added) at the end of the folder's file of that name.
std::optional<StorageFault> StoreLine(const std::string& folder, const std::string& name, const std::string& line);

struct StoredFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
// The newest of the folder's files that begin with prefix and end with suffix (their names sort
// by age), if there is one of at most largest bytes and the storage can be read.
std::optional<StoredFile> NewestStoredFile(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, std::size_t largest);

// The recording the page was given to replay by that name (an entry of its board, fetched from
// it), if it holds one of at most largest bytes.
std::optional<std::vector<std::uint8_t>> PageRecording(const std::string& name, std::size_t largest);

// Offers the page a file of that name to download.
void OfferDownload(const std::string& name, const std::vector<std::uint8_t>& bytes);
// Shows the page a line about the game (under the screen, and to a screen reader).
void TellPage(const std::string& line);
// Tells the page that the recording it was offered last is of a shift played to its end and scored.
void TellPageShiftScored();

}  // namespace semator
