#pragma once
// Where MoveCounter finds its label, by child index below its own object.

namespace UI {

struct MoveCounterLayout {
    static constexpr int kCountLabel = 0;
};

}  // namespace UI
