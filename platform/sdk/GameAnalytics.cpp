#include "platform/sdk/GameAnalytics.h"

namespace engine {

namespace {

struct State {
    bool initialized = false;
    std::vector<std::string> calls;
};

State& state() {
    static State s;
    return s;
}

const char* Name(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        case GAProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

}  // namespace

void GameAnalytics::Initialize() {
    state().initialized = true;
    state().calls.emplace_back("initialize");
}

bool GameAnalytics::IsInitialized() { return state().initialized; }

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    state().calls.push_back(std::string("progression ") + Name(status) + " " + progression01);
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) { state().calls.push_back("design " + eventName); }

void GameAnalytics::RequestTrackingAuthorization(IGameAnalyticsATTListener* listener) {
    state().calls.emplace_back("request tracking authorization");
    // A desktop has no such prompt: the answer is known at once.
    if (listener) listener->GameAnalyticsATTListenerNotDetermined();
}

const std::vector<std::string>& GameAnalytics::RecordedCalls() { return state().calls; }

void GameAnalytics::ResetForTests() { state() = State{}; }

}  // namespace engine
