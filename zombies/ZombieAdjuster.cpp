#include "zombies/ZombieAdjuster.h"

#include <vector>

#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

void ZombieAdjuster::AdjustZombieMesh() {
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    GetComponentsInChildren(meshes, true);
    for (engine::SkinnedMeshRenderer* mesh : meshes) {
        mesh->updateWhenOffscreen = false;
        mesh->shadowCastingMode = engine::ShadowCastingMode::Off;
        mesh->receiveShadows = false;
    }
    if (transform()->childCount() == 0) return;
    if (auto* animator = transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>())
        animator->cullingMode = engine::AnimatorCullingMode::CullCompletely;
}
