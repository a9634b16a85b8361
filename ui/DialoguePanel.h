#pragma once
// Two message popups, hidden when the panel first becomes active; nothing shows them again.

#include "platform/core/GameObject.h"

namespace UI {

/// Its two popups by child index: DialoguePanelLayout.
class DialoguePanel final : public engine::Component {
protected:
    void Start() override;

private:
    void ShowNotEnoughCoin();

    engine::Ref<engine::GameObject> _notEnoughGold;
    engine::Ref<engine::GameObject> _pathIsClosed;
};

}  // namespace UI
