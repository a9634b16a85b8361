#include "services/AnalyticsInit.h"

#include <string_view>

#include "platform/core/Time.h"

namespace Managers {

namespace {
constexpr std::string_view kIPhonePlayer = "IPhonePlayer";
}  // namespace

void AnalyticsInit::Start() {
    if (engine::Application::platform() == kIPhonePlayer) {
        engine::GameAnalytics::RequestTrackingAuthorization(this);
        return;
    }
    engine::GameAnalytics::Initialize();
}

// No answer is remembered or treated differently.
void AnalyticsInit::GameAnalyticsATTListenerNotDetermined() {
    engine::GameAnalytics::Initialize();
}
void AnalyticsInit::GameAnalyticsATTListenerRestricted() {
    engine::GameAnalytics::Initialize();
}
void AnalyticsInit::GameAnalyticsATTListenerDenied() {
    engine::GameAnalytics::Initialize();
}
void AnalyticsInit::GameAnalyticsATTListenerAuthorized() {
    engine::GameAnalytics::Initialize();
}

}  // namespace Managers
