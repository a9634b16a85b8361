#include "platform/core/GameObject.h"

#include <cassert>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

using detail::RuntimeAccess;

// ---- Object ----

namespace {
std::atomic<std::uint64_t> g_nextObjectId{1};
}

Object::Object() : life_(std::make_shared<detail::Life>(this)), id_(g_nextObjectId.fetch_add(1)) {}
Object::~Object() {
    MarkDestroyed();
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    RuntimeAccess::Of(Runtime::Current()).QueueDestroy(obj, delay);
    // The subtree changes shape at the frame's destruction; caches over it look again from now on.
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (const Transform* p = go->transform()->parent()) p->gameObject()->TouchHierarchy();
    } else if (auto* c = dynamic_cast<Component*>(obj); c && c->gameObject()) {
        c->gameObject()->TouchHierarchy();
    }
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + go->name());
        return;
    }
    RuntimeAccess::Of(Runtime::Current()).MoveToPersistent(go);
}

// ---- clone context ----

namespace detail {
struct CloneContext {
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<void*, void (*)(void*, CloneContext*)>> refs;
};
namespace {
thread_local CloneContext* t_clone = nullptr;
}
CloneContext* ActiveCloneContext() {
    return t_clone;
}
void RegisterClonedRef(CloneContext* ctx, void* ref, void (*remap)(void*, CloneContext*)) {
    ctx->refs.emplace_back(ref, remap);
}
Object* RemapTarget(CloneContext* ctx, Object* original) {
    auto it = ctx->map.find(original);
    return it == ctx->map.end() ? nullptr : it->second;
}
}  // namespace detail

// ---- GameObject ----

GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& rt = RuntimeAccess::Of(Runtime::Current());
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->name_ = std::move(name);
    GameObject* raw = rt.Adopt(std::move(go));
    Scene* scene = rt.sceneForNewObjects();
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        parent->gameObject()->TouchHierarchy();
    } else {
        scene->AddRoot(raw);
        raw->scene_ = scene;
    }
    return raw;
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent_) t = t->parent_;
    return t->gameObject()->scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent_)
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    auto& rt = RuntimeAccess::Of(Runtime::Current());
    bool parentActive = !transform_->parent_ || transform_->parent_->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    if (!parentActive) return;
    if (value)
        rt.ActivateTree(this);
    else
        rt.DeactivateTree(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    TouchHierarchy();
    RuntimeAccess::Of(Runtime::Current()).OnComponentAttached(raw);
    return raw;
}

void GameObject::TouchHierarchy() {
    for (GameObject* g = this;;) {
        ++g->hierarchyVersion_;
        const Transform* p = g->transform_->parent_;
        if (!p) return;
        g = p->gameObject();
    }
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    auto& rt = RuntimeAccess::Of(Runtime::Current());
    detail::CloneContext ctx;
    ++rt.deferActivation;
    detail::CloneContext* prev = detail::t_clone;

    // First pass: copy objects and components, recording every reference copied along.
    std::function<GameObject*(const GameObject*, Transform*)> copy = [&](const GameObject* src,
                                                                         Transform* dstParent) {
        GameObject* dst = Create(src->name_, dstParent);
        dst->activeSelf_ = src->activeSelf_;
        dst->layer = src->layer;
        dst->tag = src->tag;
        Transform* st = src->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        dt->MarkDirty();
        ctx.map[const_cast<GameObject*>(src)] = dst;
        ctx.map[st] = dt;
        for (std::size_t i = 1; i < src->components_.size(); ++i) {
            const Component* sc = src->components_[i].get();
            if (sc->destroyQueued_) continue;
            if (!sc->cloner_) {
                Log::Error("Component on " + src->name_ + " cannot be copied; skipped in the copy");
                continue;
            }
            detail::t_clone = &ctx;
            std::unique_ptr<Component> dc = sc->cloner_(*sc);
            detail::t_clone = prev;
            dc->cloner_ = sc->cloner_;
            ctx.map[const_cast<Component*>(sc)] = dc.get();
            dc->gameObject_ = dst;
            dst->components_.push_back(std::move(dc));
        }
        for (Transform* child : st->children_) copy(child->gameObject(), dt);
        return dst;
    };
    GameObject* root = copy(original, nullptr);
    detail::t_clone = prev;
    for (auto& [ref, remap] : ctx.refs) remap(ref, &ctx);

    if (parent) root->transform_->SetParent(parent, false);
    root->TouchHierarchy();  // the copies' components were placed without AttachComponent
    // Attach the copied components to the runtime (lists, awake) as a freshly built tree.
    std::function<void(GameObject*)> attach = [&](GameObject* go) {
        for (std::size_t i = 1; i < go->components_.size(); ++i)
            rt.OnComponentAttached(go->components_[i].get());
        for (Transform* child : go->transform_->children_) attach(child->gameObject());
    };
    attach(root);
    --rt.deferActivation;
    if (rt.deferActivation == 0) rt.ActivateTree(root);
    return root;
}

GameObject* GameObject::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
    if (!original) return nullptr;
    auto& rt = RuntimeAccess::Of(Runtime::Current());
    ++rt.deferActivation;
    GameObject* go = Instantiate(original, parent);
    go->transform_->SetPositionAndRotation(position, rotation);
    --rt.deferActivation;
    if (rt.deferActivation == 0) rt.ActivateTree(go);
    return go;
}

}  // namespace engine
