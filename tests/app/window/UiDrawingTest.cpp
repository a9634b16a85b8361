// What the UI pass draws beyond plain rectangles: canvases standing in the world, icon shapes, the
// buttons' state tints and clipped shines.

#include <SDL.h>

#include <string>

#include "tests/app/window/WindowFixture.h"

namespace window_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr Rgb kSky{158, 194, 230};

class UiDrawingTest : public WindowTest {
protected:
    /// A bare screen canvas (no world: the frame is sky where nothing is drawn).
    GameObject* Canvas() {
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
        return go;
    }
    /// An image centred at a canvas point (pixels of 1920 x 1080).
    engine::Image* ImageAt(GameObject* parent, Vector2 centre, Vector2 size, Color color,
                           const char* sprite = "") {
        auto* go = UiChild(parent, "Image", {0, 0}, centre, size);
        auto* image = go->AddComponent<engine::Image>();
        image->color = color;
        image->sprite = sprite;
        return image;
    }
    /// The pixel under a canvas point.
    Rgb AtCanvas(Vector2 p) const { return At(p.x / 1920.0f, 1.0f - p.y / 1080.0f); }
    /// Window pixels inside the canvas rectangle (centre, size) that are not sky.
    int Painted(Vector2 centre, Vector2 size, int& total) const {
        int painted = 0;
        total = 0;
        for (float y = centre.y - size.y / 2 + 4; y < centre.y + size.y / 2 - 4; y += 1080.0f / kH)
            for (float x = centre.x - size.x / 2 + 4; x < centre.x + size.x / 2 - 4; x += 1920.0f / kW) {
                ++total;
                if (!Near(AtCanvas({x, y}), kSky, 30)) ++painted;
            }
        return painted;
    }
    /// Frames drawn one by one, as a window does, until the buttons' fades (0.1 s) are over.
    void Settle() {
        for (int i = 0; i < 10; ++i) Render(1);
    }
    void Press(Vector2 canvasPoint, Uint32 type) {
        Vector2 p = WindowPoint(canvasPoint);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(p.x), e.button.y = static_cast<Sint32>(p.y);
        SDL_PushEvent(&e);
    }
};

// Bars over a vehicle: a canvas in the world, a hundredth of a unit per canvas unit, drawn where the
// camera sees its place and nowhere when that place is behind the camera.
TEST_F(UiDrawingTest, WorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
    MakeWorld();
    auto* bars = GameObject::Create("Bars", vehicle->transform());
    bars->transform()->set_localPosition({0, 2, 0});
    bars->AddComponent<engine::RectTransform>()->sizeDelta = {200, 60};
    bars->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    bars->transform()->set_localScale({0.01f, 0.01f, 0.01f});
    auto* fill = UiChild(bars, "Fill", {0.5f, 0.5f}, {0, 0}, {200, 60})->AddComponent<engine::Image>();
    fill->color = {1, 0, 1, 1};
    auto* label = UiChild(bars, "Label", {0.5f, 0.5f}, {0, 0}, {200, 60})->AddComponent<engine::Text>();
    label->text = "75/100";
    label->fontSize = 40;
    label->alignment = engine::TextAnchor::MiddleCenter;
    Render();
    EXPECT_EQ(win->stats().worldCanvases, 1);
    EXPECT_GT(win->stats().glyphs, 4);
    auto magenta = [](Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; };
    auto atWorld = [&](Vector3 p) {
        Vector3 v = camera->WorldToViewportPoint(p);
        return At(v.x, 1.0f - v.y);
    };
    const Vector3 centre = vehicle->transform()->position() + Vector3{0, 2, 0};
    EXPECT_TRUE(magenta(atWorld(centre + Vector3{-0.9f, 0.2f, 0}))) << "inside, left of the label";
    EXPECT_TRUE(magenta(atWorld(centre + Vector3{0.9f, -0.2f, 0})));
    EXPECT_FALSE(magenta(atWorld(centre + Vector3{1.3f, 0, 0}))) << "past its right edge";
    EXPECT_FALSE(magenta(atWorld(centre + Vector3{0, 0.45f, 0}))) << "above it";

    vehicle->transform()->set_position({0, 0.85f, -10});  // behind the camera
    Render(1);
    EXPECT_EQ(win->stats().worldCanvases, 0);
    for (float fx = 0.05f; fx < 1.0f; fx += 0.1f)
        for (float fy = 0.05f; fy < 1.0f; fy += 0.1f) ASSERT_FALSE(magenta(At(fx, fy))) << fx << "," << fy;
}

// Every icon the game shows has a shape: drawn, and not a filled square.
TEST_F(UiDrawingTest, IconSpritesDrawShapesNotSquares) {
    GameObject* canvas = Canvas();
    const Vector2 centre{960, 540}, size{240, 240};
    engine::Image* image = ImageAt(canvas, centre, size, {0.9f, 0.15f, 0.2f, 1});
    for (const char* sprite : {"icon_heart", "icon_coin", "icon_gas", "icon_gastank", "icon_flag_start",
                               "icon_flag_finish", "icon_pointer", "icon_fail", "icon_complete", "logo",
                               "icon_engine", "icon_durability", "icon_shield", "icon_weapon", "icon_health",
                               "icon_acceleration", "icon_topspeed", "icon_handling"}) {
        image->sprite = sprite;
        Render(1);
        int total = 0, painted = Painted(centre, size, total);
        EXPECT_GT(painted, total / 8) << sprite << " is drawn";
        EXPECT_LT(painted, total * 85 / 100) << sprite << " is no square";
        for (Vector2 corner : {Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, 1}, Vector2{1, -1}})
            EXPECT_TRUE(Near(AtCanvas(centre + Vector2{corner.x * 112, corner.y * 112}), kSky, 30))
                << sprite << " leaves the corner " << corner.x << "," << corner.y;
        EXPECT_EQ(win->stats().icons, 1) << sprite;
    }
    // Plain images are rectangles; art with no shape draws nothing rather than a square.
    struct Case {
        const char* sprite;
        bool square;
    };
    for (Case c : {Case{"", true}, Case{"icon_unknown", false}, Case{"portrait", false}}) {
        image->sprite = c.sprite;
        Render(1);
        int total = 0, painted = Painted(centre, size, total);
        EXPECT_EQ(painted, c.square ? total : 0) << c.sprite;
    }
}

// A button that cannot be pressed draws dimmed with all it holds; one held down draws tinted.
TEST_F(UiDrawingTest, ButtonsShowTheirState) {
    GameObject* canvas = Canvas();
    auto button = [&](Vector2 at) {
        engine::Image* face = ImageAt(canvas, at, {400, 240}, Color::white());
        ImageAt(face->gameObject(), {200, 60}, {200, 60}, {0, 1, 0, 1})->raycastTarget = false;  // its icon
        return face->gameObject()->AddComponent<engine::Button>();
    };
    engine::Button* normal = button({500, 600});
    engine::Button* off = button({1400, 600});
    off->interactable = false;
    Settle();
    const Rgb white = AtCanvas({500, 700}), dimmed = AtCanvas({1400, 700});
    EXPECT_TRUE(Near(white, {255, 255, 255}, 8));
    EXPECT_LT(dimmed.r, 215) << "dimmed";
    EXPECT_TRUE(Near(AtCanvas({500, 540}), {0, 255, 0}, 10)) << "the icon of the normal one";
    const Rgb dimIcon = AtCanvas({1400, 540});
    EXPECT_GT(dimIcon.r, 40) << "the icon is dimmed with its button";
    EXPECT_LT(dimIcon.g, 215);

    Press({500, 700}, SDL_MOUSEBUTTONDOWN);
    Settle();
    EXPECT_EQ(normal->currentSelectionState(), engine::SelectionState::Pressed);
    const Rgb pressed = AtCanvas({500, 700});
    EXPECT_LT(pressed.r, 225) << "tinted while held";
    EXPECT_TRUE(Near(pressed, {199, 199, 199}, 12));
    Press({500, 700}, SDL_MOUSEBUTTONUP);
    Settle();
    EXPECT_GT(AtCanvas({500, 700}).r, 235) << "back once let go (hovered: barely darker)";
}

// The end screens' shine: a band of light that shows only over its button, however far past the
// button's edge it rests.
TEST_F(UiDrawingTest, ShineIsClippedToItsButton) {
    GameObject* canvas = Canvas();
    engine::Image* face = ImageAt(canvas, {960, 540}, {400, 200}, {0.95f, 0.55f, 0.1f, 1});
    auto* shineGo = UiChild(face->gameObject(), "Shine", {0.5f, 0.5f}, {200, 0}, {90, 280});
    auto* shine = shineGo->AddComponent<engine::Image>();
    shine->sprite = "shine";
    shine->color = {1, 1, 1, 0.8f};
    auto* clip = shineGo->AddComponent<engine::RectClip>();
    clip->area = face->rectTransform();
    Render(1);
    const Rgb orange = AtCanvas({800, 540});
    // The band's middle lies on the button's right edge, x 1160: lit inside, untouched outside.
    EXPECT_GT(AtCanvas({1150, 540}).b, orange.b + 60) << "lit over the button";
    for (Vector2 p : {Vector2{1175, 540}, Vector2{1160, 660}, Vector2{1200, 540}, Vector2{1160, 420}})
        EXPECT_TRUE(Near(AtCanvas(p), kSky, 12)) << "nothing past the button at " << p.x << "," << p.y;
    // A sweep of light, not a bar: full in its middle, fading out to its sides.
    shineGo->GetComponent<engine::RectTransform>()->set_anchoredPosition({0, 0});
    Render(1);
    const Rgb middle = AtCanvas({960, 540}), side = AtCanvas({927, 540});
    EXPECT_GT(middle.b, side.b + 30);
    EXPECT_GT(side.b, orange.b + 5);
    // The clip is what keeps it in: without it the band shows past the edge.
    shineGo->GetComponent<engine::RectTransform>()->set_anchoredPosition({200, 0});
    clip->set_enabled(false);
    Render(1);
    EXPECT_FALSE(Near(AtCanvas({1175, 540}), kSky, 12));
}

// A panel that fills in reveals what lies on it with it: a caption on a horizontally filling box
// shows only over the filled part, from either end, and not at all before the fill begins.
TEST_F(UiDrawingTest, AClipByFillShowsOnlyWhatTheFillHasReached) {
    GameObject* canvas = Canvas();
    engine::Image* box = ImageAt(canvas, {960, 540}, {800, 200}, {0.1f, 0.1f, 0.1f, 1});
    box->type = engine::ImageType::Filled;
    box->fillMethod = engine::FillMethod::Horizontal;
    box->gameObject()->AddComponent<engine::RectClip>()->byFill = true;
    auto* caption = UiChild(box->gameObject(), "Caption", {0.5f, 0.5f}, {0, 0}, {800, 200});
    caption->AddComponent<engine::Image>()->color = {1, 1, 1, 1};  // a white card standing for its text
    struct Case {
        float fill;
        int origin;
        bool leftShown, rightShown;
    };
    for (const Case c : {Case{0.0f, 0, false, false}, Case{0.3f, 0, true, false}, Case{0.3f, 1, false, true},
                         Case{1.0f, 0, true, true}}) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " from " << (c.origin ? "right" : "left"));
        box->set_fillAmount(c.fill);
        box->fillOrigin = c.origin;
        Render(1);
        EXPECT_EQ(AtCanvas({620, 540}).r > 200, c.leftShown);
        EXPECT_EQ(AtCanvas({1300, 540}).r > 200, c.rightShown);
        EXPECT_TRUE(Near(AtCanvas({960, 700}), kSky, 12)) << "nothing outside the box";
    }
}

}  // namespace
}  // namespace window_test
