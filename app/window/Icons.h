#pragma once
// Flat, low-poly shapes for the images that stand for a thing (a heart, a coin, a gas can...), by sprite
// name, so that the game needs no image files. Each shape is a few convex polygons in the unit square
// (x right, y up), drawn back to front in the image's colour, some parts darker or lighter.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace window {

struct IconPart {
    std::vector<engine::Vector2> points;  // convex, either winding
    float shade = 1.0f;  // below 1 darkens the colour; above 1 mixes it towards white (2: white)
};

/// The parts of the icon `sprite` names, or null when the name has no shape.
const std::vector<IconPart>* IconShape(std::string_view sprite);

/// The colour of a part: `shade` applied to `c`, alpha kept.
engine::Color Shaded(engine::Color c, float shade);

}  // namespace window
