#include "app/window/Window.h"

#include <cstdio>
#include <cstdlib>

#include "app/window/GameWindow.h"
#include "platform/core/Time.h"

namespace window {

bool DisplayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

int Run(const WindowRunOptions& o) {
    GameWindow::Settings s;
    s.width = o.width, s.height = o.height, s.title = o.title, s.offscreen = o.offscreen;
    std::string error;
    std::unique_ptr<GameWindow> w = GameWindow::Open(s, error);
    if (!w) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    const bool shoot = !o.screenshotPath.empty();
    const int shotFrame = o.screenshotFrame > 0 ? o.screenshotFrame : o.frames;
    bool shot = false;
    bool failed = false;
    engine::FrameDriver driver =
        o.paced ? engine::FrameDriver::Paced(o.frameTime) : engine::FrameDriver::Headless(o.frameTime);
    driver.settings().before = [&] {
        w->PumpEvents();
        if (engine::Application::isQuitting()) return false;
        w->MatchCameras();
        return true;
    };
    // The logic steps exactly as headless; drawing only reads the result.
    driver.settings().after = [&] {
        const bool thisShot = shoot && driver.frames() == shotFrame;
        if (!o.drawOnlyScreenshot || thisShot) {
            w->Draw();
            if (thisShot) {
                std::string why;
                if (!w->SavePng(o.screenshotPath, &why)) {
                    std::fprintf(stderr, "window: cannot write %s (%s)\n", o.screenshotPath.c_str(),
                                 why.c_str());
                    failed = true;
                    return false;
                }
                shot = true;
            }
            w->Present();
        }
        return !engine::Application::isQuitting();
    };
    driver.Run(o.frames);
    if (failed) return 1;
    if (shoot && !shot) {
        // The run ended before the asked frame: the last state is what there is to show.
        w->Draw();
        std::string why;
        if (!w->SavePng(o.screenshotPath, &why)) {
            std::fprintf(stderr, "window: cannot write %s (%s)\n", o.screenshotPath.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}

int Screenshot(const std::string& path, int frames, int width, int height) {
    WindowRunOptions o;
    o.width = width, o.height = height;
    o.frames = frames;
    o.offscreen = true;
    o.paced = false;
    o.screenshotPath = path;
    o.screenshotFrame = frames;
    o.drawOnlyScreenshot = true;
    return Run(o);
}

}  // namespace window
