#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

namespace {
std::uint64_t g_transformChanges = 0;

/// a * b for two transforms (bottom rows 0 0 0 1): the full product without the terms that are zero,
/// summed in the same order, so the values match it.
Matrix4x4 MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row) {
            float s = a.m[0][row] * b.m[c][0] + a.m[1][row] * b.m[c][1] + a.m[2][row] * b.m[c][2];
            if (c == 3) s += a.m[3][row];
            r.m[c][row] = s;
        }
    return r;
}
}  // namespace

std::uint64_t Transform::changeCount() {
    return g_transformChanges;
}

void Transform::MarkDirty() {
    ++g_transformChanges;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    hasChanged = true;
    ++version_;
    dirty_ = true;
    rotationDirty_ = true;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) parent_->UpdateWorld();
    if (localRotation_ == Quaternion::identity()) {
        // Most parts sit unturned under their parent: the local matrix is a scale and a shift, and of the
        // product's rotation columns only one term each is not zero (the same values as the full product).
        const Vector3 s = localScale_, t = localPosition_;
        if (!parent_) {
            world_ = Matrix4x4{};
            world_.m[0][0] = s.x;
            world_.m[1][1] = s.y;
            world_.m[2][2] = s.z;
            world_.m[3][0] = t.x, world_.m[3][1] = t.y, world_.m[3][2] = t.z;
        } else {
            const Matrix4x4& a = parent_->world_;
            for (int row = 0; row < 3; ++row) {
                world_.m[0][row] = a.m[0][row] * s.x;
                world_.m[1][row] = a.m[1][row] * s.y;
                world_.m[2][row] = a.m[2][row] * s.z;
                world_.m[3][row] = a.m[0][row] * t.x + a.m[1][row] * t.y + a.m[2][row] * t.z + a.m[3][row];
            }
            world_.m[0][3] = world_.m[1][3] = world_.m[2][3] = 0.0f;
            world_.m[3][3] = 1.0f;
        }
    } else {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? MultiplyAffine(parent_->world_, local) : local;
    }
    dirty_ = false;
}

// Apart from the matrix: most transforms are only drawn, and drawing needs no world rotation.
void Transform::UpdateRotation() const {
    if (!rotationDirty_) return;
    if (parent_) {
        parent_->UpdateRotation();
        worldRotation_ = Quaternion::Normalize(parent_->worldRotation_ * localRotation_);
    } else {
        worldRotation_ = localRotation_;
    }
    rotationDirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return {world_.m[3][0], world_.m[3][1], world_.m[3][2]};
}

Quaternion Transform::rotation() const {
    UpdateRotation();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// A write that leaves the local values as they were is no change: versions stay, nothing below is marked.
void Transform::set_localPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::set_localRotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkDirty();
}
void Transform::set_localScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::LocalPositionFor(Vector3 worldPosition) const {
    return parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::LocalRotationFor(Quaternion unitWorldRotation) const {
    return parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * unitWorldRotation)
                   : unitWorldRotation;
}

// The world values are compared first while they are fresh: the way back to local values through the
// parent need not land on the very same floats.
bool Transform::WorldPositionIs(Vector3 p) const {
    return !dirty_ && p == Vector3{world_.m[3][0], world_.m[3][1], world_.m[3][2]};
}

void Transform::set_position(Vector3 p) {
    if (WorldPositionIs(p)) return;
    set_localPosition(LocalPositionFor(p));
}

void Transform::set_rotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    if (!rotationDirty_ && q == worldRotation_) return;
    const Quaternion local = LocalRotationFor(q);
    if (local == localRotation_) return;
    localRotation_ = local;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    q = Quaternion::Normalize(q);
    if (WorldPositionIs(p) && !rotationDirty_ && q == worldRotation_) return;
    const Quaternion rotation = LocalRotationFor(q);
    const Vector3 position = LocalPositionFor(p);
    if (rotation == localRotation_ && position == localPosition_) return;
    localRotation_ = rotation;
    localPosition_ = position;
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Avoids a full inverse for the common unscaled case.
    Vector3 s = lossyScale();
    Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
    return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void Transform::Rotate(Vector3 euler, bool relativeToWorld) {
    Quaternion r = Quaternion::Euler(euler);
    if (relativeToWorld)
        set_rotation(r * rotation());
    else
        set_localRotation(localRotation_ * r);
}

void Transform::Rotate(Vector3 axis, float degrees, bool relativeToWorld) {
    if (relativeToWorld)
        set_rotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    else
        set_localRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
}

void Transform::Translate(Vector3 d, bool relativeToWorld) {
    set_position(position() + (relativeToWorld ? d : TransformDirection(d)));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        if (!s) return 0;
        auto& roots = s->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        // A root's index is its place among its scene's roots.
        Scene* s = gameObject()->scene_;
        if (!s) return;
        auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        if (it == roots.end()) return;
        roots.erase(it);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, gameObject());
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name() == childName) return c;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* oldScene = go->scene();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        parent_->gameObject()->TouchHierarchy();
    } else if (oldScene) {
        oldScene->RemoveRoot(go);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        go->TouchHierarchy();
        go->scene_ = nullptr;
    } else {
        Scene* s = oldScene ? oldScene : detail::RuntimeAccess::Of(Runtime::Current()).sceneForNewObjects();
        s->AddRoot(go);
        go->scene_ = s;
    }
    if (worldPositionStays) {
        dirty_ = rotationDirty_ = true;
        if (parent) {
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * wr);
            Vector3 ps = parent->lossyScale();
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
            localPosition_ = parent->InverseTransformPoint(wp);
        } else {
            localRotation_ = wr;
            localScale_ = ws;
            localPosition_ = wp;
        }
    }
    MarkDirty();
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) {
        auto& rt = detail::RuntimeAccess::Of(Runtime::Current());
        if (nowActive)
            rt.ActivateTree(go);
        else
            rt.DeactivateTree(go);
    }
}

}  // namespace engine
