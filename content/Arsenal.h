#pragma once
// What a level needs for the vehicle's arsenal: the projectile and impact-effect pools, and coin sources
// along the road.

#include "platform/spline/Spline.h"

namespace content {

/// Where a level's coin sources stand: `count` of them evenly from route fraction `first` to `last`,
/// alternately `side` units left and right of the centre line.
struct CoinSourceLayout {
    int count = 30;
    double first = 0.06;
    double last = 0.95;
    float side = 2.5f;
};

/// The level's projectile and impact-effect pools, sized for the turrets' busiest Weapon level.
void BuildArsenalPools();

/// Coin sources along `road`; each bursts as the vehicle is about to reach it.
void PlaceCoinSources(const engine::SplineComputer& road, const CoinSourceLayout& layout = {});

}  // namespace content
