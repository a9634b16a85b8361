#pragma once
// Where LevelNumber finds its label, by child index below its own object.

struct LevelNumberLayout {
    static constexpr int kLabel = 0;
};
