#include "ui/ReloadButton.h"

#include "core/EventManager.h"

namespace UI {

void ReloadButton::Start() {
    _thisButton = GetComponent<engine::Button>();
    if (engine::Button* b = _thisButton.get()) b->onClick.AddListener<&ReloadButton::OpenIt>(this);
}

void ReloadButton::OpenIt() {
    Managers::EventManager::Instance()->OnONReloadButtonPressed();
}

}  // namespace UI
