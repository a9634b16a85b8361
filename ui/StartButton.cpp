#include "ui/StartButton.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "platform/ui/Widgets.h"

void StartButton::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener<&StartButton::StartGame>(this);
}

void StartButton::StartGame() {
    Managers::EventManager::Instance()->OnONLevelStart();
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener<&StartButton::StartGame>(this);
    Managers::AudioManager::Instance()->PlayButtonClick();
    gameObject()->SetActive(false);
}
