#include "platform/sdk/SocialSdk.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/detail/RecordCall.h"
#include "platform/tasks/Dispatcher.h"

namespace engine {

namespace {

constexpr const char* kBackend = "social";

// Per run, so that each engine instance starts with an SDK that has not been initialised.
struct SocialState final : Subsystem {
    bool initialized = false;
    bool advertiserTracking = false;
    bool failNextInit = false;
};

SocialState& State() {
    return Runtime::Current().Get<SocialState>();
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return State().initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    AnalyticsLog::Record(kBackend, "initialize");
    MainThreadDispatcher::Attach();
    MainThreadDispatcher::Post([onInitComplete = std::move(onInitComplete)] {
        SocialState& s = State();
        if (s.failNextInit)
            s.failNextInit = false;
        else
            s.initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void SocialSdk::ActivateApp() {
    AnalyticsLog::Record(kBackend, "activate_app");
}

bool SocialSdk::AdvertiserTrackingEnabled() {
    return State().advertiserTracking;
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    State().advertiserTracking = enabled;
    detail::RecordCall(kBackend, "set_advertiser_tracking_enabled", {{"enabled", enabled}});
}

void SocialSdk::FailNextInitForTests() {
    State().failNextInit = true;
}

}  // namespace engine
