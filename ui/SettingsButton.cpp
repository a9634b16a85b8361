#include "ui/SettingsButton.h"

#include "core/EventManager.h"

namespace UI::Settings {

void SettingsButton::Start() {
    _thisButton = GetComponent<engine::Button>();
    if (engine::Button* b = _thisButton.get()) b->onClick.AddListener<&SettingsButton::OpenIt>(this);
}

void SettingsButton::OpenIt() {
    Managers::EventManager::Instance()->OnONSettingsButtonPressed();
}

}  // namespace UI::Settings
