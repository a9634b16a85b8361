#pragma once
// One TrueType face baked into an alpha atlas with stb_truetype (Latin-1), with a white corner that
// plain rectangles sample, so text and shapes share one texture and one draw call.

#include <string>
#include <string_view>
#include <vector>

namespace window {

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 64.0f;

    /// Reads and bakes the face; false with a reason in `error`.
    bool Load(const std::string& path, std::string& error);

    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen, y down, at kBakePixels
        float u0, v0, u1, v1;
        float advance;
    };
    /// The glyph of a code point (a '?' for what the atlas lacks).
    const Glyph& glyph(unsigned codePoint) const;
    /// Distance from the baseline to the top of the tallest glyphs, and line spacing, at kBakePixels.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    /// Width of a line at kBakePixels.
    float Measure(std::string_view line) const;
    /// Texture coordinates of a white texel.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }
    const std::vector<unsigned char>& atlas() const { return atlas_; }

    /// Decodes one UTF-8 code point at `i` and advances it (a stray byte reads as itself).
    static unsigned NextCodePoint(std::string_view s, std::size_t& i);

    /// The lines `text` shows at `g` units per baked pixel in a box `width` units wide: its own breaks,
    /// then words wrapped at the width (none when the width is 0).
    void WrapLines(std::string_view text, float g, float width, std::vector<std::string>& lines) const;

    /// Lays `text` out in the box [left, right] x [bottom, top] (y up) at `g` units per baked pixel,
    /// wrapped as WrapLines does, the block placed by the alignment's column (0 left, 1 centre, 2 right)
    /// and row (0 top, 1 middle, 2 bottom). Calls place(glyph, x0, y0, x1, y1) for every glyph with ink,
    /// its quad in the box's units.
    template <class Place>
    void LayOut(std::string_view text, float g, float left, float bottom, float right, float top, int col,
                int row, Place&& place) const {
        std::vector<std::string> lines;
        WrapLines(text, g, right - left, lines);
        const float lh = lineHeight_ * g, asc = ascent_ * g;
        const float block = lh * static_cast<float>(lines.size() - 1) + asc;
        const float firstBaseline = row == 0   ? top - asc
                                    : row == 1 ? (top + bottom) * 0.5f + block * 0.5f - asc
                                               : bottom + block - asc;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            const float lineWidth = Measure(line) * g;
            float x = col == 0 ? left : col == 1 ? (left + right - lineWidth) * 0.5f : right - lineWidth;
            const float base = firstBaseline - lh * static_cast<float>(k);
            for (std::size_t i = 0; i < line.size();) {
                const Glyph& gl = glyph(NextCodePoint(line, i));
                if (gl.x1 > gl.x0)
                    place(gl, x + gl.x0 * g, base - gl.y1 * g, x + gl.x1 * g, base - gl.y0 * g);
                x += gl.advance * g;
            }
        }
    }

private:
    std::vector<unsigned char> atlas_;
    std::vector<Glyph> glyphs_;  // code points 32..255
    float ascent_ = 0, lineHeight_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace window
