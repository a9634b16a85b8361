#pragma once
// A HUD button that switches the mixer between two snapshots of its own; nothing is saved, and the
// settings toggles know nothing of it. It stops answering when the level ends.

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Button and an Image.
class MuteButton final : public engine::Component {
public:
    /// Scene data: the button's own snapshots, apart from the audio manager's.
    std::shared_ptr<engine::AudioMixerSnapshot> normalSnapshot;
    std::shared_ptr<engine::AudioMixerSnapshot> mutedSnapshot;

    static constexpr float kTransitionSeconds = 0.2f;

    bool isMuted() const { return _isMuted; }

protected:
    void Start() override;

private:
    void MuteSound();
    void ONLevelEnd(bool isSuccess);

    engine::Ref<engine::Button> _button;
    bool _isMuted = false;
    engine::Ref<engine::Image> _image;
    engine::Color _offColor;
    const engine::Color _onColor{1, 0, 0, 1};
};

}  // namespace UI
