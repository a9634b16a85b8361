#pragma once
// The garage's way back: preloads the level that led here as soon as the garage opens and lets it in on
// the first tap.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

/// Sits on an object with a Button.
class ReturnButton final : public engine::Component {
protected:
    void Start() override;

private:
    void ReturnToGame();

    engine::Ref<engine::Button> button;
    bool isClicked = false;  // set by the first tap; later taps do nothing
};
