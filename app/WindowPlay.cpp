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
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace app {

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

    engine::Runtime& rt = engine::Runtime::Current();
    engine::FramePacer pacer;
    int frame = 0;
    int levelLoad = -1, levelsLoaded = 0;
    bool shotWritten = false;
    auto step = [&]() -> bool {
        w->PumpEvents();
        if (engine::Application::isQuitting()) return false;
        w->MatchCameras();
        rt.Frame(engine::FrameDriver::kHeadlessFrameTime);
        audio.Update();
        // Screenshot frames count from the load of the level being played, not from the loading scene's.
        if (engine::Scene* active = engine::SceneManager::GetActiveScene(); active && IsLevelScene(active->buildIndex())) {
            if (engine::SceneManager::sceneLoadCount() != levelLoad) {
                levelLoad = engine::SceneManager::sceneLoadCount();
                ++levelsLoaded;
                frame = 0;
            }
            ++frame;
        }
        const bool shoot = screenshot && levelsLoaded == options.runs && frame == options.frames;
        if (!screenshot || shoot) {
            w->Draw();
            if (shoot) shotWritten = w->SavePng(options.screenshot);
            w->Present();
        }
        if (shoot || engine::Application::isQuitting()) return false;
        if (!screenshot) pacer.Wait();
        return true;
    };

    int status = 0;
    if (options.autopilot || screenshot) {
        status = PlayHeadless(options, out, start, step);
    } else {
        // A person plays until the window closes.
        engine::Task<> starting = start();
        while (step()) {
        }
    }
    audio.Close();
    if (screenshot && !shotWritten) {
        std::fprintf(stderr, "brambleton: cannot write %s\n", options.screenshot.c_str());
        return 1;
    }
    return status;
}

}  // namespace app
