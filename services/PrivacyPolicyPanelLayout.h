#pragma once
// Where PrivacyPolicyPanel finds its button, by child index below the notice's root.

namespace UI {

struct PrivacyPolicyPanelLayout {
    static constexpr int kAcceptButton = 5;
};

}  // namespace UI
