#include "services/AnalyticsTracking.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/Saturating.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"

using engine::GameAnalytics;
using engine::GAProgressionStatus;
using engine::PublisherLevelType;
using engine::PublisherSdk;

namespace {
// Every name is built from its literal: "Level00{0}" and "Level_00{0}" are two different spellings.
constexpr const char* kStartEvent = "Start_Lvl_00{0}_Attempt_{1}";
constexpr const char* kLevelProgression = "Level_00{0}";
constexpr const char* kFirstCompleteProgression = "Level00{0}";
constexpr const char* kFirstCompleteEvent = "Complete_Lvl_00{0}";
constexpr const char* kCompleteDesign = "Complete_Lvl_00{0}_Attempt_{1}";
constexpr const char* kOutOfGasEvent = "OutOfGas_Level00{0}";
constexpr const char* kOutOfLifeEvent = "OutOfLife_Level00{0}";
constexpr const char* kReloadEvent = "Reload_Lvl_00{0}";
}  // namespace

void AnalyticsTracking::Start() {
    RegisterEvents();
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    _levelIndex = active ? active->buildIndex() : 0;
    engine::Preferences::SetInt(kLastLevelKey, _levelIndex);
    const std::string attemptKey = fmt::format(fmt::runtime(kAttemptKey), _levelIndex);
    const int attempt = engine::SaveStore::Load(attemptKey, 1);
    _attemptCount = attempt;
    LogLevelEvent(fmt::format(fmt::runtime(kStartEvent), _levelIndex, attempt));
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start,
                                       fmt::format(fmt::runtime(kLevelProgression), _levelIndex));
    PublisherSdk::LevelStarted(PublisherLevelType::Regular, _levelIndex);
    // Saturating, as the wallet is: a counter at the top of the range stays there instead of turning
    // negative.
    _attemptCount = economy::SaturatingAdd(attempt, 1);
    engine::SaveStore::Save(attemptKey, _attemptCount);
}

void AnalyticsTracking::RegisterEvents() {
    auto* hub = Managers::EventManager::Instance();
    hub->ONLevelEnd.Subscribe<&AnalyticsTracking::ONLevelEnd>(this);
    hub->ONLevelReload.Subscribe<&AnalyticsTracking::OnLevelReload>(this);
    hub->OnOutOfGas.Subscribe<&AnalyticsTracking::OnOutOfGas>(this);
    hub->OnOutOfLife.Subscribe<&AnalyticsTracking::OnOutOfLife>(this);
}

void AnalyticsTracking::LogLevelEvent(const std::string& name) const {
    engine::AppAnalytics::LogEvent(name,
                                   {{engine::AppAnalytics::kParameterLevel, std::int64_t{_levelIndex}}});
}

void AnalyticsTracking::ReportFailure(const char* eventFormat) {
    const std::string name = fmt::format(fmt::runtime(eventFormat), _levelIndex);
    GameAnalytics::NewDesignEvent(name);
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Fail,
                                       fmt::format(fmt::runtime(kLevelProgression), _levelIndex));
    PublisherSdk::LevelFailed(PublisherLevelType::Regular, _levelIndex);
    LogLevelEvent(name);
}

void AnalyticsTracking::OnOutOfGas() {
    ReportFailure(kOutOfGasEvent);
}

void AnalyticsTracking::OnOutOfLife() {
    ReportFailure(kOutOfLifeEvent);
}

void AnalyticsTracking::ONLevelEnd(bool isSuccess) {
    if (!isSuccess) return;
    OnLevelComplete();
    PublisherSdk::LevelCompleted(PublisherLevelType::Regular, _levelIndex);
}

void AnalyticsTracking::OnLevelComplete() {
    const std::string firstKey = fmt::format(fmt::runtime(kFirstCompleteKey), _levelIndex);
    if (!engine::Preferences::HasKey(firstKey)) {
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete,
                                           fmt::format(fmt::runtime(kFirstCompleteProgression), _levelIndex));
        engine::Preferences::SetInt(firstKey, 1);
        engine::AppAnalytics::LogEvent(fmt::format(fmt::runtime(kFirstCompleteEvent), _levelIndex));
    }
    GameAnalytics::NewDesignEvent(fmt::format(fmt::runtime(kCompleteDesign), _levelIndex, _attemptCount));
}

void AnalyticsTracking::OnLevelReload() {
    const std::string name = fmt::format(fmt::runtime(kReloadEvent), _levelIndex);
    GameAnalytics::NewDesignEvent(name);
    LogLevelEvent(name);
    // The reload itself comes after both reports.
    Managers::GameManager::Instance()->ReloadLevel();
}
