#pragma once
// The browser's own storage (IndexedDB) behind folders of the program's files (WebAssembly only):
// the files are written there as anywhere else, and copied to the storage and back as a whole.
// Every failure is a line saying what went wrong, never an exception.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace semator {

// Makes each folder, puts the browser's storage behind it, and brings in what the storage holds.
std::optional<std::string> LoadBrowserStorage(const std::vector<std::string>& folders);
// Copies what the folders hold now to the browser's storage.
std::optional<std::string> SaveBrowserStorage();
// Offers the page a file of that name to download.
void OfferDownload(const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace semator
