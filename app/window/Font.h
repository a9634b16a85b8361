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

private:
    std::vector<unsigned char> atlas_;
    std::vector<Glyph> glyphs_;  // code points 32..255
    float ascent_ = 0, lineHeight_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace window
