#include "ui/SettingsOption.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "platform/sdk/Haptics.h"
#include "platform/storage/Preferences.h"
#include "ui/SettingsOptionLayout.h"

using engine::Haptics;
using engine::Preferences;

namespace {
constexpr int kOff = 1;
constexpr int kOn = 0;
}  // namespace

void SettingsOption::Start() {
    _thisButton = GetComponent<engine::Button>();
    if (engine::Button* b = _thisButton.get()) b->onClick.AddListener<&SettingsOption::OnClick>(this);
    _buttonImage = GetComponent<engine::Image>();
    _handle = engine::ComponentAt<engine::RectTransform>(transform(), {SettingsOptionLayout::kKnob});
    if (engine::RectTransform* knob = _handle.get())
        _handleCurrentPosition = knob->transform()->localPosition();

    bool hasFlag = true;
    if (sound) {
        _isOff = Preferences::GetInt(kSoundKey, kOn) == kOff;
        if (_isOff) Managers::AudioManager::Instance()->MuteSoundAtOnce(true);  // before the level is heard
    } else if (vibration) {
        _isOff = Preferences::GetInt(kVibrationKey, kOn) == kOff;
        Haptics::set_hapticsEnabled(!_isOff);
    } else if (music) {
        _isOff = Preferences::GetInt(kMusicKey, kOn) == kOff;
        if (_isOff) Managers::AudioManager::Instance()->MuteMusicAtOnce(true);
    } else {
        hasFlag = false;
    }
    Colour();
    if (hasFlag) PutKnob(_isOff ? -kKnobX : kKnobX);
    _canPress = true;
}

void SettingsOption::Colour() {
    if (engine::Image* image = _buttonImage.get()) image->color = _isOff ? offColor : onColor;
}

void SettingsOption::PutKnob(float x) {
    if (engine::RectTransform* knob = _handle.get())
        knob->transform()->set_localPosition({x, _handleCurrentPosition.y, _handleCurrentPosition.z});
}

void SettingsOption::OnClick() {
    if (!_canPress) return;
    _canPress = false;
    Managers::AudioManager::Instance()->PlayButtonClick();
    Haptics::PlayPreset(engine::HapticPreset::Selection);
    // An option that controls nothing stays locked after its first press.
    if (!sound && !music && !vibration) return;
    _isOff = !_isOff;
    Colour();
    if (sound) {
        Managers::AudioManager::Instance()->MuteSound(_isOff);
        Preferences::SetInt(kSoundKey, _isOff ? kOff : kOn);
    } else if (music) {
        Managers::AudioManager::Instance()->MuteMusic(_isOff);
        Preferences::SetInt(kMusicKey, _isOff ? kOff : kOn);
    } else {
        Haptics::set_hapticsEnabled(!_isOff);
        Preferences::SetInt(kVibrationKey, _isOff ? kOff : kOn);
    }
    StartCoroutine(HandleMovementRoutine(_isOff));
}

engine::Routine SettingsOption::HandleMovementRoutine(bool isOff) {
    if (engine::RectTransform* knob = _handle.get())
        _handleCurrentPosition = knob->transform()->localPosition();
    float elapsed = 0.0f;
    while (elapsed <= kSlideSeconds) {
        const float p = elapsed / kSlideSeconds;
        const float e = -(p * (p - 2.0f));
        const float d = e < 0.0f ? 0.0f : 2.0f * kKnobX * std::min(e, 1.0f);
        PutKnob(isOff ? kKnobX - d : d - kKnobX);
        elapsed += engine::Time::unscaledDeltaTime();  // slides while paused too: it sits in a popup
        co_await engine::NextFrame{};
    }
    PutKnob(isOff ? -kKnobX : kKnobX);
    _canPress = true;
}
