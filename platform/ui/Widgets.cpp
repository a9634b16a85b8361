#include "platform/ui/Widgets.h"

#include <cmath>

#include "platform/core/Time.h"

namespace engine {

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::OnEnable() {
    EventSystem::Current().Add(this);
}

void Graphic::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
}

RectTransform* RectClip::clipRect() const {
    if (RectTransform* a = area.get()) return a;
    return GetComponent<RectTransform>();
}

Rect RectClip::visibleShare() const {
    const RectTransform* r = byFill ? clipRect() : nullptr;
    const Image* image = r ? r->GetComponent<Image>() : nullptr;
    if (!image || image->type != ImageType::Filled) return {0, 0, 1, 1};
    const float f = image->fillAmount();
    const bool fromEnd = image->fillOrigin == 1;
    switch (image->fillMethod) {
        case FillMethod::Horizontal:
            return {fromEnd ? 1 - f : 0, 0, f, 1};
        case FillMethod::Vertical:
            return {0, fromEnd ? 1 - f : 0, 1, f};
        default:
            return {0, 0, 1, 1};  // a radial fill reveals no rectangle
    }
}

bool RectClip::Allows(const GameObject* go, Vector2 p) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        auto* clip = t->gameObject()->GetComponent<RectClip>();
        if (!clip || !clip->enabled()) continue;
        RectTransform* r = clip->clipRect();
        if (!r) continue;
        if (!r->ContainsScreenPoint(p)) return false;
        const Rect share = clip->visibleShare(), box = r->rect();
        const Vector3 local = r->transform()->InverseTransformPoint({p.x, p.y, r->transform()->position().z});
        if (!Rect{box.x + box.width * share.x, box.y + box.height * share.y, box.width * share.width,
                  box.height * share.height}
                 .Contains({local.x, local.y}))
            return false;
    }
    return true;
}

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

SelectionState Button::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    const EventSystem& events = EventSystem::Current();
    const GameObject* hovered = events.hoveredClickTarget();
    if (hovered != gameObject()) return SelectionState::Normal;
    const GameObject* pressed = events.pressedClickTarget();
    if (pressed == gameObject()) return SelectionState::Pressed;
    return events.pointerPressed() ? SelectionState::Normal : SelectionState::Highlighted;
}

Color Button::tint() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    const Color target{c.r * m, c.g * m, c.b * m, c.a * m};
    const float now = Time::unscaledTime();
    auto progress = [&] {
        return colors.fadeDuration > 0.0f ? Mathf::Clamp01((now - fadeStart_) / colors.fadeDuration) : 1.0f;
    };
    if (!fadeStarted_) {
        fadeFrom_ = fadeTo_ = target;
        fadeStart_ = now;
        fadeStarted_ = true;
    } else if (!(target == fadeTo_)) {
        // A new state fades in from wherever the last fade had got to.
        fadeFrom_ = Lerp(fadeFrom_, fadeTo_, progress());
        fadeTo_ = target;
        fadeStart_ = now;
    }
    return Lerp(fadeFrom_, fadeTo_, progress());
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Slider::Set(float v, bool notify) {
    if (wholeNumbers) v = std::round(v);
    v = Mathf::Clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Slider::set_minValue(float v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    Set(value_, true);
}

void ProceduralProgressBar::set_segmentCount(int n) {
    segmentCount_ = n < 1 ? 1 : n;
    set_value(value_);
}

void UIParticle::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
}

void UIParticle::Update() {
    if (!playing_ || loop) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration) playing_ = false;
}

}  // namespace engine
