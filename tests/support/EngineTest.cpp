#include "tests/support/EngineTest.h"

#include <utility>

#include "platform/core/FrameDriver.h"

namespace testing_support {

int StepFrames(int n, float dt, const std::function<bool()>& until) {
    engine::FrameDriver::Settings settings;
    settings.frameTime = dt;
    settings.stopAtQuit = false;
    return engine::FrameDriver(std::move(settings)).Run(n, until).frames;
}

}  // namespace testing_support
