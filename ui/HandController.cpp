#include "ui/HandController.h"

#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "ui/HandLayout.h"

namespace UI {

using engine::Vector3;

void HandController::Start() {
    using L = HandLayout;
    _circle = engine::ObjectAt(transform(), {L::kCircle});
    _circle2 = engine::ObjectAt(transform(), {L::kCircle2});
    _handShadowImage = engine::ComponentAt<engine::Image>(transform(), {L::kHandShadow});
    _handImage = engine::ComponentAt<engine::Image>(transform(), {L::kHandShadow, L::kHand});
    _handTransform = GetComponent<engine::RectTransform>();
}

void HandController::Update() {
    const engine::Vector2 p = engine::EventSystem::Current().pointerPosition();
    transform()->set_position({p.x, p.y, 0.0f});
}

void HandController::ONGridCellClicked(bool, bool, int, Vector3) {
    OnPointerClick();
}
void HandController::ONPlayerSoldierSelected(int) {
    OnPointerClick();
}

void HandController::OnPointerClick() {
    if (!_isClicking) StartCoroutine(HandClickRoutine(kClickSeconds));
}

float HandController::QuadEaseOut(float p) {
    p = engine::Mathf::Clamp01(p);
    return p * (2.0f - p);
}

engine::Routine HandController::HandClickRoutine(float duration) {
    _isClicking = true;
    auto scaleTo = [this](float s) { transform()->set_localScale(Vector3{s, s, s}); };
    for (float t = 0.0f; t <= duration; t += engine::Time::deltaTime()) {
        scaleTo(1.0f + (clickedScale - 1.0f) * QuadEaseOut(t / duration));
        co_await engine::NextFrame{};
    }
    engine::Image* hand = _handImage.get();
    const std::string remembered = hand ? hand->sprite : std::string();
    if (hand) hand->sprite = clickedSprite;
    if (engine::Image* shadow = _handShadowImage.get()) shadow->sprite = clickedSprite;
    if (engine::GameObject* circle = _circle.get()) circle->SetActive(true);
    for (float t = 0.0f; t <= duration; t += engine::Time::deltaTime()) {
        scaleTo(clickedScale + (1.0f - clickedScale) * QuadEaseOut(t / duration));
        co_await engine::NextFrame{};
    }
    scaleTo(1.0f);
    if (engine::Image* h = _handImage.get()) h->sprite = remembered;
    if (engine::Image* shadow = _handShadowImage.get()) shadow->sprite = remembered;
    _isClicking = false;
}

}  // namespace UI
