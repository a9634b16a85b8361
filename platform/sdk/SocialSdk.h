#pragma once
// The social-platform SDK: initialisation with a completion, the app-activation notice and the
// advertiser-tracking switch. The local back end records each call in the shared analytics file
// (AnalyticsLog).

#include <functional>

namespace engine {

class SocialSdk {
public:
    static bool IsInitialized();
    /// Starts the initialisation; `onInitComplete` runs once on the main thread when it has ended, at the
    /// next frame at the earliest, whether it worked or not (IsInitialized() tells). Main thread.
    static void Init(std::function<void()> onInitComplete);
    /// Tells the platform that the app is in the foreground. Main thread.
    static void ActivateApp();
    /// Off until switched on. Main thread.
    static bool AdvertiserTrackingEnabled();
    static void SetAdvertiserTrackingEnabled(bool enabled);

    /// Makes the next initialisation of this run fail, for tests.
    static void FailNextInitForTests();
};

}  // namespace engine
