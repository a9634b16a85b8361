#include "platform/core/AsideName.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/Time.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// 2026-12-26T08:21:00[.ffffff] as 20261226-082100.
std::string StampNow() {
    const std::string iso = DateTime::Now().ToIso8601();
    if (iso.size() < 19 || iso[4] != '-') return "00000000-000000";  // a clock outside four-digit years
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "-" + iso.substr(11, 2) +
           iso.substr(14, 2) + iso.substr(17, 2);
}

bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

}  // namespace

fs::path AsideName(const fs::path& path, std::string_view reason) {
    const std::string base = path.filename().string() + "." + std::string(reason) + "-" + StampNow();
    fs::path candidate = path.parent_path() / base;
    for (int n = 2; Taken(candidate); ++n) candidate = path.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

fs::path MoveAside(const fs::path& path, std::string_view reason, std::string& error) {
    // A name found free can be taken before the rename; the rename itself refuses to replace, so try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = AsideName(path, reason);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return {};
        }
        // A file system without the no-replace rename: the name was free a moment ago.
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        error = std::strerror(errno);
        return {};
    }
    error = "no free name beside it";
    return {};
}

}  // namespace engine
