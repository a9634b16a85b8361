#pragma once
// A HUD button that stops game time (time scale 0) and starts it again. It stops answering when the
// level ends, leaving the time scale as it was.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Button and an Image.
class PauseButton final : public engine::Component {
public:
    bool isPaused() const { return _isPaused; }

protected:
    void Start() override;

private:
    void PauseGame();
    void ONLevelEnd(bool isSuccess);

    engine::Ref<engine::Button> _button;
    bool _isPaused = false;
    engine::Ref<engine::Image> _image;
    engine::Color _offColor;
    const engine::Color _onColor{1, 0, 0, 1};
};

}  // namespace UI
