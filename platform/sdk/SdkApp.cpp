#include "platform/sdk/SdkApp.h"

namespace engine {

SdkTask<DependencyStatus> SdkApp::CheckAndFixDependenciesAsync() {
    SdkTaskSource<DependencyStatus> src;
    SdkTask<DependencyStatus> task = src.GetTask();
    WorkerPool::Run([src]() mutable { src.SetResult(DependencyStatus::Available); });
    return task;
}

}  // namespace engine
