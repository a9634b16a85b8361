#include "content/RagdollSkin.h"

namespace content {

namespace {

/// Pose of `t` in the space of its ancestor `root` (the bone's scale kept for its points), from local
/// values alone: no world matrix is worked out, and while the bones rest it comes out bit for bit the same
/// each frame, so the parts' writes are skipped.
struct Chain {
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 Point(engine::Vector3 p) const {
        return position + rotation * engine::Vector3::Scale(scale, p);
    }
};

bool ChainTo(const engine::Transform* t, const engine::Transform* root, Chain& out) {
    Chain c;
    for (; t && t != root; t = t->parent()) {
        const engine::Vector3 s = t->localScale();
        if (s.x != s.y || s.y != s.z) return false;  // a sheared chain has no such pose
        // c = local(t) * c
        c.position =
            t->localPosition() + t->localRotation() * engine::Vector3::Scale(t->localScale(), c.position);
        c.rotation = t->localRotation() * c.rotation;
        c.scale = engine::Vector3::Scale(t->localScale(), c.scale);
    }
    if (t != root) return false;
    out = c;
    return true;
}

}  // namespace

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
    posed_.assign(bindings.size(), Posed{});
}

void RagdollSkin::LateUpdate() {
    const engine::Transform* model = transform();
    // A part or bone that joined or left the model's tree takes the other way of posing.
    const std::uint32_t hierarchy = gameObject()->hierarchyVersion();
    if (posed_.size() != bindings.size() || hierarchy != hierarchy_) {
        posed_.assign(bindings.size(), Posed{});
        hierarchy_ = hierarchy;
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        engine::Transform* part = b.part.get();
        engine::Transform* bone = b.bone.get();
        if (!part || !bone) continue;
        // Bones at rest: the part already stands where it would be put again.
        Posed& posed = posed_[i];
        const std::uint32_t base = posed.inModel ? model->version() : 0u;
        if (posed.valid && bone->version() - base == posed.bone && part->version() - base == posed.part)
            continue;
        Chain chain;
        posed.inModel = part->parent() == model && ChainTo(bone, model, chain);
        if (posed.inModel) {
            part->set_localPosition(chain.Point(b.offsetPosition));
            part->set_localRotation(chain.rotation * b.offsetRotation);
        } else {
            part->SetPositionAndRotation(bone->TransformPoint(b.offsetPosition),
                                         bone->rotation() * b.offsetRotation);
        }
        const std::uint32_t now = posed.inModel ? model->version() : 0u;
        posed.valid = true;
        posed.bone = bone->version() - now;
        posed.part = part->version() - now;
    }
}

}  // namespace content
