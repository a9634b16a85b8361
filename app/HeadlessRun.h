#pragma once
// Plays a level without a window: the autopilot drives, the timeline writes what happens, and each run
// ends at the level's end, out of gas, out of life or after its frame limit.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>

#include "app/Autopilot.h"
#include "app/Timeline.h"
#include "platform/tasks/Task.h"

namespace app {

struct Options;

/// Readies the game's persistent managers and asks for the level's load (start-up without the loading
/// scene); the runs drive its frames.
using GameStart = std::function<engine::Task<>()>;

/// Runs one frame; false stops the run (a window that was closed). The headless one runs a frame of
/// FrameDriver::kHeadlessFrameTime and always goes on.
using FrameStep = std::function<bool()>;

class HeadlessRun {
public:
    /// Level `buildIndex` must be registered with the scene manager. `step` drives the frames (a window
    /// passes its own, which draws and paces them); empty means headless frames.
    HeadlessRun(std::ostream& out, int buildIndex, FrameStep step = {});
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    /// Frames a run may spend waiting for its level to load (the pool is built one zombie a frame).
    static constexpr int kMaxLoadingFrames = 100000;

    /// One run of at most `maxFrames` frames of the level [Limit: >= 1]. The first run plays the level once
    /// it is loaded (asking for the load if nobody did); later runs reload it as a retry does: the hub
    /// emptied, motions stopped and every zombie back in the pool first.
    /// Nothing when the level did not load within kMaxLoadingFrames (or the application quit first).
    std::optional<RunSummary> PlayRun(int maxFrames);

    Autopilot& autopilot() { return autopilot_; }

private:
    void TapStart();

    bool Step();

    std::ostream& out_;
    int buildIndex_;
    FrameStep step_;
    int runsPlayed_ = 0;
    Autopilot autopilot_;
};

/// The program's headless play: `options.runs` runs of level `buildIndex` after `start`, each with its
/// timeline and summary line on `out`, then (with --json) one JSON summary a line; `step` as for HeadlessRun.
/// Returns the exit status.
/// Seeds every random source a run draws from (the engine's and the shared shuffle), for --seed.
void SeedRandomSources(std::uint64_t seed);

int PlayHeadless(const Options& options, std::ostream& out, const GameStart& start, int buildIndex,
                 const FrameStep& step = {});

}  // namespace app
