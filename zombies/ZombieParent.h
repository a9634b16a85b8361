#pragma once
// The level's zombie tuning, read by every zombie a spawn point below it re-arms. Its start resets the
// level's kill and distance counters.

#include "platform/core/GameObject.h"

class ZombieParent : public engine::Component {
public:
    /// Whole-number range with both ends included.
    struct IntRange {
        int x = 0;
        int y = 0;
    };

    void Start() override;

    float GetChasingDistance() const { return static_cast<float>(chasingDistance); }
    /// Damage of one zombie strike, damageGivenRange.x..y inclusive.
    int GetDamageRange() const;
    /// Damage to the vehicle for running a zombie over, vehicleDamageTakenRange.x..y inclusive.
    int GetVehicleDamageRange() const;
    /// Raises OnSetTotalZombie with the number of spawn points (direct children).
    void SetTotalZombie();

    IntRange damageGivenRange{1, 50};
    IntRange vehicleDamageTakenRange{1, 50};
    int chasingDistance = 0;  // world units, horizontal
};
