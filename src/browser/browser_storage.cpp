/*
 * Carries file changes, lookups and notices from C++ to the page's JavaScript and turns its
 * answers into C++ values. Strings and bytes cross as pointers into the WebAssembly heap, and the
 * storage calls suspend the C++ caller until the page's promise resolves. Reading takes two steps:
 * a lookup leaves the bytes in Module.storageTaken and returns their size, then
 * semator_storage_take copies them into a buffer of that size. Stored files and page recordings
 * share that one slot, so the take has to follow its own lookup before another lookup succeeds.
 */
#include "browser/browser_storage.h"

#include <emscripten.h>

// The page provides Module.page.storage (web/page/storage.js), whose calls resolve to { fault }
// or to what they found. A call that changes a file returns 0, or the fault's number: 1 full, 2
// unavailable, 3 failed.
// clang-format off
EM_ASYNC_JS(int, semator_storage_add, (const char* folder, const char* prefix, const char* stem, const char* suffix,
                                       const unsigned char* bytes, int length, int keep, char* name, int capacity), {
    const result = await Module.page.storage.addFile(UTF8ToString(folder), UTF8ToString(prefix), UTF8ToString(stem),
                                                     UTF8ToString(suffix), HEAPU8.slice(bytes, bytes + length), keep);
    if (!result.fault) stringToUTF8(result.name, name, capacity);
    return result.fault === 'full' ? 1 : result.fault === 'unavailable' ? 2 : result.fault ? 3 : 0;
});
// The slice copies the bytes out of the heap, so the page works on its own array while it waits,
// whatever happens to the heap meanwhile.
EM_ASYNC_JS(int, semator_storage_append, (const char* folder, const char* name, const unsigned char* bytes,
                                          int length), {
    const result = await Module.page.storage.appendLine(UTF8ToString(folder), UTF8ToString(name),
                                                        HEAPU8.slice(bytes, bytes + length));
    return result.fault === 'full' ? 1 : result.fault === 'unavailable' ? 2 : result.fault ? 3 : 0;
});
// The newest file's size (-1 when there is none), its name copied; its bytes wait for
// semator_storage_take.
EM_ASYNC_JS(int, semator_storage_newest, (const char* folder, const char* prefix, const char* suffix, int largest,
                                          char* name, int capacity), {
    const result = await Module.page.storage.newestFile(UTF8ToString(folder), UTF8ToString(prefix),
                                                        UTF8ToString(suffix), largest);
    if (result.fault || result.name === undefined) return -1;
    stringToUTF8(result.name, name, capacity);
    Module.storageTaken = result.bytes;
    return result.bytes.length;
});
// Valid only after a lookup that returned a size of 0 or more, and once per lookup: the slot is
// set to null so that the page can free the array.
EM_JS(void, semator_storage_take, (unsigned char* bytes, int length), {
    HEAPU8.set(Module.storageTaken.subarray(0, length), bytes);
    Module.storageTaken = null;
});
// The size of the recording the page holds by that name (-1 when it holds none, or a larger one);
// its bytes wait for semator_storage_take.
EM_JS(int, semator_page_recording, (const char* name, int largest), {
    const bytes = Module.page.recording ? Module.page.recording(UTF8ToString(name)) : null;
    if (!(bytes instanceof Uint8Array) || bytes.length > largest) return -1;
    Module.storageTaken = bytes;
    return bytes.length;
});
// The page may leave this function out, as it may the two below; the call then does nothing and
// the caller is not told.
EM_JS(void, semator_page_offer, (const char* name, const unsigned char* bytes, int length), {
    if (Module.page.offerDownload) Module.page.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, semator_page_shift_scored, (), {
    if (Module.page.shiftScored) Module.page.shiftScored();
});
EM_JS(void, semator_page_tell, (const char* line), {
    if (Module.page.tell) Module.page.tell(UTF8ToString(line));
});
// clang-format on

namespace semator {

namespace {

// Counts bytes, the closing zero included: stringToUTF8 cuts a name to 255 bytes of UTF-8.
constexpr int kNameSize = 256;

// For a number already known not to be 0: success would come out as kFailed here, so callers test
// for it first.
StorageFault FaultOf(int number) {
    switch (number) {
        case 1: return StorageFault::kFull;
        case 2: return StorageFault::kUnavailable;
        default: return StorageFault::kFailed;
    }
}

}  // namespace

std::variant<std::string, StorageFault> StoreNewFile(const std::string& folder, const std::string& prefix,
                                                     const std::string& stem, const std::string& suffix,
                                                     const std::vector<std::uint8_t>& bytes, std::size_t keep) {
    // The page writes the name here only on success, so it is read only after the fault check.
    char name[kNameSize] = {};
    const int fault = semator_storage_add(folder.c_str(), prefix.c_str(), stem.c_str(), suffix.c_str(), bytes.data(),
                                          static_cast<int>(bytes.size()), static_cast<int>(keep), name, kNameSize);
    if (fault != 0) return FaultOf(fault);
    return std::string(name);
}

std::optional<StorageFault> StoreLine(const std::string& folder, const std::string& name, const std::string& line) {
    // The line feed goes in the same append as the line, so "abc" is one write of 4 bytes. The
    // string has to outlive the call, which reads it through a pointer.
    const std::string text = line + "\n";
    const int fault =
        semator_storage_append(folder.c_str(), name.c_str(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
    // The optional holds the fault, so an empty one means the line was stored.
    if (fault != 0) return FaultOf(fault);
    return std::nullopt;
}

std::optional<StoredFile> NewestStoredFile(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, std::size_t largest) {
    char name[kNameSize] = {};
    const int size = semator_storage_newest(folder.c_str(), prefix.c_str(), suffix.c_str(), static_cast<int>(largest),
                                            name, kNameSize);
    // A fault and a folder with no fitting file both arrive as -1 and look the same to the caller.
    // An empty file is size 0 and is still returned, with its name.
    if (size < 0) return std::nullopt;
    // The vector gets its full size first, because the take writes straight into its memory.
    StoredFile file{name, std::vector<std::uint8_t>(static_cast<std::size_t>(size))};
    semator_storage_take(file.bytes.data(), size);
    return file;
}

// Unlike the stored files, the recording is already in the page's memory, so this lookup does not
// suspend. An answer that is not a Uint8Array counts as no recording.
std::optional<std::vector<std::uint8_t>> PageRecording(const std::string& name, std::size_t largest) {
    const int size = semator_page_recording(name.c_str(), static_cast<int>(largest));
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    semator_storage_take(bytes.data(), size);
    return bytes;
}

void OfferDownload(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    semator_page_offer(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void TellPage(const std::string& line) { semator_page_tell(line.c_str()); }

void TellPageShiftScored() { semator_page_shift_scored(); }

}  // namespace semator
