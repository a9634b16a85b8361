#pragma once
// A hand cursor that follows the pointer. Its click animation is reached by nothing in the game.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Its two circles, the hand's shadow image and the hand image by child index: HandLayout.
class HandController final : public engine::Component {
public:
    /// Scene data: the sprite both images show mid-click, and the scale the click shrinks to.
    std::string clickedSprite;
    float clickedScale = 0.8f;

    static constexpr float kClickSeconds = 0.1f;  // each way

protected:
    void Start() override;
    void Update() override;

private:
    void OnPointerClick();
    void ONGridCellClicked(bool isEmpty, bool isBlocked, int index, engine::Vector3 position);
    void ONPlayerSoldierSelected(int index);
    engine::Routine HandClickRoutine(float duration);
    static float QuadEaseOut(float p);

    engine::Ref<engine::Image> _handImage;
    engine::Ref<engine::Image> _handShadowImage;
    engine::Ref<engine::GameObject> _circle;
    engine::Ref<engine::GameObject> _circle2;  // never used
    engine::Ref<engine::RectTransform> _handTransform;
    bool _isClicking = false;
};

}  // namespace UI
