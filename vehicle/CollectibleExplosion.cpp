#include "vehicle/CollectibleExplosion.h"

#include "platform/core/Random.h"
#include "vehicle/Collectible.h"

using namespace engine;

void CollectibleExplosion::Awake() {
    droppingCollectibles.clear();
    Transform* source = transform();
    for (const CollectibleData& entry : collectibles) {
        // One roll decides all the copies of an entry.
        if (!(Random::value() < entry.dropProbability)) continue;
        const Collectible* original = entry.collectible.get();
        if (!original) continue;
        for (int i = 0; i < entry.dropAmount; ++i) {
            GameObject* copy = GameObject::Instantiate(original->gameObject(), source->position(),
                                                       Quaternion::identity(), source);
            auto* pickup = copy->GetComponent<Collectible>();
            pickup->transform()->set_localScale(Vector3::zero());
            pickup->CacheComponents();
            droppingCollectibles.emplace_back(pickup);
        }
    }
}

void CollectibleExplosion::Start() {
    for (const auto& ref : droppingCollectibles)
        if (Collectible* pickup = ref.get()) pickup->CacheCollectible();
}

void CollectibleExplosion::DropCollectibles() {
    for (const auto& ref : droppingCollectibles) {
        Collectible* pickup = ref.get();
        if (!pickup) continue;
        pickup->gameObject()->SetActive(true);
        pickup->Drop();
    }
}
