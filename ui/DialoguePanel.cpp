#include "ui/DialoguePanel.h"

#include "platform/core/ChildPath.h"
#include "ui/DialoguePanelLayout.h"

namespace UI {

void DialoguePanel::Start() {
    _notEnoughGold = engine::ObjectAt(transform(), {DialoguePanelLayout::kNotEnoughGold});
    _pathIsClosed = engine::ObjectAt(transform(), {DialoguePanelLayout::kPathIsClosed});
    if (engine::GameObject* popup = _notEnoughGold.get()) popup->SetActive(false);
    if (engine::GameObject* popup = _pathIsClosed.get()) popup->SetActive(false);
}

void DialoguePanel::ShowNotEnoughCoin() {
    if (engine::GameObject* popup = _notEnoughGold.get()) popup->SetActive(true);
}

}  // namespace UI
