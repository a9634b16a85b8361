#pragma once
// Layout of screen-space UI objects. A RectTransform sits beside the object's Transform: the
// anchored position is the local position measured from the anchor reference point in the
// parent's rectangle, and the local scale is the Transform's. A root Canvas spans the screen in
// pixels with (0, 0) at the bottom-left, so world x and y of a UI object are screen pixels. A
// world-space canvas is an object in the world instead: its units are its own local units.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/detail/ListSlot.h"

namespace engine {

class Canvas;
class CanvasList;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};  // fraction of own rectangle that the position refers to
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 p);
    /// Width and height in the parent's units (anchors spread the parent's size, plus sizeDelta).
    Vector2 size() const;
    /// Own rectangle in local units, relative to the pivot.
    Rect rect() const;
    /// Corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    /// True when the screen point falls in the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The rectangle's centre in screen space.
    Vector2 screenCenter() const;

    RectTransform* parentRect() const;
};

/// ScreenSpaceOverlay: over everything, in screen pixels. WorldSpace: a rectangle placed in the world
/// like any object (sized by its rect transform and its object's scale), drawn where the camera sees
/// it, under the overlays; it takes no pointer input.
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

/// A drawing surface; a root overlay canvas spans the screen (`pixelSize`).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top
    Vector2 pixelSize{1920.0f, 1080.0f};

    /// Puts a root overlay canvas's transform at the screen centre (its rectangle then covers the screen).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
    /// The nearest enabled canvas on the object or its parents, or null.
    static Canvas* Of(const GameObject* go);
    /// The enabled canvases on active objects, in no particular order: what a window draws from.
    static const std::vector<Canvas*>& Enabled();

private:
    friend class CanvasList;
    detail::ListSlot<CanvasList> slot_;
};

/// Fades and gates a subtree: alpha multiplies, and interaction or raycasts blocked here block the
/// subtree unless a group below ignores its parents.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    float alpha() const { return alpha_; }
    void set_alpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }

    /// Whether the groups on `go` and its parents let it be interacted with / hit by the pointer.
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    /// The product of the alphas of the groups that apply to `go`.
    static float EffectiveAlpha(const GameObject* go);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
