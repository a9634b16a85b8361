#pragma once
// Where StatData finds its parts, by child index below its own object.

struct StatDataLayout {
    static constexpr int kBar = 0;
    static constexpr int kValue = 1;
};
