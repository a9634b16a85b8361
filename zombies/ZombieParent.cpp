#include "zombies/ZombieParent.h"

#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Random.h"

using namespace engine;

void ZombieParent::Start() {
    Invoke("SetTotalZombie", 0.1f, [this] { SetTotalZombie(); });
    LevelStats::Reset();
}

int ZombieParent::GetDamageRange() const {
    return Random::Range(damageGivenRange.x, damageGivenRange.y + 1);
}

int ZombieParent::GetVehicleDamageRange() const {
    return Random::Range(vehicleDamageTakenRange.x, vehicleDamageTakenRange.y + 1);
}

void ZombieParent::SetTotalZombie() {
    Managers::EventManager::Instance()->ONOnSetTotalZombie(transform()->childCount());
}
