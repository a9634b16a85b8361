#include "app/HeadlessRun.h"

#include <chrono>
#include <climits>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "core/EventManager.h"
#include "core/PelkUtils.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/motion/Motion.h"
#include "platform/ui/Widgets.h"
#include "ui/StartButton.h"
#include "zombies/ZombiePool.h"

namespace app {

namespace {

double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool LevelIsActive(int buildIndex) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->buildIndex() == buildIndex;
}

/// What the game does before it reloads a level, so that nothing of the last run reaches the next.
void PrepareReload() {
    if (Managers::EventManager::IsInitialized()) Managers::EventManager::Instance()->NextLevelReset();
    engine::Motion::StopAll();
    if (ZombiePool::IsInitialized()) ZombiePool::Instance()->ReturnAllZombiesToPool();
}

}  // namespace

HeadlessRun::HeadlessRun(std::ostream& out, int buildIndex, FrameStep step)
    : out_(out), buildIndex_(buildIndex), step_(std::move(step)) {
    autopilot_.Attach();
}

bool HeadlessRun::Step() {
    if (step_) return step_();
    engine::Runtime::Current().Frame(engine::FrameDriver::kHeadlessFrameTime);
    return true;
}

HeadlessRun::~HeadlessRun() { autopilot_.Detach(); }

void HeadlessRun::TapStart() {
    StartButton* start = engine::FindObjectOfType<StartButton>();
    if (!start) return;
    if (auto* button = start->GetComponent<engine::Button>()) button->Click();
}

std::optional<RunSummary> HeadlessRun::PlayRun(int maxFrames) {
    engine::Runtime& rt = engine::Runtime::Current();
    Timeline timeline(out_);
    double wallStart = 0.0;
    // The level's objects exist after the loading stage and start right after the loading hooks: the
    // timeline listens from there, ahead of them.
    const auto hook = rt.AddHook(
        engine::Stage::Loading,
        [&] {
            if (timeline.begun() || !LevelIsActive(buildIndex_)) return;
            wallStart = WallNow();
            timeline.Begin(buildIndex_);
        },
        INT_MIN);
    if (runsPlayed_ > 0 || LevelIsActive(buildIndex_)) {
        PrepareReload();
        engine::SceneManager::LoadScene(buildIndex_);
    }
    for (int waited = 0; !timeline.begun(); ++waited) {
        if (waited == kMaxLoadingFrames || engine::Application::isQuitting() || !Step()) {
            rt.RemoveHook(hook);
            return std::nullopt;
        }
    }
    rt.RemoveHook(hook);
    ++runsPlayed_;

    // The level's first frame has run, and with it every start: the health listens to hits now.
    timeline.ListenToHits();
    TapStart();
    timeline.AfterFrame();
    bool stopped = false;
    while (!timeline.ended() && timeline.frames() < maxFrames) {
        if (engine::Application::isQuitting() || !Step()) {
            stopped = true;
            break;
        }
        timeline.AfterFrame();
    }
    timeline.Stop(stopped ? "the run was stopped" : "the frame limit is reached");
    RunSummary summary = timeline.Summary();
    summary.wallSeconds = WallNow() - wallStart;
    return summary;
}

int PlayHeadless(const Options& options, std::ostream& out, const GameStart& start, int buildIndex,
                 const FrameStep& step) {
    engine::Task<> starting = start ? start() : engine::Task<>();
    std::vector<RunSummary> summaries;
    int status = 0;
    {
        HeadlessRun run(out, buildIndex, step);
        for (int i = 1; i <= options.runs; ++i) {
            std::optional<RunSummary> summary = run.PlayRun(options.frames);
            if (!summary) {
                std::string why = "level " + std::to_string(buildIndex) + " did not load";
                if (starting.IsFaulted()) {
                    try {
                        starting.Result();
                    } catch (const std::exception& e) {
                        why += std::string(": ") + e.what();
                    }
                }
                out << "brambleton: " << why << "\n";
                status = 1;
                break;
            }
            out << SummaryLine(i, *summary) << "\n";
            summaries.push_back(*summary);
        }
    }
    if (options.json)
        for (const RunSummary& s : summaries) out << SummaryJson(s) << "\n";
    out.flush();
    return status;
}

void SeedRandomSources(std::uint64_t seed) {
    engine::Random::InitState(seed);
    PelkUtils::Seed(seed);
}

}  // namespace app
