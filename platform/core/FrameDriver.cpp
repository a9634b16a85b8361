#include "platform/core/FrameDriver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameDriver::Clock FrameDriver::SteadyClock() {
    return {WallNow, [](double until) {
                double wait = until - WallNow();
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }};
}

FrameDriver::FrameDriver(Settings settings, Clock clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      deadline_(clock_.now()),
      previous_(deadline_) {}

FrameDriver::FrameDriver() : FrameDriver(Settings{}) {}

FrameDriver FrameDriver::Headless(float frameTime) {
    Settings s;
    s.frameTime = frameTime;
    return FrameDriver(std::move(s));
}

FrameDriver FrameDriver::Paced(float frameTime, Clock clock) {
    Settings s;
    s.frameTime = frameTime;
    s.paced = true;
    return FrameDriver(std::move(s), std::move(clock));
}

FrameDriver FrameDriver::RealTime(Clock clock) {
    Settings s;
    s.frameTime = 0.0f;
    s.paced = true;
    return FrameDriver(std::move(s), std::move(clock));
}

bool FrameDriver::Step() {
    if (settings_.stopAtQuit && Application::isQuitting()) return false;
    if (settings_.paced) Pace();
    if (settings_.before && !settings_.before()) return false;
    if (settings_.stopAtQuit && Application::isQuitting()) return false;
    float dt = settings_.frameTime;
    if (dt <= 0.0f) {
        const double now = clock_.now();
        dt = static_cast<float>(now - previous_);  // Frame caps it at the maximum allowed step
        previous_ = now;
    }
    Runtime::Current().Frame(dt);
    ++frames_;
    return !settings_.after || settings_.after();
}

FrameDriver::Result FrameDriver::Run(int maxFrames, const std::function<bool()>& until) {
    Result r;
    const double start = clock_.now();
    const int before = frames_;
    while (maxFrames < 0 || frames_ - before < maxFrames) {
        if (until && until()) break;
        if (!Step()) break;
    }
    r.frames = frames_ - before;
    r.wallSeconds = clock_.now() - start;
    return r;
}

FrameDriver::Result FrameDriver::RunHeadless(int frames, float frameTime) {
    return Headless(frameTime).Run(frames);
}

FrameDriver::Result FrameDriver::RunRealTime(int maxFrames) {
    return RunRealTime(maxFrames, SteadyClock());
}

FrameDriver::Result FrameDriver::RunRealTime(int maxFrames, const Clock& clock) {
    return RealTime(clock).Run(maxFrames);
}

void FrameDriver::Pace() {
    int fps = Application::targetFrameRate();
    if (fps < 0) fps = kDefaultFrameRate;
    if (fps <= 0) return;
    const double interval = 1.0 / fps;
    deadline_ += interval;
    const double now = clock_.now();
    if (deadline_ < now - interval) deadline_ = now;
    if (deadline_ > now) clock_.sleepUntil(deadline_);
}

}  // namespace engine
