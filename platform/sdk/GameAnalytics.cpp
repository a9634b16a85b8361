#include "platform/sdk/GameAnalytics.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/detail/RecordCall.h"

namespace engine {

namespace {

constexpr const char* kBackend = "game-analytics";

// Per run, so that each engine instance starts uninitialised with an empty record.
struct GameAnalyticsState final : Subsystem {
    bool initialized = false;
    std::vector<std::string> calls;
};

GameAnalyticsState& state() {
    return Runtime::Current().Get<GameAnalyticsState>();
}

const char* Name(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        case GAProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

}  // namespace

void GameAnalytics::Initialize() {
    state().initialized = true;
    state().calls.emplace_back("initialize");
    AnalyticsLog::Record(kBackend, "initialize");
}

bool GameAnalytics::IsInitialized() {
    return state().initialized;
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    state().calls.push_back(std::string("progression ") + Name(status) + " " + progression01);
    detail::RecordCall(kBackend, "progression_event",
                       {{"status", Name(status)}, {"progression01", progression01}});
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
    state().calls.push_back("design " + eventName);
    detail::RecordCall(kBackend, "design_event", {{"event", eventName}});
}

void GameAnalytics::RequestTrackingAuthorization(IGameAnalyticsATTListener* listener) {
    state().calls.emplace_back("request tracking authorization");
    AnalyticsLog::Record(kBackend, "request_tracking_authorization");
    // A desktop has no such prompt: the answer is known at once.
    if (listener) listener->GameAnalyticsATTListenerNotDetermined();
}

const std::vector<std::string>& GameAnalytics::RecordedCalls() {
    return state().calls;
}

void GameAnalytics::ResetForTests() {
    state() = GameAnalyticsState{};
}

}  // namespace engine
