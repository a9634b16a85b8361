#include "tests/support/EngineTest.h"

#include <utility>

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

}  // namespace testing_support
