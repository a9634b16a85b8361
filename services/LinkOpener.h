#pragma once
// A button that opens the privacy-policy page in the system's browser, at most once a second.

#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Button.
class LinkOpener final : public engine::Component {
public:
    /// Scene data: the page to open (an https address, or a file address of a page of ours); empty opens
    /// nothing.
    std::string url;

    static constexpr float kLockSeconds = 1.0f;  // scaled game time between honoured presses

protected:
    void Start() override;

private:
    void OpenLink();
    void ResetLinkOpening();

    bool _linkIsOpening = false;
    engine::Ref<engine::Button> _button;
};

/// The privacy-policy page that ships with the game.
inline constexpr const char* kPrivacyPolicyPage = "privacy-policy.html";

/// The privacy-policy page as a file address: the copy next to the program, else the one in the source
/// tree's docs/. Looked for once; empty, with one warning, when neither is there.
std::string PrivacyPolicyAddress();
/// The same search in two given folders.
std::string PrivacyPolicyAddress(const std::filesystem::path& programDir,
                                 const std::filesystem::path& docsDir);

/// The file address of an absolute path, every byte but letters, digits and -._~/ percent-encoded.
std::string FileAddress(const std::filesystem::path& path);

}  // namespace UI
