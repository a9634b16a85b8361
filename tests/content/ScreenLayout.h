#pragma once
// What a frame's screen canvases draw, as the window draws it (the same walk, texts measured and wrapped
// with the window's font), and the faults of a screen's layout: a button that another element takes the
// press from, a text over another text, a text spilling out of its rectangle or cut by what is drawn over
// it, and, for the screen brought up on top, what shows through its panel and texts or boxes that sit on
// nothing of their own.

#include <string>
#include <vector>

#include "app/window/Font.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace layout_check {

/// An axis-aligned box in canvas units (the 1920 x 1080 canvas, origin bottom left).
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

/// One drawn image or text.
struct Element {
    engine::GameObject* object = nullptr;
    const engine::Graphic* graphic = nullptr;
    bool isText = false;
    Box box;          // what is drawn: the image's (filled share of its) rectangle, the text's glyphs
    Box rect;         // the rectangle it is laid out in
    float alpha = 0;  // its colour's alpha through its canvas groups
    int order = 0;    // drawing order, later on top
    std::string name;
};

/// The screen brought up on top, checked for what it hides and what it stands on.
struct TopScreen {
    engine::Transform* root = nullptr;   // null: no screen on top
    engine::Transform* panel = nullptr;  // null: no panel to be opaque
    float backingAlpha = 1.0f;           // the least alpha of a box that one of its texts sits on
};

/// The elements drawn now, in drawing order.
std::vector<Element> DrawnElements(const window::Font& font);

/// Every fault of the layout drawn now, seen in a window of `windowWidth` x `windowHeight` pixels (a fault
/// must be at least a window pixel big); one line each.
std::vector<std::string> LayoutFaults(const window::Font& font, int windowWidth, int windowHeight,
                                      const TopScreen& top = {});

/// The window's font, loaded once; null (with a message) when it cannot be read.
const window::Font* WindowFont();

}  // namespace layout_check
