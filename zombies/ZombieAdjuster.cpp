#include "zombies/ZombieAdjuster.h"

#include <vector>

#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "zombies/ZombieLayout.h"

void ZombieAdjuster::AdjustZombieMesh() {
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    GetComponentsInChildren(meshes, true);
    for (engine::SkinnedMeshRenderer* mesh : meshes) {
        mesh->updateWhenOffscreen = false;
        mesh->shadowCastingMode = engine::ShadowCastingMode::Off;
        mesh->receiveShadows = false;
    }
    engine::Transform* model = transform()->GetChild(ZombieLayout::kModel);
    if (!model) return;
    if (auto* animator = model->gameObject()->GetComponent<engine::Animator>())
        animator->cullingMode = engine::AnimatorCullingMode::CullCompletely;
}
