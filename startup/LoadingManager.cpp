#include "startup/LoadingManager.h"

#include <memory>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/FirebaseManager.h"
#include "economy/Rounding.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/tasks/Task.h"
#include "zombies/ZombiePool.h"

namespace Managers {

namespace {

constexpr const char* kLastLevelKey = "LastLevel";
constexpr const char* kLabelPrefix = "Loading... ";

/// The loading scene and the garage are never a level to open; an index can also name no scene at all.
bool IsLevel(int index) {
    return index > GameManager::kLoadingSceneIndex && index != GameManager::kGarageSceneIndex;
}

}  // namespace

std::string LoadingManager::ProgressLabel(float progress) {
    return kLabelPrefix + std::to_string(economy::RoundToInt(progress * 100.0f)) + "%";
}

void LoadingManager::Awake() {
    engine::Application::set_targetFrameRate(kTargetFrameRate);
    engine::Log::set_enabled(false);
    // The SDKs outlive the loading scene; a notice that comes after it finds nobody.
    engine::Ref<LoadingManager> self(this);
    engine::PublisherSdk::AddReadyListener([self] {
        if (LoadingManager* m = self.get()) m->ONMarlowInitialized();
    });
    engine::PublisherSdk::Initialize();
    if (engine::Text* label = loadingText.get()) label->text = kLabelPrefix;
}

void LoadingManager::ONMarlowInitialized() {
    engine::Log::Info("Marlow Initialized");
    InitFacebook();
    // The chain goes on without waiting for the social platform.
    Invoke("InitFirebase", kFirebaseDelay, [this] { InitFirebase(); });
}

void LoadingManager::InitFacebook() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    engine::Ref<LoadingManager> self(this);
    engine::SocialSdk::Init([self] {
        if (LoadingManager* m = self.get()) m->InitCallback();
    });
}

void LoadingManager::InitCallback() {
    if (!engine::SocialSdk::IsInitialized()) {
        engine::Log::Info("Failed to Initialize the Facebook SDK");
        return;
    }
    engine::SocialSdk::SetAdvertiserTrackingEnabled(true);
    engine::SocialSdk::ActivateApp();
}

void LoadingManager::InitFirebase() {
    EventManager::Instance()
        ->ONRemoteConfigFetchComplete.Subscribe<&LoadingManager::ONRemoteConfigFetchComplete>(this);
    engine::Ref<LoadingManager> self(this);
    // The dependency status is not looked at: remote configuration goes on whatever it says.
    FirebaseManager::Initialize([self](engine::DependencyStatus) {
        if (LoadingManager* m = self.get()) m->SetFirebaseInitialised();
    });
}

void LoadingManager::SetFirebaseInitialised() {
    _fetchAndActivate = &FirebaseManager::SetMaxValues;
    FirebaseManager::RemoteConfigActivateFetched(_fetchAndActivate, false);
    FirebaseManager::SetUserId(_userId);
}

void LoadingManager::ONRemoteConfigFetchComplete() {
    for (const auto& ref : activateAfterRemoteConfig)
        if (engine::GameObject* go = ref.get()) go->SetActive(true);
    StartCoroutine(LoadingRoutine());
}

engine::Routine LoadingManager::LoadingRoutine() {
    int target = engine::Preferences::GetInt(kLastLevelKey, kFirstLevelIndex);
    if (!IsLevel(target)) target = kFirstLevelIndex;

    // Beside the frame's wait: makes sure a pool exists (the lookup creates one); nothing waits for it.
    engine::Tasks::WaitUntil([] { return ZombiePool::Instance() != nullptr; }).Forget();
    co_await engine::NextFrame{};

    co_await engine::WaitForSeconds{kPoolBuildDelay};
    engine::Task<> build = ZombiePool::Instance()->InitializeZombiePool();
    build.Forget();  // a failed build is logged; loading goes on with the zombies built so far
    while (!build.IsCompleted()) co_await engine::NextFrame{};

    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(target);
    if (load->discarded() && target != kFirstLevelIndex) {
        target = kFirstLevelIndex;  // the stored index names no scene of the build
        load = engine::SceneManager::LoadSceneAsync(target);
    }
    load->allowSceneActivation = false;
    for (;;) {
        // Only reached when the level did not replace this scene on activation.
        if (load->isDone()) {
            engine::SceneManager::LoadScene(target);
            co_return;
        }
        const float progress = load->progress();
        if (engine::Text* label = loadingText.get()) label->text = ProgressLabel(progress);
        if (engine::Image* bar = _loadingBar.get()) bar->set_fillAmount(progress);
        if (progress >= kActivationProgress) {
            if (engine::Text* label = loadingText.get()) label->text = "Loading... 100%";
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Managers
