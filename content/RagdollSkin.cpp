#include "content/RagdollSkin.h"

namespace content {

void RagdollSkin::Bind(engine::Transform* part, engine::Transform* bone) {
    bindings.push_back(Binding{part, bone, {}, {}});
}

void RagdollSkin::Awake() {
    // The offsets are taken from this copy's own rest pose.
    for (Binding& b : bindings) {
        if (!b.part || !b.bone) continue;
        b.offsetPosition = b.bone->InverseTransformPoint(b.part->position());
        b.offsetRotation = engine::Quaternion::Inverse(b.bone->rotation()) * b.part->rotation();
    }
}

void RagdollSkin::LateUpdate() {
    for (const Binding& b : bindings) {
        engine::Transform* part = b.part.get();
        engine::Transform* bone = b.bone.get();
        if (!part || !bone) continue;
        part->SetPositionAndRotation(bone->TransformPoint(b.offsetPosition), bone->rotation() * b.offsetRotation);
    }
}

}  // namespace content
