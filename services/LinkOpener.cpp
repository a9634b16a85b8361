#include "services/LinkOpener.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace UI {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string FileAddress(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char ch : path.string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            address += ch;
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 0xF];
        }
    }
    return address;
}

std::string PrivacyPolicyAddress(const std::filesystem::path& programDir,
                                 const std::filesystem::path& docsDir) {
    for (const std::filesystem::path& dir : {programDir, docsDir}) {
        if (dir.empty()) continue;
        std::error_code ec;
        const std::filesystem::path page = std::filesystem::absolute(dir / kPrivacyPolicyPage, ec);
        if (!ec && std::filesystem::is_regular_file(page, ec)) return FileAddress(page.lexically_normal());
    }
    return {};
}

std::string PrivacyPolicyAddress() {
    // The program does not move while it runs: one search, one warning at most.
    static const std::string address = [] {
        std::string found = PrivacyPolicyAddress(ProgramDir(), BRAMBLETON_DOCS_DIR);
        if (found.empty())
            engine::Log::Warning(std::string("The privacy policy ") + kPrivacyPolicyPage +
                                 " is neither next to the program nor in " + BRAMBLETON_DOCS_DIR);
        return found;
    }();
    return address;
}

void LinkOpener::Start() {
    _button = GetComponent<engine::Button>();
    if (engine::Button* b = _button.get()) b->onClick.AddListener<&LinkOpener::OpenLink>(this);
}

void LinkOpener::OpenLink() {
    if (_linkIsOpening) return;
    _linkIsOpening = true;
    Invoke("ResetLinkOpening", kLockSeconds, [this] { ResetLinkOpening(); });
    if (url.empty()) {
        engine::Log::Warning("LinkOpener: no address set");
        return;
    }
    engine::Application::OpenURL(url);
}

void LinkOpener::ResetLinkOpening() {
    _linkIsOpening = false;
}

}  // namespace UI
