#include "ui/DialoguePanel.h"

#include "ui/Layout.h"

namespace UI {

void DialoguePanel::Start() {
    _notEnoughGold = ObjectAt(transform(), {0});
    _pathIsClosed = ObjectAt(transform(), {1});
    if (engine::GameObject* popup = _notEnoughGold.get()) popup->SetActive(false);
    if (engine::GameObject* popup = _pathIsClosed.get()) popup->SetActive(false);
}

void DialoguePanel::ShowNotEnoughCoin() {
    if (engine::GameObject* popup = _notEnoughGold.get()) popup->SetActive(true);
}

}  // namespace UI
