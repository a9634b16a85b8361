#pragma once
// A source of pickups. When its scene loads it rolls once per entry whether that entry's copies will drop,
// makes them at once as its hidden, zero-scale children, and lets them all go when DropCollectibles is
// called. What calls it is the scene's business.

#include <vector>

#include "platform/core/GameObject.h"

class Collectible;

struct CollectibleData {
    engine::Ref<Collectible> collectible;  // the template to copy
    int dropAmount = 0;                    // copies a successful roll makes
    float dropProbability = 0.0f;          // 0..1: a roll strictly below it succeeds
};

class CollectibleExplosion : public engine::Component {
public:
    /// Activates and drops every pre-made copy, in the order they were made. Nothing when no roll won.
    void DropCollectibles();

    const std::vector<engine::Ref<Collectible>>& DroppingCollectibles() const { return droppingCollectibles; }

    std::vector<CollectibleData> collectibles;  // scene data

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<engine::Ref<Collectible>> droppingCollectibles;
};
