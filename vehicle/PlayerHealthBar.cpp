#include "vehicle/PlayerHealthBar.h"

#include <charconv>

#include "core/TransformExtensions.h"

using namespace engine;

namespace {
Text* LabelOf(PercentProgressBar* bar) {
    Transform* t = bar ? bar->transform() : nullptr;
    return t && t->childCount() > 2 ? t->GetChild(2)->gameObject()->GetComponent<Text>() : nullptr;
}
PercentProgressBar* BarAt(Transform* t, int index) {
    return t->childCount() > index ? t->GetChild(index)->gameObject()->GetComponent<PercentProgressBar>()
                                   : nullptr;
}
}  // namespace

void PlayerHealthBar::Start() {
    builder.clear();
    cam = Camera::main();
    healthBar = BarAt(transform(), 0);
    shieldBar = BarAt(transform(), 1);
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
