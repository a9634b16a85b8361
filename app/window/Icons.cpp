#include "app/window/Icons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace window {

using engine::Vector2;

namespace {

using Shape = std::vector<IconPart>;

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kDark = 0.18f;  // holes and gaps
constexpr float kWhite = 2.0f;

IconPart Box(float x0, float y0, float x1, float y1, float shade = 1.0f) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, shade};
}

IconPart Poly(std::vector<Vector2> points, float shade = 1.0f) {
    return {std::move(points), shade};
}

/// A regular polygon: few sides, as the rest of the game is low-poly.
IconPart Disc(Vector2 c, float r, int sides, float shade = 1.0f, float startDeg = 90.0f) {
    IconPart p{{}, shade};
    for (int i = 0; i < sides; ++i) {
        float a = (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kDeg;
        p.points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

/// A band between two radii from `fromDeg` to `toDeg` (counter-clockwise), one quad per step.
void Arc(Shape& s, Vector2 c, float inner, float outer, float fromDeg, float toDeg, int steps, float shade) {
    for (int i = 0; i < steps; ++i) {
        float a0 = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg;
        float a1 =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(i + 1) / static_cast<float>(steps)) * kDeg;
        s.push_back(Poly({{c.x + inner * std::cos(a0), c.y + inner * std::sin(a0)},
                          {c.x + outer * std::cos(a0), c.y + outer * std::sin(a0)},
                          {c.x + outer * std::cos(a1), c.y + outer * std::sin(a1)},
                          {c.x + inner * std::cos(a1), c.y + inner * std::sin(a1)}},
                         shade));
    }
}

/// Turns every point of the parts from `first` on by `deg` about `c`.
void Turn(Shape& s, std::size_t first, Vector2 c, float deg) {
    const float cs = std::cos(deg * kDeg), sn = std::sin(deg * kDeg);
    for (std::size_t i = first; i < s.size(); ++i)
        for (Vector2& p : s[i].points) {
            Vector2 d{p.x - c.x, p.y - c.y};
            p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
        }
}

Shape Heart() {
    return {Disc({0.31f, 0.64f}, 0.2f, 10), Disc({0.69f, 0.64f}, 0.2f, 10),
            Poly({{0.12f, 0.58f}, {0.88f, 0.58f}, {0.5f, 0.1f}}),
            // A facet on the right half and a glint on the left lobe.
            Poly({{0.5f, 0.1f}, {0.88f, 0.58f}, {0.5f, 0.58f}}, 0.85f), Disc({0.27f, 0.7f}, 0.06f, 6, 1.5f)};
}

Shape Coin() {
    return {Disc({0.5f, 0.5f}, 0.46f, 12, 0.78f), Disc({0.5f, 0.5f}, 0.36f, 12),
            Poly({{0.5f, 0.5f},
                  {0.5f + 0.36f * std::cos(30 * kDeg), 0.5f + 0.36f * std::sin(30 * kDeg)},
                  {0.5f, 0.86f},
                  {0.5f + 0.36f * std::cos(150 * kDeg), 0.5f + 0.36f * std::sin(150 * kDeg)}},
                 1.25f),
            Box(0.45f, 0.3f, 0.55f, 0.7f, 0.78f)};
}

Shape GasCan() {
    return {Box(0.24f, 0.84f, 0.5f, 0.94f, 0.7f),                                         // handle
            Poly({{0.64f, 0.8f}, {0.74f, 0.72f}, {0.94f, 0.92f}, {0.86f, 0.99f}}, 0.7f),  // spout
            Poly({{0.18f, 0.06f}, {0.82f, 0.06f}, {0.82f, 0.7f}, {0.64f, 0.86f}, {0.18f, 0.86f}}),
            Poly({{0.5f, 0.06f}, {0.82f, 0.06f}, {0.82f, 0.7f}, {0.64f, 0.86f}, {0.5f, 0.86f}}, 0.85f),
            // The embossed cross on its side, low on the can.
            Poly({{0.3f, 0.24f}, {0.36f, 0.18f}, {0.7f, 0.48f}, {0.64f, 0.54f}}, 0.7f),
            Poly({{0.64f, 0.18f}, {0.7f, 0.24f}, {0.36f, 0.54f}, {0.3f, 0.48f}}, 0.7f)};
}

Shape StartFlag() {
    return {Box(0.16f, 0.04f, 0.25f, 0.96f, 0.6f), Poly({{0.25f, 0.94f}, {0.25f, 0.46f}, {0.9f, 0.7f}}),
            Poly({{0.25f, 0.7f}, {0.25f, 0.46f}, {0.9f, 0.7f}}, 0.8f)};
}

Shape FinishFlag() {
    Shape s{Box(0.12f, 0.04f, 0.21f, 0.96f)};
    const float x0 = 0.21f, y0 = 0.46f, w = 0.68f / 4.0f, h = 0.48f / 3.0f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            s.push_back(Box(x0 + w * static_cast<float>(col), y0 + h * static_cast<float>(row),
                            x0 + w * static_cast<float>(col + 1), y0 + h * static_cast<float>(row + 1),
                            (row + col) % 2 == 0 ? kWhite : kDark));
    return s;
}

Shape Pointer() {
    return {Poly({{0.5f, 0.96f}, {0.1f, 0.54f}, {0.9f, 0.54f}}), Box(0.35f, 0.06f, 0.65f, 0.56f),
            Poly({{0.5f, 0.96f}, {0.5f, 0.54f}, {0.9f, 0.54f}}, 0.85f),
            Box(0.5f, 0.06f, 0.65f, 0.54f, 0.85f)};
}

Shape Skull() {
    Shape s{Disc({0.5f, 0.6f}, 0.36f, 12, 1.0f, 0.0f), Box(0.3f, 0.08f, 0.7f, 0.36f)};
    s.push_back(Disc({0.36f, 0.56f}, 0.1f, 6, kDark));
    s.push_back(Disc({0.64f, 0.56f}, 0.1f, 6, kDark));
    s.push_back(Poly({{0.5f, 0.46f}, {0.44f, 0.34f}, {0.56f, 0.34f}}, kDark));
    for (float x : {0.4f, 0.5f, 0.6f}) s.push_back(Box(x - 0.02f, 0.08f, x + 0.02f, 0.22f, kDark));
    return s;
}

Shape Star() {
    Shape s;
    for (int i = 0; i < 5; ++i) {
        float out = (90.0f + 72.0f * static_cast<float>(i)) * kDeg;
        for (int side = -1; side <= 1; side += 2) {
            float in = out + static_cast<float>(side) * 36.0f * kDeg;
            s.push_back(Poly({{0.5f, 0.48f},
                              {0.5f + 0.48f * std::cos(out), 0.48f + 0.48f * std::sin(out)},
                              {0.5f + 0.19f * std::cos(in), 0.48f + 0.19f * std::sin(in)}},
                             side < 0 ? 1.0f : 0.8f));
        }
    }
    return s;
}

Shape Logo() {
    Shape s{Disc({0.5f, 0.5f}, 0.48f, 6, 0.7f, 30.0f)};
    for (int i = 0; i < 6; ++i) {
        float a0 = (30.0f + 60.0f * static_cast<float>(i)) * kDeg, a1 = a0 + 60.0f * kDeg;
        s.push_back(Poly({{0.5f, 0.5f},
                          {0.5f + 0.4f * std::cos(a0), 0.5f + 0.4f * std::sin(a0)},
                          {0.5f + 0.4f * std::cos(a1), 0.5f + 0.4f * std::sin(a1)}},
                         i % 2 == 0 ? 1.0f : 0.88f));
    }
    return s;
}

Shape Engine() {
    Shape s{Box(0.05f, 0.32f, 0.19f, 0.5f, 0.75f), Box(0.81f, 0.32f, 0.95f, 0.5f, 0.75f),  // mounts
            Box(0.26f, 0.1f, 0.74f, 0.2f, 0.7f),                                           // oil pan
            Box(0.18f, 0.18f, 0.82f, 0.62f),                                               // block
            Box(0.27f, 0.62f, 0.73f, 0.76f, 0.8f),                                         // head
            Box(0.42f, 0.76f, 0.58f, 0.9f, 0.7f)};                                         // intake
    for (float y : {0.28f, 0.38f, 0.48f}) s.push_back(Box(0.25f, y, 0.75f, y + 0.04f, 0.75f));
    return s;
}

Shape Wrench() {
    // Built along +x through the centre, then turned to lie from bottom left to top right.
    Shape s{Disc({0.12f, 0.5f}, 0.09f, 8), Box(0.12f, 0.435f, 0.66f, 0.565f)};
    Arc(s, {0.74f, 0.5f}, 0.085f, 0.2f, 40.0f, 320.0f, 8, 1.0f);
    Turn(s, 0, {0.5f, 0.5f}, 45.0f);
    return s;
}

Shape ShieldIcon() {
    return {
        Poly({{0.5f, 0.95f}, {0.87f, 0.82f}, {0.84f, 0.48f}, {0.5f, 0.05f}, {0.16f, 0.48f}, {0.13f, 0.82f}}),
        Poly({{0.5f, 0.95f}, {0.87f, 0.82f}, {0.84f, 0.48f}, {0.5f, 0.05f}}, 0.8f)};
}

Shape Crosshair() {
    Shape s;
    Arc(s, {0.5f, 0.5f}, 0.28f, 0.37f, 0.0f, 360.0f, 16, 1.0f);
    s.push_back(Box(0.46f, 0.02f, 0.54f, 0.3f));
    s.push_back(Box(0.46f, 0.7f, 0.54f, 0.98f));
    s.push_back(Box(0.02f, 0.46f, 0.3f, 0.54f));
    s.push_back(Box(0.7f, 0.46f, 0.98f, 0.54f));
    s.push_back(Disc({0.5f, 0.5f}, 0.07f, 4));
    return s;
}

Shape Cross() {
    return {Box(0.36f, 0.08f, 0.64f, 0.92f), Box(0.08f, 0.36f, 0.92f, 0.64f),
            Box(0.5f, 0.08f, 0.64f, 0.5f, 0.85f), Box(0.5f, 0.36f, 0.92f, 0.5f, 0.85f)};
}

Shape Chevrons() {
    Shape s;
    for (float dx : {0.0f, 0.32f}) {
        s.push_back(Poly({{0.08f + dx, 0.86f}, {0.28f + dx, 0.86f}, {0.6f + dx, 0.5f}, {0.4f + dx, 0.5f}}));
        s.push_back(
            Poly({{0.4f + dx, 0.5f}, {0.6f + dx, 0.5f}, {0.28f + dx, 0.14f}, {0.08f + dx, 0.14f}}, 0.82f));
    }
    return s;
}

Shape Speedometer() {
    Shape s;
    Arc(s, {0.5f, 0.3f}, 0.32f, 0.44f, 0.0f, 180.0f, 8, 0.8f);
    s.push_back(Poly({{0.46f, 0.27f},
                      {0.54f, 0.33f},
                      {0.5f + 0.36f * std::cos(50 * kDeg), 0.3f + 0.36f * std::sin(50 * kDeg)}}));
    s.push_back(Disc({0.5f, 0.3f}, 0.08f, 8));
    return s;
}

Shape SteeringWheel() {
    Shape s;
    Arc(s, {0.5f, 0.5f}, 0.33f, 0.45f, 0.0f, 360.0f, 16, 1.0f);
    s.push_back(Box(0.08f, 0.46f, 0.4f, 0.54f, 0.85f));
    s.push_back(Box(0.6f, 0.46f, 0.92f, 0.54f, 0.85f));
    s.push_back(Box(0.46f, 0.08f, 0.54f, 0.4f, 0.85f));
    s.push_back(Disc({0.5f, 0.5f}, 0.13f, 8));
    return s;
}

const std::map<std::string, Shape, std::less<>>& Table() {
    static const std::map<std::string, Shape, std::less<>> table = [] {
        std::map<std::string, Shape, std::less<>> t;
        t["icon_heart"] = Heart();
        t["icon_coin"] = Coin();
        t["icon_gas"] = GasCan();
        t["icon_gastank"] = GasCan();
        t["icon_flag_start"] = StartFlag();
        t["icon_flag_finish"] = FinishFlag();
        t["icon_pointer"] = Pointer();
        t["icon_fail"] = Skull();
        t["icon_complete"] = Star();
        t["logo"] = Logo();
        t["icon_engine"] = Engine();
        t["icon_durability"] = Wrench();
        t["icon_shield"] = ShieldIcon();
        t["icon_weapon"] = Crosshair();
        t["icon_health"] = Cross();
        t["icon_acceleration"] = Chevrons();
        t["icon_topspeed"] = Speedometer();
        t["icon_handling"] = SteeringWheel();
        return t;
    }();
    return table;
}

}  // namespace

const std::vector<IconPart>* IconShape(std::string_view sprite) {
    const auto& t = Table();
    auto it = t.find(sprite);
    return it == t.end() ? nullptr : &it->second;
}

engine::Color Shaded(engine::Color c, float shade) {
    if (shade <= 1.0f) return {c.r * shade, c.g * shade, c.b * shade, c.a};
    const float w = std::min(shade - 1.0f, 1.0f);
    return {c.r + (1.0f - c.r) * w, c.g + (1.0f - c.g) * w, c.b + (1.0f - c.b) * w, c.a};
}

}  // namespace window
