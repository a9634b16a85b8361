#pragma once
// Health and shield bars floating over the vehicle, each labelled "current/total", turned to the camera.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

/// The health bar and the shield bar, each with its label, by child index: PlayerHealthBarLayout.
class PlayerHealthBar : public engine::Component {
public:
    void SetHealth(float currentHealth, int totalHealth);
    /// A spent or absent shield hides the shield bar for the rest of the level.
    void SetShield(float currentShield, int totalShield);

protected:
    void Start() override;
    void Update() override;

private:
    void Write(engine::Text* label, float current, int total);

    std::string builder;  // reused for every label
    engine::Ref<engine::PercentProgressBar> healthBar;
    engine::Ref<engine::PercentProgressBar> shieldBar;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> shieldText;
    engine::Ref<engine::Camera> cam;
};
