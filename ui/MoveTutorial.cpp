#include "ui/MoveTutorial.h"

#include <cmath>
#include <numbers>

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "ui/MoveTutorialLayout.h"

using engine::Image;
using engine::Motion;
using engine::Tasks;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using L = MoveTutorialLayout;

namespace {
constexpr float kUpShare = 0.15f;  // of `duration`, also the way down
constexpr float kCircleShare = 0.7f;

engine::MotionHandle Fill(const engine::Object* owner, Image* mask, float delay) {
    return Motion::Create(0.0f, 1.0f, MoveTutorial::kFillSeconds)
        .WithEase(engine::Ease::OutQuad)
        .WithDelay(delay)
        .Bind(owner, [mask](float v) { mask->set_fillAmount(v); });
}

}  // namespace

void MoveTutorial::Start() {
    handle =
        engine::ComponentAt<engine::RectTransform>(transform(), {L::kJoystickHint, L::kHintPad, L::kKnob});
    PutKnob(Vector2::zero());
    Managers::EventManager::Instance()->OnCloseMoveTutorial.Subscribe<&MoveTutorial::OnCloseMoveTutorial>(
        this);
    if (!engine::SaveStore::Load(kActiveKey, true)) {
        if (engine::Transform* root = transform()->parent()) root->gameObject()->SetActive(false);
        return;
    }
    _movementMask = engine::ComponentAt<Image>(transform(), {L::kMovementMask});
    _objectiveMask = engine::ComponentAt<Image>(transform(), {L::kObjectiveMask});
    _endPointer = engine::ObjectAt(transform(), {L::kEndPointer});
    _joystickRect = engine::ComponentAt<engine::RectTransform>(transform(), {L::kJoystickHint});
    if (Image* mask = _movementMask.get()) mask->set_fillAmount(0.0f);
    OpenMovementTutorial(_opening.Token()).Forget();
}

void MoveTutorial::PutKnob(Vector2 p) {
    if (engine::RectTransform* knob = handle.get()) knob->set_anchoredPosition(p);
}

engine::Task<> MoveTutorial::OpenMovementTutorial(engine::CancellationToken token) {
    if (Image* mask = _movementMask.get()) {
        _movementFill = Fill(this, mask, kMovementFillDelaySeconds);
        co_await _movementFill;
    }
    co_await Tasks::Delay(kHintDelayMs, token);
    if (engine::RectTransform* hint = _joystickRect.get()) hint->transform()->set_localScale(Vector3::one());
    _knobRoutine = StartCoroutine(ShowTutorial());
}

engine::Routine MoveTutorial::ShowTutorial() {
    const float u = kUpShare * duration;
    const float c = kCircleShare * duration;
    const Vector2 top{0.0f, radius};
    PutKnob(Vector2::zero());
    float elapsed = 0.0f;
    while (elapsed < u) {
        PutKnob(Vector2::Lerp(Vector2::zero(), top, engine::Mathf::Clamp01(elapsed / u)));
        elapsed += Time::deltaTime();
        co_await engine::NextFrame{};
    }
    PutKnob(top);
    elapsed = 0.0f;
    while (elapsed < c) {
        // From the top, clockwise: towards +x first.
        const float angle = std::numbers::pi_v<float> / 2.0f - 2.0f * std::numbers::pi_v<float> * elapsed / c;
        PutKnob(Vector2{radius * std::cos(angle), radius * std::sin(angle)});
        elapsed += Time::deltaTime();
        co_await engine::NextFrame{};
    }
    PutKnob(top);
    elapsed = 0.0f;
    while (elapsed < u) {
        PutKnob(Vector2::Lerp(top, Vector2::zero(), engine::Mathf::Clamp01(elapsed / u)));
        elapsed += Time::deltaTime();
        co_await engine::NextFrame{};
    }
    PutKnob(Vector2::zero());
    co_await engine::WaitForSeconds{kCycleRestSeconds};
    _knobRoutine = StartCoroutine(ShowTutorial());
}

void MoveTutorial::OnCloseMoveTutorial() {
    _opening.Cancel();
    if (_movementFill.IsActive()) _movementFill.Cancel();
    if (_knobRoutine.running()) StopCoroutine(_knobRoutine);
    _knobRoutine = {};
    if (engine::RectTransform* hint = _joystickRect.get()) hint->transform()->set_localScale(Vector3::zero());
    if (Image* mask = _movementMask.get()) mask->set_fillAmount(0.0f);
    engine::SaveStore::Save(kActiveKey, false);
    OpenObjectiveTutorial().Forget();
}

engine::Task<> MoveTutorial::OpenObjectiveTutorial() {
    if (Image* mask = _objectiveMask.get()) co_await Fill(this, mask, 0.0f);
    co_await Tasks::Delay(kPointerDelayMs);
    if (engine::GameObject* pointer = _endPointer.get()) pointer->SetActive(true);
    for (int i = 0; i < kPointerFlips; ++i) {
        if (engine::GameObject* pointer = _endPointer.get())
            pointer->SetActive(!pointer->activeInHierarchy());
        co_await Tasks::Delay(kPointerFlipMs);
    }
    co_await Tasks::Delay(kObjectiveHoldMs);
    if (engine::GameObject* pointer = _endPointer.get()) pointer->SetActive(false);
    if (Image* mask = _objectiveMask.get()) mask->set_fillAmount(0.0f);
    if (engine::Transform* root = transform()->parent()) root->gameObject()->SetActive(false);
}
