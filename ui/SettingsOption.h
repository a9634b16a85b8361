#pragma once
// One settings toggle (sound, music or vibration): remembers its state in the preference store,
// applies it when its scene starts and on every press, and slides its knob to the new side.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// Sits on an object with a Button and an Image. Its knob by child index: SettingsOptionLayout.
class SettingsOption final : public engine::Component {
public:
    /// Scene data: the image's colour while the setting is on / off.
    engine::Color onColor = engine::Color::green();
    engine::Color offColor = engine::Color::red();
    /// Scene data: exactly one says what the option controls.
    bool sound = false;
    bool music = false;
    bool vibration = false;

    static constexpr const char* kSoundKey = "SoundSetting";  // 0 on, 1 off; anything else reads as on
    static constexpr const char* kMusicKey = "MusicSetting";
    static constexpr const char* kVibrationKey = "VibrationSetting";
    static constexpr float kKnobX = 60.0f;         // +x on, -x off, in the knob's local units
    static constexpr float kSlideSeconds = 0.35f;  // unscaled: the knob slides while paused too

    bool isOff() const { return _isOff; }

protected:
    void Start() override;

private:
    void OnClick();
    void Colour();
    engine::Routine HandleMovementRoutine(bool isOff);
    void PutKnob(float x);

    engine::Ref<engine::Button> _thisButton;
    bool _isOff = false;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::RectTransform> _handle;
    engine::Vector3 _handleCurrentPosition;
    bool _canPress = false;
};
