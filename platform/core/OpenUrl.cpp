#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
std::mutex g_openerMutex;
Application::UrlOpener g_opener;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A browser hand-off must never see a local file, a script scheme or characters that could split a
// command line further down the chain.
bool IsWebAddress(std::string_view url) {
    const std::string_view rest = StartsWith(url, "https://")  ? url.substr(8)
                                  : StartsWith(url, "http://") ? url.substr(7)
                                                               : std::string_view{};
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f || c == '"' ||
            c == '\'' || c == '`' || c == '\\')
            return false;
    return true;
}
}  // namespace

void Application::SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

void Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL refused: not a web address");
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
