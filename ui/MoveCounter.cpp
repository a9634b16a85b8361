#include "ui/MoveCounter.h"

#include <string>

#include "core/EventManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/ChildPath.h"
#include "platform/motion/Motion.h"
#include "ui/MoveCounterLayout.h"
#include "ui/ShineMovement.h"

namespace UI {

using engine::Vector3;

void MoveCounter::Start() {
    CacheComponents();
}

void MoveCounter::CacheComponents() {
    _moveCountLabel = engine::ComponentAt<engine::Text>(transform(), {MoveCounterLayout::kCountLabel});
    _moveCountRect =
        engine::ComponentAt<engine::RectTransform>(transform(), {MoveCounterLayout::kCountLabel});
    _moveCount = kStartMoves;
    _shineMovement = GetComponentInChildren<ShineMovement>();
    auto* hub = Managers::EventManager::Instance();
    hub->ONPlayerMakeAMove.Subscribe<&MoveCounter::ONPlayerMakeAMove>(this);
    hub->ONLevelStart.Subscribe<&MoveCounter::ONLevelStart>(this);
    hub->ONAddMoves.Subscribe<&MoveCounter::ONAddMoves>(this);
    hub->ONLevelComplete.Subscribe<&MoveCounter::ONLevelComplete>(this);
    ShowCount();
}

void MoveCounter::ShowCount() {
    if (engine::Text* label = _moveCountLabel.get()) label->text = std::to_string(_moveCount);
}

void MoveCounter::ONLevelStart() {
    // With no shine among its children the level start changes nothing here.
    if (ShineMovement* shine = _shineMovement.get()) shine->StartMovement();
}

void MoveCounter::ONPlayerMakeAMove() {
    _moveCount -= 1;
    ResourceManager::Instance()->DecreaseMoveCount();
    ShowCount();
}

void MoveCounter::ONAddMoves(int amount) {
    _moveCount += amount;
    ShowCount();
}

void MoveCounter::ONLevelComplete() {
    ResourceManager::Instance()->SetRewardAmount(_moveCount * kCoinsPerMove);
}

void MoveCounter::SetRewardCoinCount(int) {
    ShowCount();
    engine::RectTransform* rect = _moveCountRect.get();
    if (!rect) return;
    engine::Motion::Create(Vector3::one(), Vector3{kPopScale, kPopScale, kPopScale}, kPopSeconds)
        .WithEase(engine::Ease::OutQuad)
        .WithLoops(2, engine::LoopType::Yoyo)
        .BindToLocalScale(rect->transform());
}

}  // namespace UI
