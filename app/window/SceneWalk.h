#pragma once
// Walks the loaded scenes' active objects depth first, the object before its children, and hands each
// component to `fn` (enabled or not). Read-only: drawing must not change the hierarchy meanwhile.
// The same set and order as Runtime::VisitActiveComponents, without its per-node parent checks.

#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace window {

namespace detail {
template <class Fn>
void WalkActive(engine::GameObject* go, Fn& fn) {
    if (!go->activeSelf()) return;
    for (const auto& c : go->components()) fn(c.get());
    engine::Transform* t = go->transform();
    for (int i = 0, n = t->childCount(); i < n; ++i) WalkActive(t->GetChild(i)->gameObject(), fn);
}
}  // namespace detail

template <class Fn>
void ForEachActiveComponent(Fn&& fn) {
    for (engine::Scene* s : engine::Runtime::Current().loadedScenes())
        for (engine::GameObject* root : s->rootObjects()) detail::WalkActive(root, fn);
}

/// The enabled root canvases on active root objects, in scene and root order.
template <class Fn>
void ForEachRootCanvas(Fn&& fn) {
    for (engine::Scene* s : engine::Runtime::Current().loadedScenes())
        for (engine::GameObject* root : s->rootObjects())
            if (root->activeSelf())
                if (auto* canvas = root->GetComponent<engine::Canvas>();
                    canvas && canvas->isActiveAndEnabled())
                    fn(canvas);
}

}  // namespace window
