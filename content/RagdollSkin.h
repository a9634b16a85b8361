#pragma once
// Stands in for skinning on the block-built zombies: each body-part group keeps its rest offset from one
// ragdoll bone, so the visible parts fall with the bones when the ragdoll takes over.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"

namespace content {

/// On the model (child 0 of a zombie). Bind the part groups to bones before the model wakes.
class RagdollSkin final : public engine::Component {
public:
    struct Binding {
        engine::Ref<engine::Transform> part;
        engine::Ref<engine::Transform> bone;
        engine::Vector3 offsetPosition{};     // the part's position in the bone's space, at rest
        engine::Quaternion offsetRotation{};  // the part's rotation relative to the bone, at rest
    };
    std::vector<Binding> bindings;

    void Bind(engine::Transform* part, engine::Transform* bone);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// The versions of a binding's bone and part when the part was last posed. A part posed in the model's
    /// space counts them from the model's version: a move of the model, or above it, leaves it in place.
    struct Posed {
        bool valid = false;
        bool inModel = false;
        std::uint32_t bone = 0, part = 0;
    };
    std::vector<Posed> posed_;     // one per binding
    std::uint32_t hierarchy_ = 0;  // the model's hierarchy version they were taken at
};

}  // namespace content
