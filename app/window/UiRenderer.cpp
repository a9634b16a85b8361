#include "app/window/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "app/window/GlProgram.h"
#include "app/window/SceneWalk.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Joystick.h"

namespace window {

using namespace engine;

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUV).r);
}
)";

// A point of the rectangle at fractions (u, v) of its width and height (the corners may be rotated).
Vector2 At(const std::array<Vector2, 4>& c, float u, float v) {
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

bool RoundSprite(const std::string& sprite) {
    std::string s(sprite);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* w : {"circle", "round", "knob", "dot", "disc", "ring"})
        if (s.find(w) != std::string::npos) return true;
    return false;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

constexpr char kShineSprite[] = "shine";
constexpr float kShineSlant = 0.6f;  // of the shine's width, from its bottom to its top

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(const std::string& fontFile, std::string& error) {
    if (!font_.Load(fontFile, error)) return false;
    program_ = std::make_unique<GlProgram>();
    if (!program_->Build(kVertex, kFragment, error)) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(16));
    glBindVertexArray(0);
    return true;
}

Color UiRenderer::Paint(Color c, const GameObject* go) const {
    Color t = Mul(c, tint_);
    t.a *= CanvasGroup::EffectiveAlpha(go);
    return t;
}

bool UiRenderer::Corners(const RectTransform& rt, Quad4& out) const {
    Vector3 w[4];
    rt.GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) {
        if (!world_) {
            out[i] = {w[i].x, w[i].y};
            continue;
        }
        Vector4 clip = viewProj_ * Vector4{w[i].x, w[i].y, w[i].z, 1.0f};
        if (clip.w < near_) return false;  // behind the camera: no sensible place on the screen
        out[i] = {(clip.x / clip.w * 0.5f + 0.5f) * canvasSize_.x,
                  (clip.y / clip.w * 0.5f + 0.5f) * canvasSize_.y};
    }
    return true;
}

void UiRenderer::Emit(const Vert& a, const Vert& b, const Vert& c) {
    auto put = [&](const Vert& v) {
        verts_.insert(verts_.end(), {v.p.x / canvasSize_.x * 2.0f - 1.0f, v.p.y / canvasSize_.y * 2.0f - 1.0f,
                                     v.u, v.v, v.c.r, v.c.g, v.c.b, v.c.a});
    };
    if (clips_.empty()) {
        put(a), put(b), put(c);
        return;
    }
    // Cut the triangle by each clip's four edges in turn, then fan what is left.
    std::vector<Vert>& poly = clipPoly_;
    std::vector<Vert>& next = clipNext_;
    poly.assign({a, b, c});
    for (const Quad4& q : clips_) {
        const float winding = Cross(q[1] - q[0], q[2] - q[0]) + Cross(q[2] - q[0], q[3] - q[0]);
        if (std::fabs(winding) < 1e-6f) return;  // a clip of no area shows nothing
        const float sign = winding > 0.0f ? 1.0f : -1.0f;
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            const Vector2 from = q[e], along = q[(e + 1) % 4] - q[e];
            auto side = [&](const Vert& v) { return Cross(along, v.p - from) * sign; };
            next.clear();
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Vert& p = poly[i];
                const Vert& n = poly[(i + 1) % poly.size()];
                const float sp = side(p), sn = side(n);
                if (sp >= 0.0f) next.push_back(p);
                if ((sp >= 0.0f) != (sn >= 0.0f)) {
                    const float t = sp / (sp - sn);
                    next.push_back({p.p + (n.p - p.p) * t, p.u + (n.u - p.u) * t, p.v + (n.v - p.v) * t,
                                    Mix(p.c, n.c, t)});
                }
            }
            poly.swap(next);
        }
        if (poly.size() < 3) return;
    }
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) put(poly[0]), put(poly[i]), put(poly[i + 1]);
}

void UiRenderer::Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    const float u = font_.whiteU(), v = font_.whiteV();
    Emit({a, u, v, color}, {b, u, v, color}, {c, u, v, color});
}

void UiRenderer::Quad(Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br, const Color& color) {
    Triangle(bl, tl, tr, color);
    Triangle(bl, tr, br, color);
}

void UiRenderer::DrawIcon(const Quad4& c, const std::vector<IconPart>& shape, const Color& color) {
    // The largest centred square of the rectangle: icons keep their proportions.
    const float w = (c[3] - c[0]).magnitude(), h = (c[1] - c[0]).magnitude();
    if (w <= 0.0f || h <= 0.0f) return;
    const float su = w > h ? h / w : 1.0f, sv = h > w ? w / h : 1.0f;
    auto map = [&](Vector2 p) { return At(c, 0.5f + (p.x - 0.5f) * su, 0.5f + (p.y - 0.5f) * sv); };
    for (const IconPart& part : shape) {
        if (part.points.size() < 3) continue;
        const Color pc = Shaded(color, part.shade);
        const Vector2 first = map(part.points[0]);
        for (std::size_t i = 1; i + 1 < part.points.size(); ++i)
            Triangle(first, map(part.points[i]), map(part.points[i + 1]), pc);
    }
}

void UiRenderer::DrawShine(const Quad4& c, const Color& color) {
    // A slanted band: clear at its sides, full in its middle, so it reads as light passing over.
    const float u = font_.whiteU(), v = font_.whiteV();
    const float stops[] = {0.0f, 0.4f, 0.6f, 1.0f}, alpha[] = {0.0f, 1.0f, 1.0f, 0.0f};
    auto at = [&](float x, float y) { return At(c, x + (y - 0.5f) * kShineSlant, y); };
    for (int i = 0; i < 3; ++i) {
        const Color c0{color.r, color.g, color.b, color.a * alpha[i]};
        const Color c1{color.r, color.g, color.b, color.a * alpha[i + 1]};
        const Vert bl{at(stops[i], 0), u, v, c0}, tl{at(stops[i], 1), u, v, c0};
        const Vert br{at(stops[i + 1], 0), u, v, c1}, tr{at(stops[i + 1], 1), u, v, c1};
        Emit(bl, tl, tr);
        Emit(bl, tr, br);
    }
}

void UiRenderer::DrawImage(const Image& image, float fillOverride, bool round, FrameStats& stats) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = Paint(image.color, image.gameObject());
    if (color.a <= 0.002f) return;
    Quad4 c;
    if (!Corners(*rt, c)) return;
    const std::vector<IconPart>* shape = nullptr;
    if (!round && !image.sprite.empty()) {
        if (RoundSprite(image.sprite)) {
            round = true;
        } else if (image.sprite == kShineSprite) {
            ++stats.uiQuads;
            DrawShine(c, color);
            return;
        } else if (!(shape = IconShape(image.sprite))) {
            return;  // art we have no shape for: nothing, rather than a square in its place
        }
    }
    const float fill =
        image.type == ImageType::Filled ? (fillOverride >= 0.0f ? fillOverride : image.fillAmount()) : 1.0f;
    if (shape) {
        if (fill <= 0.0f) return;
        ++stats.icons;
        DrawIcon(c, *shape, color);
        return;
    }
    ++stats.uiQuads;
    if (image.type != ImageType::Filled && !round) {
        Quad(c[0], c[1], c[2], c[3], color);
        return;
    }
    if (fill <= 0.0f) return;
    if (image.type == ImageType::Filled && !round &&
        (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical)) {
        float lo = image.fillOrigin == 1 ? 1.0f - fill : 0.0f, hi = image.fillOrigin == 1 ? 1.0f : fill;
        if (image.fillMethod == FillMethod::Horizontal)
            Quad(At(c, lo, 0), At(c, lo, 1), At(c, hi, 1), At(c, hi, 0), color);
        else
            Quad(At(c, 0, lo), At(c, 0, hi), At(c, 1, hi), At(c, 1, lo), color);
        return;
    }
    // Radial fill (or a round sprite): a fan from the centre to the rectangle's edge, or to the
    // inscribed ellipse for round sprites.
    float start = 270.0f;  // bottom
    if (image.type == ImageType::Filled)
        start = std::array<float, 4>{270.0f, 0.0f, 90.0f, 180.0f}[std::clamp(image.fillOrigin, 0, 3)];
    float sweep = 360.0f * fill * (image.fillClockwise ? -1.0f : 1.0f);
    int steps = std::max(2, static_cast<int>(std::ceil(64.0f * fill)));
    Vector2 centre = At(c, 0.5f, 0.5f);
    auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad, x = std::cos(a), y = std::sin(a);
        float t = round ? 0.5f : 0.5f / std::max(std::fabs(x), std::fabs(y));
        return At(c, 0.5f + x * t, 0.5f + y * t);
    };
    Vector2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        Vector2 next = edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        Triangle(centre, prev, next, color);
        prev = next;
    }
}

void UiRenderer::DrawBarFill(const GameObject* go, float fill, int segments, FrameStats& stats) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt || fill <= 0.0f) return;
    Color color = Paint(Color{0.30f, 0.85f, 0.35f, 1.0f}, go);
    Quad4 c;
    if (!Corners(*rt, c)) return;
    const float inset = 0.12f;
    auto span = [&](float lo, float hi) {
        float a = inset * 0.25f + lo * (1.0f - inset * 0.5f), b = inset * 0.25f + hi * (1.0f - inset * 0.5f);
        Quad(At(c, a, inset), At(c, a, 1 - inset), At(c, b, 1 - inset), At(c, b, inset), color);
        ++stats.uiQuads;
    };
    if (segments <= 1) {
        span(0.0f, fill);
        return;
    }
    // Segments with small gaps; the last one partly filled.
    float each = 1.0f / static_cast<float>(segments), gap = each * 0.08f;
    for (int i = 0; i < segments; ++i) {
        float lo = each * static_cast<float>(i), share = std::clamp((fill - lo) / each, 0.0f, 1.0f);
        if (share <= 0.0f) break;
        span(lo + gap * 0.5f, lo + gap * 0.5f + (each - gap) * share);
    }
}

void UiRenderer::DrawText(const Text& text, FrameStats& stats) {
    RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    Color color = Paint(text.color, text.gameObject());
    if (color.a <= 0.002f) return;
    Quad4 w;
    if (!Corners(*rt, w)) return;
    float left = std::min({w[0].x, w[1].x, w[2].x, w[3].x}),
          right = std::max({w[0].x, w[1].x, w[2].x, w[3].x});
    float bottom = std::min({w[0].y, w[1].y, w[2].y, w[3].y}),
          top = std::max({w[0].y, w[1].y, w[2].y, w[3].y});
    // Surface pixels per unit of the label's own rectangle: its scale on an overlay, its scale and
    // distance in the world.
    const float rectHeight = rt->rect().height;
    float scale = rectHeight > 0.0f ? (w[1] - w[0]).magnitude() / rectHeight
                                    : std::fabs(rt->transform()->lossyScale().y);
    if (scale <= 0.0f) return;
    const float g = static_cast<float>(text.fontSize) * scale / Font::kBakePixels;

    const int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    font_.LayOut(text.text, g, left, bottom, right, top, col, row,
                 [&](const Font::Glyph& gl, float x0, float y0, float x1, float y1) {
                     const Vert vbl{{x0, y0}, gl.u0, gl.v1, color}, vtl{{x0, y1}, gl.u0, gl.v0, color},
                         vtr{{x1, y1}, gl.u1, gl.v0, color}, vbr{{x1, y0}, gl.u1, gl.v1, color};
                     Emit(vbl, vtl, vtr);
                     Emit(vbl, vtr, vbr);
                     ++stats.glyphs;
                 });
}

void UiRenderer::Visit(const GameObject* go, float barFill, bool round, FrameStats& stats) {
    if (!go->activeSelf()) return;
    // A world-space canvas inside another is drawn in its own place, on its own pass.
    if (auto* nested = go->GetComponent<Canvas>();
        nested && nested != canvas_ && nested->enabled() && nested->worldSpace())
        return;
    const Color savedTint = tint_;
    const std::size_t savedClips = clips_.size();
    // A button tints its target graphic and what is drawn below it by its state.
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->enabled())
            if (Graphic* g = b->graphic()) tints_.emplace_back(g->gameObject(), b->tint());
    for (const auto& [target, t] : tints_)
        if (target == go) tint_ = Mul(tint_, t);
    if (auto* clip = go->GetComponent<RectClip>(); clip && clip->enabled())
        if (RectTransform* area = clip->clipRect()) {
            Quad4 c;
            if (!Corners(*area, c)) return;
            const Rect s = clip->visibleShare();
            const float u0 = s.x, u1 = s.x + s.width, v0 = s.y, v1 = s.y + s.height;
            clips_.push_back({At(c, u0, v0), At(c, u0, v1), At(c, u1, v1), At(c, u1, v0)});
        }
    // A joystick and its knob are round, as on a phone, whatever their sprites.
    if (auto* stick = go->GetComponent<Joystick>(); stick && stick->enabled()) round = true;
    // A progress bar's value reaches the filled images below it.
    int segments = 0;
    bool isBar = false;
    if (auto* bar = go->GetComponent<PercentProgressBar>(); bar && bar->enabled()) {
        barFill = bar->value(), segments = 1, isBar = true;
    } else if (auto* seg = go->GetComponent<ProceduralProgressBar>(); seg && seg->enabled()) {
        barFill = seg->fillAmount(), segments = seg->segmentCount(), isBar = true;
    }
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(*image, barFill, round, stats);
        else if (auto* text = dynamic_cast<const Text*>(c.get()))
            DrawText(*text, stats);
    }
    if (isBar) {
        std::vector<Image*> images;
        go->GetComponentsInChildren(images, false);
        bool hasFilled =
            std::any_of(images.begin(), images.end(), [](Image* i) { return i->type == ImageType::Filled; });
        if (!hasFilled) DrawBarFill(go, barFill, segments, stats);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), barFill, round, stats);
    tint_ = savedTint;
    clips_.resize(savedClips);
}

bool UiRenderer::DrawCanvas(const Canvas& canvas, FrameStats& stats) {
    verts_.clear();
    tints_.clear();
    clips_.clear();
    tint_ = Color::white();
    canvas_ = &canvas;
    Visit(canvas.gameObject(), -1.0f, false, stats);
    canvas_ = nullptr;
    if (verts_.empty()) return false;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 8));
    return true;
}

void UiRenderer::Draw(int width, int height, const Camera* camera, FrameStats& stats) {
    // World canvases: those not inside another world canvas, farthest from the camera first.
    std::vector<std::pair<float, Canvas*>> inWorld;
    if (camera)
        for (Canvas* c : Canvas::Enabled()) {
            if (!c->worldSpace() || !c->isActiveAndEnabled()) continue;
            Transform* parent = c->transform()->parent();
            if (Canvas* above = parent ? Canvas::Of(parent->gameObject()) : nullptr;
                above && above->worldSpace())
                continue;
            inWorld.emplace_back(
                Vector3::Distance(c->transform()->position(), camera->transform()->position()), c);
        }
    std::stable_sort(inWorld.begin(), inWorld.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Canvas*> roots;
    ForEachRootCanvas([&](Canvas* canvas) {
        if (!canvas->worldSpace()) roots.push_back(canvas);
    });
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (roots.empty() && inWorld.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(program_->Uniform("uAtlas"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (!inWorld.empty()) {
        world_ = true;
        viewProj_ = camera->projectionMatrix() * camera->worldToCameraMatrix();
        near_ = std::max(camera->nearClipPlane, 1e-3f);
        canvasSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
        for (const auto& [_, canvas] : inWorld)
            if (DrawCanvas(*canvas, stats)) ++stats.worldCanvases;
        world_ = false;
    }
    for (Canvas* canvas : roots) {
        canvasSize_ = {std::max(canvas->pixelSize.x, 1.0f), std::max(canvas->pixelSize.y, 1.0f)};
        DrawCanvas(*canvas, stats);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace window
