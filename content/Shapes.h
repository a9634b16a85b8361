#pragma once
// Small building blocks the scene builders share: named children and coloured boxes.

#include "platform/core/GameObject.h"

namespace content {

/// A new child of `parent` at `localPosition`.
engine::GameObject* Child(const char* name, engine::Transform* parent, engine::Vector3 localPosition = {});

/// Gives `go` a box mesh of `size` drawn in `color` (a material of its own, named after the object).
void AddBox(engine::GameObject* go, engine::Vector3 size, engine::Color color);

}  // namespace content
