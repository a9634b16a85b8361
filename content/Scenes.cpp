#include "content/Scenes.h"

#include "content/Audio.h"
#include "content/LevelOne.h"
#include "content/PlayerStats.h"
#include "content/ZombieTemplates.h"
#include "platform/core/Scene.h"
#include "zombies/ZombiePool.h"

namespace content {

void RegisterScenes() { engine::SceneManager::Register(kLevelOneBuildIndex, "Level1", BuildLevelOne); }

engine::Task<> StartWithoutLoadingScene() {
    CreatePlayerStatManager();
    CreateAudioManager();
    ZombiePool* pool = ZombiePool::IsInitialized() ? ZombiePool::Instance() : CreateZombiePool();
    if (pool->zombiePool.empty()) co_await pool->InitializeZombiePool();
    engine::SceneManager::LoadScene(kLevelOneBuildIndex);
}

}  // namespace content
