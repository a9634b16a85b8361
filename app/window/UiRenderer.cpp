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

Vector2 Xy(Vector3 v) {
    return {v.x, v.y};
}

// A point of the rectangle at fractions (u, v) of its width and height (the corners may be rotated).
Vector2 At(const Vector2 c[4], float u, float v) {
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

bool RoundSprite(const std::string& sprite) {
    std::string s(sprite);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* w : {"circle", "round", "knob", "dot", "disc", "ring"})
        if (s.find(w) != std::string::npos) return true;
    return false;
}

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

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

void UiRenderer::Vertex(Vector2 p, float u, float v, const Color& c) {
    verts_.insert(verts_.end(), {p.x / canvasSize_.x * 2.0f - 1.0f, p.y / canvasSize_.y * 2.0f - 1.0f, u, v,
                                 c.r, c.g, c.b, c.a});
}

void UiRenderer::Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    float u = font_.whiteU(), v = font_.whiteV();
    Vertex(a, u, v, color);
    Vertex(b, u, v, color);
    Vertex(c, u, v, color);
}

void UiRenderer::Quad(Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br, const Color& color) {
    Triangle(bl, tl, tr, color);
    Triangle(bl, tr, br, color);
}

void UiRenderer::DrawImage(const Image& image, float fillOverride, bool round, FrameStats& stats) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = Faded(image.color, CanvasGroup::EffectiveAlpha(image.gameObject()));
    if (color.a <= 0.002f) return;
    Vector3 w[4];
    rt->GetWorldCorners(w);
    const Vector2 c[4] = {Xy(w[0]), Xy(w[1]), Xy(w[2]), Xy(w[3])};
    ++stats.uiQuads;
    round = round || RoundSprite(image.sprite);
    if (image.type != ImageType::Filled && !round) {
        Quad(c[0], c[1], c[2], c[3], color);
        return;
    }
    float fill =
        image.type == ImageType::Filled ? (fillOverride >= 0.0f ? fillOverride : image.fillAmount()) : 1.0f;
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
    Color color = Faded(Color{0.30f, 0.85f, 0.35f, 1.0f}, CanvasGroup::EffectiveAlpha(go));
    Vector3 w[4];
    rt->GetWorldCorners(w);
    const Vector2 c[4] = {Xy(w[0]), Xy(w[1]), Xy(w[2]), Xy(w[3])};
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
    Color color = Faded(text.color, CanvasGroup::EffectiveAlpha(text.gameObject()));
    if (color.a <= 0.002f) return;
    Vector3 w[4];
    rt->GetWorldCorners(w);
    float left = std::min({w[0].x, w[1].x, w[2].x, w[3].x}),
          right = std::max({w[0].x, w[1].x, w[2].x, w[3].x});
    float bottom = std::min({w[0].y, w[1].y, w[2].y, w[3].y}),
          top = std::max({w[0].y, w[1].y, w[2].y, w[3].y});
    float scale = std::fabs(rt->transform()->lossyScale().y);
    if (scale <= 0.0f) return;
    const float g = static_cast<float>(text.fontSize) * scale / Font::kBakePixels;
    const float width = right - left;

    // Lines: the text's own breaks, then words wrapped at the rectangle's width.
    std::vector<std::string> lines;
    std::string_view all(text.text);
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t nl = all.find('\n', start);
        std::string_view para =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        for (std::size_t i = 0; i <= para.size();) {
            std::size_t sp = para.find(' ', i);
            std::string_view word =
                para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && width > 0.0f && font_.Measure(candidate) * g > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (sp == std::string_view::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    const float lh = font_.lineHeight() * g, asc = font_.ascent() * g;
    const float block = lh * static_cast<float>(lines.size() - 1) + asc;
    int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    float firstBaseline = row == 0   ? top - asc
                          : row == 1 ? (top + bottom) * 0.5f + block * 0.5f - asc
                                     : bottom + block - asc;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        float lineWidth = font_.Measure(line) * g;
        float x = col == 0 ? left : col == 1 ? (left + right - lineWidth) * 0.5f : right - lineWidth;
        float base = firstBaseline - lh * static_cast<float>(k);
        for (std::size_t i = 0; i < line.size();) {
            const Font::Glyph& gl = font_.glyph(Font::NextCodePoint(line, i));
            if (gl.x1 > gl.x0) {
                Vector2 bl{x + gl.x0 * g, base - gl.y1 * g}, tr{x + gl.x1 * g, base - gl.y0 * g};
                Vertex(bl, gl.u0, gl.v1, color);
                Vertex({bl.x, tr.y}, gl.u0, gl.v0, color);
                Vertex(tr, gl.u1, gl.v0, color);
                Vertex(bl, gl.u0, gl.v1, color);
                Vertex(tr, gl.u1, gl.v0, color);
                Vertex({tr.x, bl.y}, gl.u1, gl.v1, color);
                ++stats.glyphs;
            }
            x += gl.advance * g;
        }
    }
}

void UiRenderer::Visit(const GameObject* go, float barFill, bool round, FrameStats& stats) {
    if (!go->activeSelf()) return;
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
}

void UiRenderer::Draw(int width, int height, FrameStats& stats) {
    std::vector<Canvas*> roots;
    ForEachRootCanvas([&](Canvas* canvas) { roots.push_back(canvas); });
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (roots.empty()) return;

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
    for (Canvas* canvas : roots) {
        verts_.clear();
        canvasSize_ = {std::max(canvas->pixelSize.x, 1.0f), std::max(canvas->pixelSize.y, 1.0f)};
        Visit(canvas->gameObject(), -1.0f, false, stats);
        if (verts_.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 8));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace window
