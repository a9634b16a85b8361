#include "ui/MuteButton.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"

namespace UI {

void MuteButton::Start() {
    _button = GetComponent<engine::Button>();
    _image = GetComponent<engine::Image>();
    if (engine::Image* image = _image.get()) _offColor = image->color;
    if (engine::Button* b = _button.get()) b->onClick.AddListener<&MuteButton::MuteSound>(this);
    Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&MuteButton::ONLevelEnd>(this);
}

void MuteButton::MuteSound() {
    _isMuted = !_isMuted;
    if (engine::Image* image = _image.get()) image->color = _isMuted ? _onColor : _offColor;
    if (const auto& target = _isMuted ? mutedSnapshot : normalSnapshot)
        Managers::AudioManager::TransitionTo(*target, kTransitionSeconds);
    Managers::AudioManager::Instance()->PlayButtonClick();
}

void MuteButton::ONLevelEnd(bool) {
    if (engine::Button* b = _button.get()) b->onClick.RemoveListener<&MuteButton::MuteSound>(this);
}

}  // namespace UI
