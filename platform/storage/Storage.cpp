#include "platform/storage/Storage.h"

#include <mutex>

#include "platform/storage/detail/Stores.h"

namespace engine {

namespace detail {
namespace {
std::mutex g_mutex;
std::unique_ptr<KeyValueFile> g_prefs, g_save;
std::filesystem::path g_dataDir;

KeyValueFile& Ensure(std::unique_ptr<KeyValueFile>& slot, const char* label) {
    std::lock_guard lock(g_mutex);
    if (!slot) slot = KeyValueFile::OpenInMemory(label);
    return *slot;
}
}  // namespace

KeyValueFile& PrefsFile() {
    return Ensure(g_prefs, "preference store");
}
KeyValueFile& SaveFile() {
    return Ensure(g_save, "save store");
}
}  // namespace detail

bool Storage::Open(const std::filesystem::path& dataDir) {
    auto prefs = detail::KeyValueFile::OpenFile(dataDir / kPrefsFile, "preference store");
    auto save = detail::KeyValueFile::OpenFile(dataDir / kSaveFile, "save store");
    bool ok = prefs && save;
    std::lock_guard lock(detail::g_mutex);
    detail::g_prefs = std::move(prefs);
    detail::g_save = std::move(save);
    detail::g_dataDir = dataDir;
    return ok;
}

void Storage::Close() {
    std::lock_guard lock(detail::g_mutex);
    detail::g_prefs.reset();
    detail::g_save.reset();
    detail::g_dataDir.clear();
}

std::filesystem::path Storage::DataDir() {
    std::lock_guard lock(detail::g_mutex);
    return detail::g_dataDir;
}

}  // namespace engine
