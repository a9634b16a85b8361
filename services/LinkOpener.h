#pragma once
// A button that opens the privacy-policy page in the system's browser, at most once a second.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Button.
class LinkOpener final : public engine::Component {
public:
    /// Scene data: the page to open (an https address); empty opens nothing.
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

}  // namespace UI
