#include "content/UiBuild.h"

namespace content::ui {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 position) {
    auto* go = GameObject::Create(name, parent);
    go->layer = kUiLayer;
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->set_anchoredPosition(position);
    return rect;
}

RectTransform* Fill(const char* name, engine::Transform* parent) {
    RectTransform* rect = Rect(name, parent, {0, 0}, {0.5f, 0.5f}, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->set_anchoredPosition({0, 0});  // the position is kept as set, so centre it for the new anchors
    return rect;
}

engine::Image* AddImage(RectTransform* rect, engine::Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* AddText(RectTransform* rect, const char* text, int fontSize) {
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

engine::Button* AddCaptionedButton(RectTransform* rect, engine::Color color, const char* caption,
                                   int fontSize) {
    AddImage(rect, color);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    engine::Text* label = AddText(Fill("Caption", rect->transform()), caption, fontSize);
    label->raycastTarget = false;
    return button;
}

}  // namespace content::ui
