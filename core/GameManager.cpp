#include "core/GameManager.h"

#include "core/EventManager.h"
#include "core/ZombiePoolLink.h"
#include "platform/motion/Motion.h"

namespace Managers {

namespace {

void ResetHub() {
    EventManager::Instance()->NextLevelReset();
}

void ReturnZombies() {
    // With no pool registered there is no zombie to return.
    if (ZombiePoolLink* pool = ZombiePoolLink::Current()) pool->ReturnAllZombiesToPool();
}

int ActiveIndex() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active ? active->buildIndex() : 0;
}

}  // namespace

void GameManager::Start() {
    _sceneCount = engine::SceneManager::sceneCountInBuildSettings();
}

void GameManager::ReloadLevel() {
    ResetHub();
    engine::Motion::StopAll();
    ReturnZombies();
    engine::SceneManager::LoadScene(ActiveIndex());
}

void GameManager::OpenUpgradeScene(int index) {
    _lastGameScene = index;
    ResetHub();
    engine::Motion::StopAll();
    ReturnZombies();
    engine::SceneManager::LoadScene(kGarageSceneIndex);
}

void GameManager::InitNextScene() {
    const int i = ActiveIndex();
    const int m = _sceneCount - 1;
    // m is -1 before the count is read (and 0 for a build of one scene): the next level is then 1.
    const int n = m > 0 ? (i + 1) % m : 0;
    _lastGameScene = n == 0 ? 1 : n;
    PrepareGameScene().Forget();
}

engine::Task<> GameManager::PrepareGameScene() {
    _asyncOperation = engine::SceneManager::LoadSceneAsync(_lastGameScene);
    _asyncOperation->allowSceneActivation = false;
    const std::shared_ptr<engine::AsyncOperation> load = _asyncOperation;
    for (;;) {
        if (load->isDone()) co_return;
        // A direct load (a reload) discarded this one: it can never become done, and no preload is left
        // for a waiter to let in, so the flag must not claim one.
        if (load->discarded()) {
            if (load == _asyncOperation) _hasGameSceneLoaded = false;
            co_return;
        }
        if (load->progress() >= 0.9f && !load->allowSceneActivation && load == _asyncOperation)
            _hasGameSceneLoaded = true;
        co_await engine::Tasks::NextFrame();
    }
}

engine::Task<> GameManager::WaitForPreload() {
    while (!_hasGameSceneLoaded) co_await engine::Tasks::NextFrame();
}

void GameManager::ReleasePreload() {
    if (_asyncOperation) _asyncOperation->allowSceneActivation = true;
    _hasGameSceneLoaded = false;
}

engine::Task<> GameManager::OpenNextLevel() {
    co_await WaitForPreload();
    engine::Motion::StopAll();
    ReturnZombies();
    ResetHub();
    ReleasePreload();
}

engine::Task<> GameManager::LoadGameScene() {
    co_await WaitForPreload();
    ResetHub();
    ReleasePreload();
}

}  // namespace Managers
