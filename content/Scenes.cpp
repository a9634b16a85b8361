#include "content/Scenes.h"

#include "content/Audio.h"
#include "content/Garage.h"
#include "content/LevelOne.h"
#include "content/LevelTwo.h"
#include "content/LoadingScene.h"
#include "content/PlayerStats.h"
#include "content/ZombieTemplates.h"
#include "platform/core/Scene.h"
#include "zombies/ZombiePool.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::Register(kLoadingSceneBuildIndex, "Loading", BuildLoadingScene);
    engine::SceneManager::Register(kLevelOneBuildIndex, "Level1", BuildLevelOne);
    engine::SceneManager::Register(kLevelTwoBuildIndex, "Level2", BuildLevelTwo);
    engine::SceneManager::Register(kGarageBuildIndex, "Garage", BuildGarage);
}

engine::Task<> StartGame() {
    engine::SceneManager::LoadScene(kLoadingSceneBuildIndex);
    co_return;
}

engine::Task<> StartWithoutLoadingScene(int level) {
    CreatePlayerStatManager();
    CreateAudioManager();
    ZombiePool* pool = ZombiePool::IsInitialized() ? ZombiePool::Instance() : CreateZombiePool();
    if (pool->zombiePool.empty()) co_await pool->InitializeZombiePool();
    engine::SceneManager::LoadScene(level);
}

}  // namespace content
