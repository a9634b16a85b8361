#include "content/Shapes.h"

#include <memory>

#include "platform/core/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {

engine::GameObject* Child(const char* name, engine::Transform* parent, engine::Vector3 localPosition) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->set_localPosition(localPosition);
    return go;
}

void AddBox(engine::GameObject* go, engine::Vector3 size, engine::Color color) {
    go->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Box(size);
    go->AddComponent<engine::MeshRenderer>()->sharedMaterial =
        std::make_shared<engine::Material>(go->name(), color);
}

}  // namespace content
