#include "platform/storage/detail/StoreFiles.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/AsideName.h"

namespace engine::detail {

namespace fs = std::filesystem;

std::string WhyNotWritable(const fs::path& path) {
    if (access(path.c_str(), W_OK) != 0)
        return fmt::format("the file cannot be written: {}", std::strerror(errno));
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (access(folder.c_str(), W_OK) != 0)
        return fmt::format("its folder cannot be written: {}", std::strerror(errno));
    return {};
}

fs::path MoveStoreAside(const fs::path& path, const char* reason, std::string& error) {
    const fs::path aside = engine::MoveAside(path, reason, error);
    if (aside.empty()) return {};
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        if (fs::exists(side, ec)) {
            fs::path sideAside = aside;
            sideAside += suffix;
            fs::rename(side, sideAside, ec);
        }
    }
    return aside;
}

std::string SqliteUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", static_cast<unsigned>(c));
    }
    return uri + "?" + query;
}

}  // namespace engine::detail
