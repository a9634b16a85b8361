#pragma once
// A moves counter that shows 30 and starts its shine when the level starts. No game scene places it.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class ShineMovement;

namespace UI {

/// Its count label by child index (MoveCounterLayout); a ShineMovement on the object or an active
/// descendant.
class MoveCounter final : public engine::Component {
public:
    static constexpr int kStartMoves = 30;
    static constexpr int kCoinsPerMove = 5;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopSeconds = 0.35f;  // one way; up and back takes twice that

    /// Shows the count again with a scale pop (the amount is not used).
    void SetRewardCoinCount(int amount);

protected:
    void Start() override;

private:
    void CacheComponents();
    void ONPlayerMakeAMove();
    void ONLevelStart();
    void ONAddMoves(int amount);
    void ONLevelComplete();
    void ShowCount();

    engine::Ref<engine::Text> _moveCountLabel;
    engine::Ref<engine::RectTransform> _moveCountRect;
    int _moveCount = kStartMoves;
    engine::Ref<ShineMovement> _shineMovement;
};

}  // namespace UI
