#include "tests/content/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "app/window/Icons.h"
#include "app/window/SceneWalk.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace layout_check {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kOpaque = 0.99f;  // alpha from which nothing under an image shows
constexpr float kDrawn = 0.002f;  // alpha below which the window draws nothing
constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;

Box Corners(const engine::RectTransform& rt) {
    Vector3 w[4];
    rt.GetWorldCorners(w);
    Box b{w[0].x, w[0].y, w[0].x, w[0].y};
    for (const Vector3& p : w) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

std::string PathOf(const GameObject* go) {
    std::string path(go->name());
    for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = std::string(t->gameObject()->name()) + "/" + path;
    return path;
}

bool Within(const GameObject* go, const engine::Transform* root) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t == root) return true;
    return false;
}

// The glyphs' box of a text as the window lays it out: its own line breaks, then words wrapped at the
// rectangle's width, the block placed by the alignment.
bool InkBox(const window::Font& font, const engine::Text& text, const Box& rect, Box& ink) {
    const float scale = std::fabs(text.transform()->lossyScale().y);
    if (scale <= 0.0f || text.text.empty()) return false;
    const float g = static_cast<float>(text.fontSize) * scale / window::Font::kBakePixels;
    const int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    bool any = false;
    font.LayOut(text.text, g, rect.x0, rect.y0, rect.x1, rect.y1, col, row,
                [&](const window::Font::Glyph&, float x0, float y0, float x1, float y1) {
                    const Box glyph{x0, y0, x1, y1};
                    if (!any) ink = glyph;
                    ink = {std::min(ink.x0, glyph.x0), std::min(ink.y0, glyph.y0), std::max(ink.x1, glyph.x1),
                           std::max(ink.y1, glyph.y1)};
                    any = true;
                });
    return any;
}

void Visit(const window::Font& font, GameObject* go, float barFill, std::vector<Element>& out,
           std::optional<Box> clip = std::nullopt) {
    if (!go->activeSelf()) return;
    // What a clip lets through, as the window draws it: the elements below are cut to it.
    if (auto* c = go->GetComponent<engine::RectClip>(); c && c->enabled())
        if (const engine::RectTransform* area = c->clipRect()) {
            const Box r = Corners(*area);
            const engine::Rect s = c->visibleShare();
            const Box shown{r.x0 + r.width() * s.x, r.y0 + r.height() * s.y,
                            r.x0 + r.width() * (s.x + s.width), r.y0 + r.height() * (s.y + s.height)};
            clip = clip ? Intersection(*clip, shown) : shown;
        }
    if (auto* bar = go->GetComponent<engine::PercentProgressBar>(); bar && bar->enabled())
        barFill = bar->value();
    else if (auto* seg = go->GetComponent<engine::ProceduralProgressBar>(); seg && seg->enabled())
        barFill = seg->fillAmount();
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        Element e;
        e.object = go;
        e.graphic = dynamic_cast<const engine::Graphic*>(c.get());
        e.rect = Corners(*rt);
        e.name = PathOf(go);
        if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            e.alpha = image->color.a * engine::CanvasGroup::EffectiveAlpha(go);
            e.box = e.rect;
            if (image->type == engine::ImageType::Filled) {
                const float fill = barFill >= 0.0f ? barFill : image->fillAmount();
                if (fill <= 0.0f) continue;
                const bool fromEnd = image->fillOrigin == 1;
                if (image->fillMethod == engine::FillMethod::Horizontal) {
                    const float w = e.rect.width() * fill;
                    fromEnd ? (e.box.x0 = e.rect.x1 - w) : (e.box.x1 = e.rect.x0 + w);
                } else if (image->fillMethod == engine::FillMethod::Vertical) {
                    const float h = e.rect.height() * fill;
                    fromEnd ? (e.box.y0 = e.rect.y1 - h) : (e.box.y1 = e.rect.y0 + h);
                }
            }
        } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
            e.isText = true;
            e.alpha = text->color.a * engine::CanvasGroup::EffectiveAlpha(go);
            if (!InkBox(font, *text, e.rect, e.box)) continue;
        } else {
            continue;
        }
        if (clip) e.box = Intersection(e.box, *clip);
        if (e.alpha <= kDrawn || e.box.width() <= 0.0f || e.box.height() <= 0.0f) continue;
        e.order = static_cast<int>(out.size());
        out.push_back(e);
    }
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(font, t->GetChild(i)->gameObject(), barFill, out, clip);
}

/// The checks, in window pixels.
class Checker {
public:
    Checker(std::vector<Element> elements, int width, int height)
        : all_(std::move(elements)),
          px_(kCanvasWidth / static_cast<float>(width)),
          py_(kCanvasHeight / static_cast<float>(height)) {}

    void CoveredButtons(std::vector<std::string>& faults) const;
    void TextsOverTexts(std::vector<std::string>& faults) const;
    void TextsOutOfTheirRectangles(std::vector<std::string>& faults) const;
    void TextsPartlyHidden(std::vector<std::string>& faults) const;
    void ShowingThroughThePanel(const TopScreen& top, std::vector<std::string>& faults) const;
    void StandingOnNothing(const TopScreen& top, std::vector<std::string>& faults) const;

private:
    // At least a window pixel each way.
    bool Big(const Box& b) const { return b.width() >= px_ && b.height() >= py_; }
    bool FullScreen(const Box& b) const {
        return b.x0 <= px_ && b.y0 <= py_ && b.x1 >= kCanvasWidth - px_ && b.y1 >= kCanvasHeight - py_;
    }
    // Calls `at` on a grid every `step` window pixels inside `b`; returns the points visited.
    int Sample(const Box& b, float step, const std::function<void(float, float)>& at) const {
        int n = 0;
        for (float y = b.y0 + py_ * 0.5f; y < b.y1; y += py_ * step)
            for (float x = b.x0 + px_ * 0.5f; x < b.x1; x += px_ * step, ++n) at(x, y);
        return n;
    }
    // An opaque image drawn after `after` and before `before` (and inside `root` when given) covers the
    // point.
    const Element* HiddenBy(float x, float y, int after, int before,
                            const engine::Transform* root = nullptr) const {
        for (const Element& e : all_)
            if (!e.isText && e.order > after && e.order < before && e.alpha >= kOpaque &&
                e.box.Contains(x, y) && (!root || Within(e.object, root)))
                return &e;
        return nullptr;
    }

    std::vector<Element> all_;
    float px_, py_;  // canvas units per window pixel
};

GameObject* ClickReceiver(GameObject* go) {
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<engine::IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled())
                return t->gameObject();
    return nullptr;
}

void Checker::CoveredButtons(std::vector<std::string>& faults) const {
    // Under a full-screen element that takes the pointer (a popup's backdrop, the start overlay) nothing is
    // meant to be pressed.
    int modal = -1;
    for (const Element& e : all_) {
        if (!e.isText && e.graphic->raycastTarget && engine::CanvasGroup::AllowsRaycasts(e.object) &&
            FullScreen(e.box))
            modal = e.order;
    }
    const Box screen{0, 0, kCanvasWidth, kCanvasHeight};
    for (const Element& e : all_) {
        auto* button = e.object->GetComponent<engine::Button>();
        if (e.isText || !button || !button->isActiveAndEnabled() || !e.graphic->raycastTarget ||
            !engine::CanvasGroup::AllowsRaycasts(e.object) || FullScreen(e.box) || e.order < modal)
            continue;
        std::map<std::string, int> takers;
        int lost = 0;
        const int n = Sample(Intersection(e.box, screen), 4.0f, [&](float x, float y) {
            GameObject* hit = engine::EventSystem::Current().RaycastTopmost({x, y});
            GameObject* receiver = ClickReceiver(hit);
            if (receiver == e.object) return;
            ++lost;
            ++takers[receiver ? PathOf(receiver) : hit ? PathOf(hit) + " (no button)" : "nothing"];
        });
        if (lost == 0 || n == 0) continue;
        auto most = std::max_element(takers.begin(), takers.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        faults.push_back("button " + e.name + ": " + std::to_string(100 * lost / n) +
                         "% of it gives the press to " + most->first);
    }
}

void Checker::TextsOverTexts(std::vector<std::string>& faults) const {
    for (const Element& a : all_)
        for (const Element& b : all_) {
            if (!a.isText || !b.isText || a.order >= b.order) continue;
            const Box both = Intersection(a.box, b.box);
            if (!Big(both)) continue;
            int shown = 0;
            Sample(both, 2.0f, [&](float x, float y) { shown += HiddenBy(x, y, a.order, b.order) ? 0 : 1; });
            if (shown > 0) faults.push_back("text " + b.name + " over text " + a.name);
        }
}

void Checker::TextsOutOfTheirRectangles(std::vector<std::string>& faults) const {
    for (const Element& e : all_) {
        if (!e.isText) continue;
        const bool out = e.box.x0 < e.rect.x0 - 2 * px_ || e.box.x1 > e.rect.x1 + 2 * px_ ||
                         e.box.y0 < e.rect.y0 - 2 * py_ || e.box.y1 > e.rect.y1 + 2 * py_;
        if (out) faults.push_back("text " + e.name + " spills out of its rectangle");
    }
}

void Checker::TextsPartlyHidden(std::vector<std::string>& faults) const {
    for (const Element& t : all_) {
        if (!t.isText) continue;
        int hidden = 0;
        std::string by;
        const int n = Sample(t.box, 2.0f, [&](float x, float y) {
            if (const Element* e = HiddenBy(x, y, t.order, static_cast<int>(all_.size())))
                ++hidden, by = e->name;
        });
        if (n > 0 && hidden > n / 50 && hidden < n - n / 50)
            faults.push_back("text " + t.name + " is cut by " + by + " drawn over it");
    }
}

void Checker::ShowingThroughThePanel(const TopScreen& top, std::vector<std::string>& faults) const {
    if (!top.root || !top.panel) return;
    auto* rt = top.panel->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const Box panel = Corners(*rt);
    int first = static_cast<int>(all_.size());
    for (const Element& e : all_)
        if (Within(e.object, top.root)) first = std::min(first, e.order);
    for (const Element& e : all_) {
        if (e.order >= first) break;
        const Box both = Intersection(e.box, panel);
        if (!Big(both)) continue;
        int shown = 0;
        Sample(both, 2.0f, [&](float x, float y) {
            shown += HiddenBy(x, y, first - 1, static_cast<int>(all_.size()), top.root) ? 0 : 1;
        });
        if (shown > 0) faults.push_back(e.name + " shows through " + PathOf(top.panel->gameObject()));
    }
}

void Checker::StandingOnNothing(const TopScreen& top, std::vector<std::string>& faults) const {
    if (!top.root) return;
    for (const Element& e : all_) {
        if (!Within(e.object, top.root)) continue;
        auto* image = dynamic_cast<const engine::Image*>(e.graphic);
        // Texts and icons stand on a box of their own screen, not on the scene or on what is under it.
        const bool marker = top.marker && e.object == top.marker->gameObject();
        // A round sprite is a box with its corners cut; only the window's icon shapes are icons.
        const bool icon = image && window::IconShape(image->sprite) != nullptr && !marker;
        if (e.isText || icon) {
            int bare = 0;
            Sample(e.box, 2.0f, [&](float x, float y) {
                for (const Element& b : all_)
                    if (!b.isText && b.order < e.order && b.alpha >= top.backingAlpha - 0.001f &&
                        Within(b.object, top.root) && b.box.Contains(x, y))
                        return;
                ++bare;
            });
            if (bare > 0)
                faults.push_back((e.isText ? "text " : "icon ") + e.name + " is not on a box of its screen");
            continue;
        }
        // A plain see-through box that holds nothing of its screen is an empty box on the scene.
        if (!image || e.alpha >= kOpaque || FullScreen(e.box)) continue;
        const bool holds = std::any_of(all_.begin(), all_.end(), [&](const Element& o) {
            return o.object != e.object && Within(o.object, top.root) && Big(Intersection(o.box, e.box));
        });
        if (!holds) faults.push_back("box " + e.name + " holds nothing");
    }
}

}  // namespace

std::vector<Element> DrawnElements(const window::Font& font) {
    std::vector<engine::Canvas*> roots;
    window::ForEachRootCanvas([&](engine::Canvas* canvas) { roots.push_back(canvas); });
    std::stable_sort(roots.begin(), roots.end(),
                     [](engine::Canvas* a, engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Element> out;
    for (engine::Canvas* canvas : roots) Visit(font, canvas->gameObject(), -1.0f, out);
    return out;
}

std::vector<std::string> LayoutFaults(const window::Font& font, int windowWidth, int windowHeight,
                                      const TopScreen& top) {
    Checker check(DrawnElements(font), windowWidth, windowHeight);
    std::vector<std::string> faults;
    check.CoveredButtons(faults);
    check.TextsOverTexts(faults);
    check.TextsOutOfTheirRectangles(faults);
    check.TextsPartlyHidden(faults);
    check.ShowingThroughThePanel(top, faults);
    check.StandingOnNothing(top, faults);
    return faults;
}

const window::Font* WindowFont() {
    static std::unique_ptr<window::Font> font = [] {
        auto f = std::make_unique<window::Font>();
        std::string error;
        if (!f->Load(BRAMBLETON_FONT_FILE, error)) {
            ADD_FAILURE() << error;
            f.reset();
        }
        return f;
    }();
    return font.get();
}

}  // namespace layout_check
