#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/detail/Listed.h"
#include "platform/ui/Widgets.h"

namespace engine {

namespace {

// Draw order key: canvas sorting order, then depth-first hierarchy order (later draws on top).
struct Hit {
    GameObject* go;
    int sortingOrder;
    std::vector<int> path;
};

std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    for (const Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    int sceneIndex = 0;
    auto scenes = Runtime::Current().loadedScenes();
    Scene* own = go->scene();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == own) sceneIndex = static_cast<int>(i);
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

bool DrawnAfter(const Hit& a, const Hit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
}

template <class H>
GameObject* FindReceiver(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

// Calls every enabled receiver on one object; receivers may destroy or switch off others meanwhile.
template <class H, class Fn>
void Deliver(GameObject* go, Fn fn) {
    if (!go) return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}

}  // namespace

EventSystem& EventSystem::Current() {
    return Runtime::Current().Get<EventSystem>();
}

EventSystem::~EventSystem() {
    // Graphics still listed outlive us only at teardown: they just forget us.
    detail::ListForget(graphics_, &Graphic::slot_);
}

void EventSystem::Add(Graphic* g) {
    detail::ListAdd(graphics_, g, &Graphic::slot_, this);
}

void EventSystem::Remove(Graphic* g) {
    detail::ListRemove(graphics_, g, &Graphic::slot_);
}

GameObject* EventSystem::RaycastTopmost(Vector2 p) const {
    // The listed graphics are the enabled ones on active objects; the draw-order key alone picks the
    // winner, so the list's order does not matter.
    std::vector<Hit> hits;
    for (Graphic* g : graphics_) {
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->destroyQueued()) continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled() || canvas->worldSpace()) continue;
        if (!g->Raycast(p) || !CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        if (!RectClip::Allows(g->gameObject(), p)) continue;
        hits.push_back({g->gameObject(), canvas->sortingOrder, HierarchyPath(g->gameObject())});
    }
    if (hits.empty()) return nullptr;
    return std::min_element(hits.begin(), hits.end(), DrawnAfter)->go;
}

GameObject* EventSystem::hoveredClickTarget() const {
    if (!pointerSeen_) return nullptr;
    const int frame = Time::frameCount();
    if (hover_.frame != frame || !(hover_.position == position_)) {
        hover_.frame = frame;
        hover_.position = position_;
        hover_.target = FindReceiver<IPointerClickHandler>(RaycastTopmost(position_));
    }
    return hover_.target.get();
}

GameObject* EventSystem::PointerDown(Vector2 p, int pointerId) {
    position_ = p;
    pointerSeen_ = true;
    pressed_ = true;
    downFrame_ = Time::frameCount();
    GameObject* hit = RaycastTopmost(p);
    data_ = PointerEventData{};
    data_.pointerId = pointerId;
    data_.position = data_.pressPosition = p;
    data_.pointerCurrentRaycast = hit;
    GameObject* down = FindReceiver<IPointerDownHandler>(hit);
    click_ = FindReceiver<IPointerClickHandler>(hit);
    drag_ = FindReceiver<IDragHandler>(hit);
    press_ = down ? down : click_.get();
    data_.pointerPress = press_.get();
    Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    return press_.get();
}

void EventSystem::PointerMove(Vector2 p, int pointerId) {
    data_.pointerId = pointerId;
    data_.delta = p - position_;
    data_.position = position_ = p;
    pointerSeen_ = true;
    if (!pressed_) return;
    data_.pointerPress = press_.get();
    Deliver<IDragHandler>(drag_.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 p, int pointerId) {
    data_.pointerId = pointerId;
    data_.delta = p - position_;
    data_.position = position_ = p;
    pointerSeen_ = true;
    pressed_ = false;
    upFrame_ = Time::frameCount();
    data_.pointerPress = press_.get();
    Deliver<IPointerUpHandler>(press_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* hit = RaycastTopmost(p);
    data_.pointerCurrentRaycast = hit;
    GameObject* click = click_.get();
    if (click && FindReceiver<IPointerClickHandler>(hit) == click)
        Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    press_ = nullptr;
    click_ = nullptr;
    drag_ = nullptr;
}

}  // namespace engine
