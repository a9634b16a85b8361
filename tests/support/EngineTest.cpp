#include "tests/support/EngineTest.h"

#include <utility>

#include "platform/core/detail/RuntimeImpl.h"

namespace testing_support {

engine::FrameDriver TestDriver(float dt) {
    engine::FrameDriver::Settings settings;
    settings.frameTime = dt;
    settings.stopAtQuit = false;
    return engine::FrameDriver(std::move(settings));
}

int StepFrames(int n, float dt, const std::function<bool()>& until) {
    return TestDriver(dt).Run(n, until).frames;
}

void StepPhysics(int n) {
    auto& rt = engine::detail::RuntimeAccess::Of(engine::Runtime::Current());
    for (int i = 0; i < n; ++i) rt.RunPhysicsStep();
}

}  // namespace testing_support
