#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
std::mutex g_openerMutex;
Application::UrlOpener g_opener;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool Printable(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f || c == '"' ||
            c == '\'' || c == '`' || c == '\\')
            return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The local page a file address names, when it is a page at all: an absolute path to an existing .html
/// file, with no query or fragment. Empty otherwise.
std::filesystem::path LocalPage(std::string_view url) {
    constexpr std::string_view kScheme = "file:///";
    if (!StartsWith(url, kScheme)) return {};
    std::string path = "/";
    for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
        const char c = url[i];
        if (c == '?' || c == '#') return {};
        if (c != '%') {
            path += c;
            continue;
        }
        const int hi = i + 2 < url.size() ? HexValue(url[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(url[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return {};
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    const std::filesystem::path page(path);
    std::error_code ec;
    if (page.extension() != ".html" || !std::filesystem::is_regular_file(page, ec)) return {};
    return page;
}

// A browser hand-off must never see a script scheme, characters that could split a command line further
// down the chain, or a local file other than a page that is there (the game's own).
bool IsOpenable(std::string_view url) {
    if (!Printable(url)) return false;
    if (StartsWith(url, "file:")) return !LocalPage(url).empty();
    const std::string_view rest = StartsWith(url, "https://")  ? url.substr(8)
                                  : StartsWith(url, "http://") ? url.substr(7)
                                                               : std::string_view{};
    return !rest.empty() && rest.front() != '/';
}
}  // namespace

void Application::SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

void Application::OpenURL(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("OpenURL refused: not a web address or a page on this machine");
        return;
    }
    UrlOpener opener;
    {
        std::lock_guard lock(g_openerMutex);
        opener = g_opener;
    }
    if (!opener) {
        Log::Info("OpenURL " + std::string(url));
        return;
    }
    if (!opener(url)) Log::Warning("OpenURL: the browser could not be started for " + std::string(url));
}

}  // namespace engine
