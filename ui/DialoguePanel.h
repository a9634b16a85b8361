#pragma once
// Two message popups, hidden when the panel first becomes active; nothing shows them again.

#include "platform/core/GameObject.h"

namespace UI {

/// Layout: child 0 the not-enough-gold popup, child 1 the path-is-closed popup.
class DialoguePanel final : public engine::Component {
protected:
    void Start() override;

private:
    void ShowNotEnoughCoin();

    engine::Ref<engine::GameObject> _notEnoughGold;
    engine::Ref<engine::GameObject> _pathIsClosed;
};

}  // namespace UI
