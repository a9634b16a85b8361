#pragma once
// The HUD's settings button: a press announces itself; the settings popup answers.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI::Settings {

/// Sits on an object with a Button.
class SettingsButton final : public engine::Component {
protected:
    void Start() override;

private:
    void OpenIt();

    engine::Ref<engine::Button> _thisButton;
};

}  // namespace UI::Settings
