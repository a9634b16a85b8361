#pragma once
// Small builders of screen-space widgets for the scene builders: a rectangle with its anchor, a
// rectangle stretched over its parent, an image, a label, a button with a caption. Every object is on
// the "UI" layer.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace content::ui {

inline constexpr int kUiLayer = 5;

/// A rectangle of `size` anchored at `anchor` of the parent (fractions), its `pivot` at `position`.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position = {});
/// Stretched over the parent's whole rectangle.
engine::RectTransform* Fill(const char* name, engine::Transform* parent);
engine::Image* AddImage(engine::RectTransform* rect, engine::Color color);
engine::Text* AddText(engine::RectTransform* rect, const char* text, int fontSize);
/// A button with a background image and a centred caption filling it (the caption as its child 0).
engine::Button* AddCaptionedButton(engine::RectTransform* rect, engine::Color color, const char* caption,
                                   int fontSize);

}  // namespace content::ui
