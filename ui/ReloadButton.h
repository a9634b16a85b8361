#pragma once
// The HUD's restart button: a press only announces itself on the hub; the leave popup answers it.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Button.
class ReloadButton final : public engine::Component {
protected:
    void Start() override;

private:
    void OpenIt();

    engine::Ref<engine::Button> _thisButton;
};

}  // namespace UI
