#pragma once
// Picks one variant of a body-part group when the zombie is built; the head group's pick becomes the
// zombie's visibility probe.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "zombies/ZombieLayout.h"

class ZombiePartRandomizer : public engine::Component {
public:
    void Awake() override;

    /// The group's direct children, in sibling order.
    void CacheParts();
    /// Shows exactly one part, chosen uniformly; the head group (sibling index 2 in the model) hands
    /// its pick's skinned mesh renderer to the zombie's controller.
    void RandomizePart();

    std::vector<engine::Ref<engine::GameObject>> parts;

    /// Sibling index of the head group within the model.
    static constexpr int kHeadGroupIndex = ZombieLayout::kHeadGroup;
};
