#include "vehicle/PlayerHealth.h"

#include "core/EventManager.h"
#include "economy/PlayerStatManager.h"
#include "vehicle/PlayerHealthBar.h"

using Managers::EventManager;

void PlayerHealth::Awake() {
    healthBar = GetComponentInChildren<PlayerHealthBar>();
}

void PlayerHealth::Start() {
    EventManager* hub = EventManager::Instance();
    hub->OnPlayerTakeDamage.Subscribe<&PlayerHealth::TakeDamage>(this);
    hub->OnOutOfGas.Subscribe<&PlayerHealth::OnOutOfGas>(this);
    hub->ONLevelEnd.Subscribe<&PlayerHealth::ONLevelEnd>(this);
    Invoke("SetStats", 0.1f, [this] { SetStats(); });
}

void PlayerHealth::SetStats() {
    PlayerStatManager* stats = PlayerStatManager::Instance();
    maxHealth = isTutorial ? stats->GetMaximumStat(StatType::Health) : stats->GetStat(StatType::Health);
    maxShield = isTutorial ? stats->GetMaximumStat(StatType::Shield) : stats->GetStat(StatType::Shield);
    currentShield = maxShield;
    currentHealth = maxHealth;
    UpdateHealth();
}

void PlayerHealth::TakeDamage(int damage) {
    if (isOutOfGas || isDead) return;
    int rest = currentShield - damage;
    if (rest < 0) {
        currentShield = 0;
        currentHealth += rest;  // only what the shield could not hold
    } else {
        currentShield = rest;
    }
    UpdateHealth();
    if (currentHealth <= 0) Death();
}

void PlayerHealth::UpdateHealth() {
    if (currentHealth < 0)
        currentHealth = 0;
    else if (currentHealth > maxHealth)
        currentHealth = maxHealth;
    if (PlayerHealthBar* bar = healthBar.get()) {
        bar->SetHealth(static_cast<float>(currentHealth), maxHealth);
        bar->SetShield(static_cast<float>(currentShield), maxShield);
    }
}

void PlayerHealth::Death() {
    if (_hasLevelEnded) return;
    isDead = true;
    EventManager::Instance()->ONOnOutOfLife();
}

void PlayerHealth::OnOutOfGas() {
    isOutOfGas = true;
}

void PlayerHealth::ONLevelEnd(bool isSuccess) {
    if (!isSuccess) return;
    _hasLevelEnded = true;
    EventManager* hub = EventManager::Instance();
    hub->OnPlayerTakeDamage.Unsubscribe<&PlayerHealth::TakeDamage>(this);
    hub->OnOutOfGas.Unsubscribe<&PlayerHealth::OnOutOfGas>(this);
}
