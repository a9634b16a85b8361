#pragma once
// UI widgets as state: what a window would draw and what input would drive.

#include <string>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace engine {

/// Base of drawn widgets: a colour and whether the pointer can hit it.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const { return Canvas::Of(gameObject()); }
    /// Hit test at a screen point (the own rectangle; false without a RectTransform).
    virtual bool Raycast(Vector2 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    detail::GraphicSlot slot_;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // sprite asset name; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // edge or corner the fill grows from (0 = left/bottom)
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Share drawn for a Filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

/// Limits what is drawn of its object and everything below it to a rectangle, `area`'s or its own when
/// unset, as a UI mask does; pointer hits outside it miss. Clips on the way up all apply.
class RectClip : public Component {
public:
    Ref<RectTransform> area;
    /// Only the filled share of a Filled image (horizontal or vertical) on the rectangle's object lets
    /// through, so that what lies below shows as the image fills in.
    bool byFill = false;
    /// The rectangle clipped to, or null.
    RectTransform* clipRect() const;
    /// The part of that rectangle that lets through, in fractions of its width and height.
    Rect visibleShare() const;
    /// Whether every enabled clip on `go` and its parents lets the screen point through.
    static bool Allows(const GameObject* go, Vector2 screenPoint);
};

/// A button's look in each state: the colour multiplied into its target graphic, and how long a change
/// of state takes to fade in (seconds of unscaled time).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// A clickable widget. Click() calls the listeners when the button is interactable, enabled on an
/// active object and not switched off by a canvas group.
class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    UIEvent<> onClick;
    /// Drawn tinted by the state's colour, with what lies below it; unset, the graphic on the button's
    /// own object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    void Click();
    void OnPointerClick(const PointerEventData&) override { Click(); }

    Graphic* graphic() const;
    /// Disabled when not interactable; pressed while a press that would click it is held over it;
    /// highlighted while the pointer rests over it.
    SelectionState currentSelectionState() const;
    /// The tint now: the state's colour, faded in from the last one. For drawing; the game never reads it.
    Color tint() const;

private:
    mutable Color fadeFrom_, fadeTo_;
    mutable float fadeStart_ = 0.0f;
    mutable bool fadeStarted_ = false;
};

/// A value between minValue and maxValue; listeners hear every real change.
class Slider : public Component {
public:
    bool interactable = true;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void set_minValue(float v);
    void set_maxValue(float v);
    /// value as a fraction of the range, 0..1.
    float normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }
    void set_normalizedValue(float t) { set_value(min_ + (max_ - min_) * Mathf::Clamp01(t)); }

private:
    void Set(float v, bool notify);
    float value_ = 0.0f, min_ = 0.0f, max_ = 1.0f;
};

/// A bar drawn in segments; its value counts segments and stays within 0..segmentCount.
class ProceduralProgressBar : public Component {
public:
    float value() const { return value_; }
    void set_value(float v) { value_ = Mathf::Clamp(v, 0.0f, static_cast<float>(segmentCount_)); }
    int segmentCount() const { return segmentCount_; }
    /// [Limit: >= 1]; the value is clamped to the new count.
    void set_segmentCount(int n);
    /// Share of the bar that is filled, 0..1.
    float fillAmount() const { return value_ / static_cast<float>(segmentCount_); }

private:
    float value_ = 0.0f;
    int segmentCount_ = 5;
};

/// A continuous bar; its value is the filled share 0..1, also readable and settable in percent.
class PercentProgressBar : public Component {
public:
    float value() const { return value_; }
    void set_value(float v) { value_ = Mathf::Clamp01(v); }
    float percent() const { return value_ * 100.0f; }
    void SetPercent(float p) { set_value(p / 100.0f); }

private:
    float value_ = 0.0f;
};

/// A particle burst on a canvas: Play starts it, it ends after `duration` seconds of scaled game
/// time unless it loops, Stop ends it at once.
class UIParticle : public Component {
public:
    float duration = 1.0f;
    bool loop = false;
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    void Update() override;
    void OnDisable() override { playing_ = false; }

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace engine
