#include "app/WindowPlay.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/window/GameWindow.h"
#include "app/window/Window.h"
#include "app/window/audio/AudioOutput.h"
#include "app/window/audio/ClipBank.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace app {

namespace {
constexpr int kMaxFramesAfterRuns = 36000;
// The autopilot's last end screen, fully up, stays this long before the window closes, so that it is seen.
constexpr int kLastScreenFrames = 120;
}  // namespace

bool WantsWindow(const Options& options) {
    switch (options.display) {
        case Display::Window:
            return true;
        case Display::Headless:
            return false;
        default:
            return !options.screenshot.empty() || window::DisplayAvailable();
    }
}

int PlayInWindow(const Options& options, std::ostream& out, const GameStart& start) {
    const bool screenshot = !options.screenshot.empty();
    window::GameWindow::Settings settings;
    settings.offscreen = screenshot;
    std::string error;
    std::unique_ptr<window::GameWindow> w = window::GameWindow::Open(settings, error);
    if (!w) {
        std::fprintf(stderr, "brambleton: no window: %s\n", error.c_str());
        return 1;
    }
    // Clips exist before the scenes that look them up are built.
    sound::RegisterSynthesizedClips();
    sound::AudioOutput audio;
    if (!screenshot) audio.Open();

    // A person watches at the target frame rate; a screenshot is taken as fast as the machine allows.
    engine::FrameDriver driver = screenshot ? engine::FrameDriver::Headless() : engine::FrameDriver::Paced();
    int frame = 0;
    int levelLoad = -1, levelsLoaded = 0;
    const int wantedLoad = options.screenshotScene ? 1 : options.runs;
    auto Counted = [&](int buildIndex) {
        return options.screenshotScene ? buildIndex == *options.screenshotScene : IsLevelScene(buildIndex);
    };
    bool shotTaken = false, shotWritten = false;
    std::string shotError;
    driver.settings().before = [&] {
        w->PumpEvents();
        if (engine::Application::isQuitting()) return false;
        w->MatchCameras();
        return true;
    };
    driver.settings().after = [&] {
        if (options.autopilot || screenshot) SettleWorkers();
        audio.Update();
        // Screenshot frames count from the load of the level being played (or of the scene asked for), not
        // from the loading scene's.
        if (engine::Scene* active = engine::SceneManager::GetActiveScene();
            active && Counted(active->buildIndex())) {
            if (engine::SceneManager::sceneLoadCount() != levelLoad) {
                levelLoad = engine::SceneManager::sceneLoadCount();
                ++levelsLoaded;
                frame = 0;
            }
            ++frame;
        }
        const bool shoot = screenshot && levelsLoaded == wantedLoad && frame == options.frames;
        if (!screenshot || shoot) {
            w->Draw();
            if (shoot) {
                shotTaken = true;
                shotWritten = w->SavePng(options.screenshot, &shotError);
            }
            w->Present();
        }
        return !shoot && !engine::Application::isQuitting();
    };
    auto step = [&] { return driver.Step(); };

    int status = 0;
    if (options.autopilot || screenshot) {
        // The scene asked for counts the shot's frames; the runs keep their usual length.
        Options play = options;
        if (options.screenshotScene) play.frames = Options{}.frames;
        status = PlayHeadless(play, out, start, step);
        // The runs are over before the frame to shoot (an end screen, say): the scene goes on until then.
        if (screenshot)
            driver.Run(kMaxFramesAfterRuns, [&] { return shotTaken; });
        else if (status == 0)
            driver.Run(kLastScreenFrames);
    } else {
        // A person plays until the window closes.
        engine::Task<> starting = start();
        driver.Run(-1);
    }
    audio.Close();
    if (screenshot && !shotTaken) {
        std::fprintf(stderr,
                     "brambleton: no screenshot written to %s: the run ended after %d of its %d frames\n",
                     options.screenshot.c_str(), frame, options.frames);
        return 1;
    }
    if (screenshot && !shotWritten) {
        std::fprintf(stderr, "brambleton: cannot write the screenshot %s (%s)\n", options.screenshot.c_str(),
                     shotError.c_str());
        return 1;
    }
    // A shot taken before the runs were over ends the play on purpose.
    return shotWritten ? 0 : status;
}

}  // namespace app
