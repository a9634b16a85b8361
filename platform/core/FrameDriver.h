#pragma once
// Drives the runtime's frame loop for every caller (the headless run, the window, the tests, the
// benchmarks): headless (a fixed frame time, as fast as the machine allows, so a run is repeatable),
// paced (the same fixed frame time, waiting for each frame at the target frame rate: play in a window), or
// in real time (paced, each frame advanced by the real time since the previous one).

#include <functional>

namespace engine {

class FrameDriver {
public:
    /// Frame time of headless runs, in seconds.
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    /// Pace of the real-time driver while Application::targetFrameRate is -1 (the platform default).
    static constexpr int kDefaultFrameRate = 60;

    struct Result {
        int frames = 0;            // frames run
        double wallSeconds = 0.0;  // real time the run took
    };

    /// The driver's view of the clock: seconds on a monotonic clock, and a sleep until such a time.
    struct Clock {
        std::function<double()> now;
        std::function<void(double)> sleepUntil;
    };
    static Clock SteadyClock();

    /// Work beside a frame; false stops the run.
    using Callback = std::function<bool()>;

    struct Settings {
        float frameTime = kHeadlessFrameTime;  // game time a frame advances; 0: the real time since the last
        bool paced = false;                    // waits for each frame at Application::targetFrameRate
        bool stopAtQuit = true;                // no frame once the application is quitting
        Callback before;                       // ahead of each frame (events in); false: no frame
        Callback after;                        // after each frame (workers settled, drawing); false: stop
    };

    /// Headless frames (the default settings).
    FrameDriver();
    explicit FrameDriver(Settings settings, Clock clock = SteadyClock());

    /// Fixed frames of `frameTime`, unpaced.
    static FrameDriver Headless(float frameTime = kHeadlessFrameTime);
    /// Fixed frames of `frameTime`, paced: logic steps exactly as headless while a person watches.
    static FrameDriver Paced(float frameTime = kHeadlessFrameTime, Clock clock = SteadyClock());
    /// Paced frames advanced by the real time since the previous one (capped by the runtime).
    static FrameDriver RealTime(Clock clock = SteadyClock());

    /// One frame: the pacing wait, `before`, the frame, `after`. False when no frame ran (the application
    /// is quitting, or `before` said no) or `after` said stop.
    bool Step();

    /// Steps up to `maxFrames` frames (no limit when negative) while `until` (checked before each frame)
    /// does not hold and the steps go on.
    Result Run(int maxFrames, const std::function<bool()>& until = {});

    /// Frames this driver has run.
    int frames() const { return frames_; }
    Settings& settings() { return settings_; }

    /// `frames` headless frames of `frameTime` each; stops early once the application is quitting.
    static Result RunHeadless(int frames, float frameTime = kHeadlessFrameTime);
    /// Real-time frames until the application is quitting or `maxFrames` frames ran (no limit when
    /// negative); the target frame rate is read every frame (60 when -1, unpaced when 0).
    static Result RunRealTime(int maxFrames = -1);
    static Result RunRealTime(int maxFrames, const Clock& clock);

private:
    /// Keeps frames at Application::targetFrameRate (read on every call; 60 when -1, unpaced when 0):
    /// sleeps until the next frame is due. After a stall it paces from now instead of rushing to catch up.
    void Pace();

    Settings settings_;
    Clock clock_;
    double deadline_;  // pacing: when the next frame is due
    double previous_;  // real time: the start of the previous frame
    int frames_ = 0;
};

}  // namespace engine
