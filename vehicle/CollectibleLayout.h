#pragma once
// Where a Collectible finds its trail, by child index below its own object.

struct CollectibleLayout {
    static constexpr int kTrail = 0;
};
