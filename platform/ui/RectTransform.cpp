#include "platform/ui/RectTransform.h"

#include "platform/core/Runtime.h"
#include "platform/core/detail/Listed.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    if (auto* canvas = gameObject()->GetComponent<Canvas>(); canvas && !canvas->worldSpace() && !parentRect())
        return canvas->pixelSize;
    Vector2 parentSize = parentRect() ? parentRect()->size() : Vector2{};
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

namespace {
// The anchor reference point in the parent's local space (zero without a parent rectangle).
Vector2 AnchorReference(const RectTransform& rt) {
    RectTransform* parent = rt.parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    float ax = rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x;
    float ay = rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = transform()->localPosition();
    Vector2 ref = AnchorReference(*this);
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::set_anchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference(*this);
    Vector3 lp = transform()->localPosition();
    transform()->set_localPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = transform()->TransformPoint({r.x, r.y, 0});
    out[1] = transform()->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = transform()->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = transform()->TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Vector3 s = transform()->lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;  // scaled to nothing: hidden
    Vector3 local = transform()->InverseTransformPoint({p.x, p.y, transform()->position().z});
    return rect().Contains({local.x, local.y});
}

Vector2 RectTransform::screenCenter() const {
    Rect r = rect();
    Vector3 c = transform()->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    return {c.x, c.y};
}

/// Keeps the enabled canvases, so that drawing finds those placed deep in the world without a walk.
class CanvasList final : public Subsystem {
public:
    ~CanvasList() override { detail::ListForget(canvases, &Canvas::slot_); }
    void Add(Canvas* c) { detail::ListAdd(canvases, c, &Canvas::slot_, this); }
    void Remove(Canvas* c) { detail::ListRemove(canvases, c, &Canvas::slot_); }
    std::vector<Canvas*> canvases;
};

void Canvas::Awake() {
    Transform* t = transform();
    if (t->parent() || worldSpace()) return;
    t->set_position({pixelSize.x * 0.5f, pixelSize.y * 0.5f, 0.0f});
    t->set_rotation(Quaternion::identity());
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->pivot = {0.5f, 0.5f};
}

void Canvas::OnEnable() {
    Runtime::Current().Get<CanvasList>().Add(this);
}

void Canvas::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return Runtime::Current().Get<CanvasList>().canvases;
}

Canvas* Canvas::Of(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

namespace {
template <class Test>
bool AllGroups(const GameObject* go, Test test) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject()->GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            if (!test(*g)) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    return AllGroups(go, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    return AllGroups(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    AllGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

}  // namespace engine
