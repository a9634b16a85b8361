#include "ui/PauseButton.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "platform/core/Time.h"

namespace UI {

void PauseButton::Start() {
    _button = GetComponent<engine::Button>();
    _image = GetComponent<engine::Image>();
    if (engine::Image* image = _image.get()) _offColor = image->color;
    // The time scale outlives scenes: a level loaded while paused (a restart from a paused game) starts
    // paused, and the button shows it, so that one press runs time again.
    _isPaused = engine::Time::timeScale() == 0.0f;
    if (engine::Image* image = _image.get(); image && _isPaused) image->color = _onColor;
    if (engine::Button* b = _button.get()) b->onClick.AddListener<&PauseButton::PauseGame>(this);
    Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&PauseButton::ONLevelEnd>(this);
}

void PauseButton::PauseGame() {
    _isPaused = !_isPaused;
    engine::Time::set_timeScale(_isPaused ? 0.0f : 1.0f);
    if (engine::Image* image = _image.get()) image->color = _isPaused ? _onColor : _offColor;
    Managers::AudioManager::Instance()->PlayButtonClick();
}

void PauseButton::ONLevelEnd(bool) {
    if (engine::Button* b = _button.get()) b->onClick.RemoveListener<&PauseButton::PauseGame>(this);
}

}  // namespace UI
