#include "vehicle/PlayerHealthBar.h"

#include <charconv>

#include "core/TransformExtensions.h"
#include "platform/core/ChildPath.h"
#include "vehicle/PlayerHealthBarLayout.h"

using namespace engine;

namespace {
using L = PlayerHealthBarLayout;

Text* LabelOf(PercentProgressBar* bar) {
    return bar ? ComponentAt<Text>(bar->transform(), {L::kLabel}) : nullptr;
}
}  // namespace

void PlayerHealthBar::Start() {
    builder.clear();
    cam = Camera::main();
    healthBar = ComponentAt<PercentProgressBar>(transform(), {L::kHealthBar});
    shieldBar = ComponentAt<PercentProgressBar>(transform(), {L::kShieldBar});
    healthText = LabelOf(healthBar.get());
    shieldText = LabelOf(shieldBar.get());
    if (healthBar) healthBar->set_value(1.0f);
}

void PlayerHealthBar::Update() {
    if (cam) TransformExtensions::LookAtCamera(transform(), cam.get());
}

void PlayerHealthBar::SetHealth(float currentHealth, int totalHealth) {
    if (healthBar)
        healthBar->set_value(totalHealth == 0 ? 0.0f : currentHealth / static_cast<float>(totalHealth));
    Write(healthText.get(), currentHealth, totalHealth);
}

void PlayerHealthBar::SetShield(float currentShield, int totalShield) {
    if (currentShield <= 0.0f || totalShield <= 0) {
        if (shieldBar) shieldBar->gameObject()->SetActive(false);
        return;
    }
    if (shieldBar) shieldBar->set_value(currentShield / static_cast<float>(totalShield));
    Write(shieldText.get(), currentShield, totalShield);
}

void PlayerHealthBar::Write(Text* label, float current, int total) {
    if (!label) return;
    char digits[32];
    builder.clear();
    builder.append(digits, std::to_chars(digits, digits + sizeof digits, current).ptr);
    builder += '/';
    builder.append(digits, std::to_chars(digits, digits + sizeof digits, total).ptr);
    label->text = builder;
}
