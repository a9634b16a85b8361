#pragma once
// Draws the canvases on top of the scene, from the widgets' state: images (colour, fill method and
// amount, the shape their sprite names), text labels, progress bars, all faded by their canvas groups,
// placed by their rect transforms, tinted by the state of the buttons they belong to and clipped by
// the rect clips above them.
//
// World-space canvases come first, projected through the scene's camera (farthest first), then the
// overlay canvases in sorting order, each in hierarchy order (later on top). An overlay canvas's pixel
// size maps onto the whole window.
//
// Images: no sprite draws a plain rectangle (backgrounds, panels, bars); a sprite with a shape (Icons.h)
// draws that shape in the largest centred square; a sprite named round ("circle", "knob", "dot", ...)
// and a joystick with its knob draw round; "shine" draws a slanted band of light with soft edges; any
// other sprite draws nothing, rather than a square where its art would be.
//
// Progress bars: a Filled image in the bar's subtree is drawn at the bar's value; a bar without one
// gets a plain fill drawn inside its own rectangle.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window/Font.h"
#include "app/window/Icons.h"
#include "app/window/SceneRenderer.h"
#include "platform/ui/Widgets.h"

namespace window {

class GlProgram;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Needs a current GL 3.3 context; `fontFile` is a TrueType file.
    bool Init(const std::string& fontFile, std::string& error);
    /// World-space canvases are drawn only when there is a `camera` to see them through.
    void Draw(int width, int height, const engine::Camera* camera, FrameStats& stats);

private:
    struct Vert {
        engine::Vector2 p;
        float u, v;
        engine::Color c;
    };
    using Quad4 = std::array<engine::Vector2, 4>;

    /// False when nothing of it was drawn.
    bool DrawCanvas(const engine::Canvas& canvas, FrameStats& stats);
    void Visit(const engine::GameObject* go, float barFill, bool round, FrameStats& stats);
    void DrawImage(const engine::Image& image, float fillOverride, bool round, FrameStats& stats);
    void DrawIcon(const Quad4& c, const std::vector<IconPart>& shape, const engine::Color& color);
    void DrawShine(const Quad4& c, const engine::Color& color);
    void DrawText(const engine::Text& text, FrameStats& stats);
    void DrawBarFill(const engine::GameObject* go, float fill, int segments, FrameStats& stats);
    /// The rectangle's corners where they land on the drawing surface (bottom-left, top-left, top-right,
    /// bottom-right); false when a corner lies behind the camera.
    bool Corners(const engine::RectTransform& rt, Quad4& out) const;
    /// The colour as drawn: the tint of the buttons above, the canvas groups' alpha.
    engine::Color Paint(engine::Color c, const engine::GameObject* go) const;
    void Emit(const Vert& a, const Vert& b, const Vert& c);
    void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, const engine::Color& color);
    void Quad(engine::Vector2 bl, engine::Vector2 tl, engine::Vector2 tr, engine::Vector2 br,
              const engine::Color& color);

    std::unique_ptr<GlProgram> program_;
    Font font_;
    unsigned texture_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<float> verts_;  // ndc x y, u v, r g b a
    engine::Vector2 canvasSize_{1920, 1080};
    // World-space canvases: surface pixels are window pixels, reached through the camera.
    bool world_ = false;
    engine::Matrix4x4 viewProj_;
    float near_ = 0.0f;
    const engine::Canvas* canvas_ = nullptr;  // the one being drawn
    engine::Color tint_ = engine::Color::white();
    std::vector<std::pair<const engine::GameObject*, engine::Color>> tints_;  // button targets and tints
    std::vector<Quad4> clips_;                                                // rect clips in force
    std::vector<Vert> clipPoly_, clipNext_;                                   // scratch of Emit
};

}  // namespace window
