#pragma once
// The privacy notice shown at a scene's start: it takes itself away 0.6 s later and announces
// acceptance on the hub whether or not the player pressed accept; a press stores the acceptance and
// shrinks the notice away.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on the notice's root. The accept button by child index: PrivacyPolicyPanelLayout.
class PrivacyPolicyPanel final : public engine::Component {
public:
    static constexpr const char* kAcceptedKey = "PrivacyAccepted";
    static constexpr float kCheckDelaySeconds = 0.5f;
    static constexpr float kQuickStartSeconds = 0.1f;  // after the check
    static constexpr float kShrinkSeconds = 0.35f;

protected:
    void Start() override;

private:
    void InitPolicyCheck();
    void QuickStartDelay();
    void ClosePanel();

    engine::Ref<engine::Button> _acceptButton;
};

}  // namespace UI
