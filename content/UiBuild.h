#pragma once
// Building blocks of screen-space UI for the scene builders: rectangles placed by anchor, images,
// labels and canvases (pixels of a 1920 x 1080 canvas).

#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace content::ui {

inline constexpr engine::Vector2 kScreen{1920, 1080};
inline constexpr int kUiLayer = 5;  // "UI"

/// A child rectangle of `parent` anchored at `anchor` (fractions of the parent), at `position` from it.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position = {});
/// A child rectangle centred in `parent`.
engine::RectTransform* Centered(const char* name, engine::Transform* parent, engine::Vector2 size,
                                engine::Vector2 position = {});
/// A child rectangle stretched over the parent's whole rectangle.
engine::RectTransform* Stretch(const char* name, engine::Transform* parent);
/// Empty rectangles ("Spare") that fill `parent`'s children up to child `index`: the places that a layout
/// read by child index leaves unused before its next part.
void SparesUpTo(engine::Transform* parent, int index);

engine::Image* AddImage(engine::RectTransform* rect, engine::Color color, const char* sprite = "");
engine::Text* AddText(engine::RectTransform* rect, const char* text, int fontSize);
/// A centred child rectangle with a label.
engine::RectTransform* Label(const char* name, engine::Transform* parent, engine::Vector2 size,
                             engine::Vector2 position, const char* text, int fontSize,
                             engine::Color color = engine::Color::white());

/// A button with a background image and a centred caption filling it (the caption as its child 0).
engine::Button* AddCaptionedButton(engine::RectTransform* rect, engine::Color color, const char* caption,
                                   int fontSize);

/// A root screen canvas; higher sorting orders draw on top.
engine::GameObject* ScreenCanvas(const char* name, int sortingOrder);

}  // namespace content::ui
