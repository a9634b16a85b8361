#pragma once
// Where PlayerFollower finds what it follows, by child index below its own parent.

namespace Utilities {

struct PlayerFollowerLayout {
    static constexpr int kPlayer = 0;
};

}  // namespace Utilities
