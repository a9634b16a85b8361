#pragma once
// The vehicle's health and shield. Zombie damage comes through the hub; the shield takes it first, and
// health reaching zero fails the run once with the out-of-life event.

#include "platform/core/GameObject.h"
#include "vehicle/PlayerHealthBar.h"

class PlayerHealth : public engine::Component {
public:
    /// Handler of OnPlayerTakeDamage. Ignored once dead or out of gas.
    void TakeDamage(int damage);
    /// Handler of OnOutOfGas: the run has failed, so no more damage counts.
    void OnOutOfGas();
    /// Handler of ONLevelEnd: a won level stops listening to damage and gas.
    void ONLevelEnd(bool isSuccess);
    /// Reads health and shield from the stats; runs 0.1 s of game time after Start.
    void SetStats();

    int GetCurrentHealth() const { return currentHealth; }
    int GetCurrentShield() const { return currentShield; }
    int GetMaxHealth() const { return maxHealth; }
    int GetMaxShield() const { return maxShield; }
    bool IsDead() const { return isDead; }

    /// Scene data: the tutorial level drives with the highest stats.
    bool isTutorial = false;

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateHealth();
    void Death();

    int maxHealth = 0;
    int maxShield = 0;
    int currentShield = 0;
    engine::Ref<PlayerHealthBar> healthBar;
    int currentHealth = 0;
    bool isDead = false;
    bool isOutOfGas = false;
    bool _hasLevelEnded = false;
};
