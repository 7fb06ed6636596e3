#include "browser/browser_storage.h"

#include <emscripten.h>

#include "host/state_files.h"

// The storage is emscripten's IDBFS: one IndexedDB database per folder, synchronised whole.
// Each call copies the reason of a failure into message and returns non-zero.
// clang-format off
EM_JS(int, semator_storage_mount, (const char* folder, char* message, int capacity), {
    try {
        FS.mount(IDBFS, {}, UTF8ToString(folder));
        return 0;
    } catch (error) {
        stringToUTF8(error && error.message ? error.message : String(error), message, capacity);
        return 1;
    }
});
EM_ASYNC_JS(int, semator_storage_sync, (int load, char* message, int capacity), {
    const error = await new Promise((resolve) => FS.syncfs(load !== 0, resolve));
    if (!error) return 0;
    stringToUTF8(error.message ? error.message : String(error), message, capacity);
    return 1;
});
EM_JS(void, semator_page_offer, (const char* name, const unsigned char* bytes, int length), {
    if (Module.page.offerDownload) Module.page.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
// clang-format on

namespace semator {

namespace {
constexpr int kMessageSize = 256;
}  // namespace

std::optional<std::string> LoadBrowserStorage(const std::vector<std::string>& folders) {
    char message[kMessageSize] = {};
    for (const std::string& folder : folders) {
        if (auto fault = MakeFolders(folder)) return fault;
        if (semator_storage_mount(folder.c_str(), message, kMessageSize) != 0)
            return "cannot use " + folder + ": " + message;
    }
    if (semator_storage_sync(1, message, kMessageSize) != 0)
        return std::string("cannot read the browser's storage: ") + message;
    return std::nullopt;
}

std::optional<std::string> SaveBrowserStorage() {
    char message[kMessageSize] = {};
    if (semator_storage_sync(0, message, kMessageSize) != 0)
        return std::string("cannot write the browser's storage: ") + message;
    return std::nullopt;
}

void OfferDownload(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    semator_page_offer(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace semator
