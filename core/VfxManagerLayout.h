#pragma once
// Where VfxManager finds its particle system, by child index below its own object.

namespace Managers {

struct VfxManagerLayout {
    static constexpr int kParticle = 0;
};

}  // namespace Managers
