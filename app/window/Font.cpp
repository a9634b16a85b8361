#include "app/window/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace window {

namespace {
constexpr unsigned kFirst = 32, kLast = 255;
}

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_bakedchar> baked(kLast - kFirst + 1);
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, atlas_.data(), kAtlasSize, kAtlasSize, kFirst,
                                    static_cast<int>(baked.size()), baked.data());
    if (rows <= 0 || rows > kAtlasSize - 8) {
        error = "the font " + path + " did not fit its atlas";
        return false;
    }
    // A white block below the glyphs for rectangles.
    for (int y = kAtlasSize - 4; y < kAtlasSize; ++y)
        for (int x = kAtlasSize - 4; x < kAtlasSize; ++x)
            atlas_[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;
    whiteU_ = whiteV_ = (kAtlasSize - 2.0f) / kAtlasSize;

    stbtt_fontinfo info;
    stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    ascent_ = static_cast<float>(ascent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    glyphs_.clear();
    const float inv = 1.0f / kAtlasSize;
    for (const stbtt_bakedchar& b : baked) {
        glyphs_.push_back({b.xoff, b.yoff, b.xoff + static_cast<float>(b.x1 - b.x0),
                           b.yoff + static_cast<float>(b.y1 - b.y0), b.x0 * inv, b.y0 * inv, b.x1 * inv,
                           b.y1 * inv, b.xadvance});
    }
    return true;
}

const Font::Glyph& Font::glyph(unsigned cp) const {
    if (cp < kFirst || cp > kLast) cp = '?';
    return glyphs_[cp - kFirst];
}

float Font::Measure(std::string_view line) const {
    float w = 0;
    for (std::size_t i = 0; i < line.size();) w += glyph(NextCodePoint(line, i)).advance;
    return w;
}

void Font::WrapLines(std::string_view all, float g, float width, std::vector<std::string>& lines) const {
    lines.clear();
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t nl = all.find('\n', start);
        const std::string_view para =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        for (std::size_t i = 0; i <= para.size();) {
            const std::size_t sp = para.find(' ', i);
            const std::string_view word =
                para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && width > 0.0f && Measure(candidate) * g > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            if (sp == std::string_view::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

unsigned Font::NextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short at the end
        i = s.size();
        return '?';
    }
    unsigned cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3Fu);
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace window
