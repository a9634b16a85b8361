#pragma once
// Draws every enabled root canvas on top of the scene, from the widgets' state: images (colour,
// fill method and amount), text labels, progress bars, all faded by their canvas groups and placed
// by their rect transforms. Canvases draw in sorting order, each in hierarchy order (later on top).
// A canvas's pixel size maps onto the whole window.
//
// Progress bars: a Filled image in the bar's subtree is drawn at the bar's value; a bar without one
// gets a plain fill drawn inside its own rectangle. A joystick and its knob are drawn round, as are
// images whose sprite is named round ("circle", "knob", "dot", ...).

#include <memory>
#include <string>
#include <vector>

#include "app/window/Font.h"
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
    void Draw(int width, int height, FrameStats& stats);

private:
    void Visit(const engine::GameObject* go, float barFill, bool round, FrameStats& stats);
    void DrawImage(const engine::Image& image, float fillOverride, bool round, FrameStats& stats);
    void DrawText(const engine::Text& text, FrameStats& stats);
    void DrawBarFill(const engine::GameObject* go, float fill, int segments, FrameStats& stats);
    void Vertex(engine::Vector2 p, float u, float v, const engine::Color& c);
    void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, const engine::Color& color);
    void Quad(engine::Vector2 bl, engine::Vector2 tl, engine::Vector2 tr, engine::Vector2 br,
              const engine::Color& color);

    std::unique_ptr<GlProgram> program_;
    Font font_;
    unsigned texture_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<float> verts_;  // ndc x y, u v, r g b a
    engine::Vector2 canvasSize_{1920, 1080};
};

}  // namespace window
