/*
 * Builds the zombies over many frames and lends them out by their active flag alone, with no
 * separate list of free ones. Building leaves each one inactive, a borrower activates it, and
 * deactivating it gives it back. The link is registered in Awake and withdrawn in OnDestroy before
 * the singleton base is torn down.
 */
#include "zombies/ZombiePool.h"

#include <stdexcept>
#include <string>

#include "core/PelkUtils.h"
#include "zombies/ZombieController.h"

ZombiePool::ZombiePool(const ZombiePool& other)
    : Singleton<ZombiePool>(other),
      Managers::ZombiePoolLink(),
      zombieTemplates(other.zombieTemplates),
      poolSize(other.poolSize) {}

void ZombiePool::Awake() {
    Singleton::Awake();
    if (IsInitialized() && Instance() == this) RegisterLink();
}

void ZombiePool::OnDestroy() {
    UnregisterLink();
    Singleton::OnDestroy();
}

engine::Task<> ZombiePool::InitializeZombiePool() {
    if (zombieTemplates.empty()) co_return;
    // Integer division drops the remainder: 1000 zombies over 3 templates gives 333 each, 999 in
    // all.
    const int perTemplate = poolSize / static_cast<int>(zombieTemplates.size());
    // This loop stays open across the yields below, so zombieTemplates must not change until the
    // task ends.
    for (const auto& ref : zombieTemplates) {
        for (int i = 0; i < perTemplate; ++i) {
            const engine::GameObject* original = ref.get();
            if (!original) throw std::runtime_error("ZombiePool: a zombie template is missing");
            engine::GameObject* instance = engine::GameObject::Instantiate(original, transform());
            // A template kept switched off still gives a zombie whose creation work ran before caching.
            if (!instance->activeSelf()) instance->SetActive(true);
            auto* zombie = instance->GetComponent<ZombieController>();
            if (!zombie)
                throw std::runtime_error("ZombiePool: template " + original->name() +
                                         " has no ZombieController");
            zombie->CacheComponents();
            instance->SetActive(false);
            auto* col = instance->GetComponent<engine::Collider>();
            if (!col)
                throw std::runtime_error("ZombiePool: template " + original->name() +
                                         " has no root collider");
            cachedZombies.emplace(col, zombie);
            zombiePool.push_back(zombie);
            co_await engine::Tasks::Yield();
        }
    }
    // Copies were added template by template; unshuffled, the first-free search would favour the
    // first template's kind.
    PelkUtils::Shuffle(zombiePool);
}

// Finding a zombie does not reserve it: the caller must activate it before the next call, or the
// same one is returned again.
ZombieController* ZombiePool::GetZombieFromPool() {
    for (ZombieController* zombie : zombiePool)
        if (!zombie->gameObject()->activeSelf()) return zombie;
    return nullptr;
}

void ZombiePool::ReturnAllZombiesToPool() {
    for (ZombieController* zombie : zombiePool) zombie->gameObject()->SetActive(false);
}
