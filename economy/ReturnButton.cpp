#include "economy/ReturnButton.h"

#include "core/GameManager.h"

void ReturnButton::Start() {
    button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener<&ReturnButton::ReturnToGame>(this);
    Managers::GameManager::Instance()->PrepareGameScene().Forget();
}

void ReturnButton::ReturnToGame() {
    if (isClicked) return;
    isClicked = true;
    Managers::GameManager::Instance()->LoadGameScene().Forget();
}
