#pragma once
// The tap-to-start overlay: a tap announces the level start and removes the overlay.

#include "platform/core/GameObject.h"

/// Sits on an object with a Button.
class StartButton final : public engine::Component {
public:
    /// Click handler of the button on the same object.
    void StartGame();

protected:
    void Start() override;
};
