#include "zombies/ZombiePartRandomizer.h"

#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "zombies/ZombieController.h"

using namespace engine;

void ZombiePartRandomizer::Awake() {
    CacheParts();
    RandomizePart();
}

void ZombiePartRandomizer::CacheParts() {
    parts.clear();
    Transform* group = transform();
    for (int i = 0; i < group->childCount(); ++i) parts.emplace_back(group->GetChild(i)->gameObject());
}

void ZombiePartRandomizer::RandomizePart() {
    const int count = static_cast<int>(parts.size());
    const int k = Random::Range(0, count);
    for (int i = 0; i < count; ++i)
        if (GameObject* part = parts[static_cast<std::size_t>(i)].get()) part->SetActive(i == k);
    if (count == 0 || transform()->GetSiblingIndex() != kHeadGroupIndex) return;

    Transform* model = transform()->parent();
    Transform* root = model ? model->parent() : nullptr;
    ZombieController* controller = root ? root->gameObject()->GetComponent<ZombieController>() : nullptr;
    GameObject* head = parts[static_cast<std::size_t>(k)].get();
    if (controller && head) controller->SetZombieMesh(head->GetComponent<SkinnedMeshRenderer>());
}
