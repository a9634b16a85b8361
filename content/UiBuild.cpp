#include "content/UiBuild.h"

namespace content::ui {

using engine::RectTransform;
using engine::Vector2;

RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    go->layer = kUiLayer;
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->set_anchoredPosition(position);
    return rect;
}

RectTransform* Centered(const char* name, engine::Transform* parent, Vector2 size, Vector2 position) {
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

RectTransform* Stretch(const char* name, engine::Transform* parent) {
    RectTransform* rect = Rect(name, parent, {0, 0}, {0.5f, 0.5f}, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->set_anchoredPosition({0, 0});  // the position is kept as set: centre it for the new anchors
    return rect;
}

void SparesUpTo(engine::Transform* parent, int index) {
    while (parent->childCount() < index) Centered("Spare", parent, {0, 0});
}

engine::Image* AddImage(RectTransform* rect, engine::Color color, const char* sprite) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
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
    engine::Text* label = AddText(Stretch("Caption", rect->transform()), caption, fontSize);
    label->raycastTarget = false;
    return button;
}

RectTransform* Label(const char* name, engine::Transform* parent, Vector2 size, Vector2 position,
                     const char* text, int fontSize, engine::Color color) {
    RectTransform* rect = Centered(name, parent, size, position);
    AddText(rect, text, fontSize)->color = color;
    return rect;
}

engine::GameObject* ScreenCanvas(const char* name, int sortingOrder) {
    auto* go = engine::GameObject::Create(name);
    go->layer = kUiLayer;
    go->AddComponent<RectTransform>()->sizeDelta = kScreen;
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->pixelSize = kScreen;
    canvas->sortingOrder = sortingOrder;
    return go;
}

}  // namespace content::ui
