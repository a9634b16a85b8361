#include "platform/storage/detail/StoreFiles.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

// Local time as 20261226-082100, for the names of files moved aside.
std::string StampNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::string WhyNotWritable(const fs::path& path) {
    if (access(path.c_str(), W_OK) != 0)
        return fmt::format("the file cannot be written: {}", std::strerror(errno));
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (access(folder.c_str(), W_OK) != 0)
        return fmt::format("its folder cannot be written: {}", std::strerror(errno));
    return {};
}

fs::path AsideName(const fs::path& path, const char* reason) {
    std::string base = fmt::format("{}.{}-{}", path.filename().string(), reason, StampNow());
    fs::path candidate = path.parent_path() / base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = path.parent_path() / fmt::format("{}-{}", base, n);
    return candidate;
}

bool MoveAside(const fs::path& path, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        if (fs::exists(side, ec)) {
            fs::path sideAside = aside;
            sideAside += suffix;
            fs::rename(side, sideAside, ec);
        }
    }
    return true;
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
