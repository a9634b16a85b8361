#pragma once
// One attachment's parameters, shared by value: the content fills one record per slot variant.

#include "core/GameEnums.h"

struct AttachmentData {
    SlotType slotType = SlotType::Front;
    bool isAttacking = false;
    float damage = 0.0f;  // unused: a projectile hit always kills
    int targetCount = 1;  // most zombies one shot takes [Limit: >= 1]
    ProjectileType projectileType = ProjectileType::Basic;
    float projectileSpeed = 0.0f;  // units per second
    int id = 0;
    int shield = 0;
    int health = 0;
    bool isExplosion = false;      // the shot explodes at its first hit
    float explosionRadius = 0.0f;  // world units
    float attackRate = 0.0f;       // seconds from the end of one shot to the earliest start of the next
    float attackRange = 0.0f;      // radius of the target query around the vehicle, world units
};
