#pragma once
// The SDK's start-up check of what it needs on the device.

#include "platform/sdk/SdkTask.h"

namespace engine {

/// Outcome of the dependency check; the first value is the good one.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

class SdkApp {
public:
    /// Completes once, on a worker thread. The local back end needs nothing and reports Available.
    static SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
};

}  // namespace engine
