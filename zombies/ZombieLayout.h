#pragma once
// The zombie template as ZombieController, ZombieAnimation and ZombieAdjuster address it, by child index
// below the root, and the head group below the model. Child 2 of the root is not addressed.

struct ZombieLayout {
    static constexpr int kModel = 0;
    static constexpr int kBlood = 1;
    static constexpr int kShadow = 3;     // the fake shadow
    static constexpr int kHeadGroup = 2;  // under the model: the head variants
};
