#include "app/window/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace window {

bool OnSearchPath(const std::string& program, const std::string& searchPath) {
    std::istringstream dirs(searchPath);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::unique_ptr<GameWindow> GameWindow::Open(const Settings& s, std::string& error) {
    // Offscreen wins over SDL_VIDEODRIVER: a screenshot must not need the display that variable names.
    if (s.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The engine sees every press once: mouse events only, no copies from touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    if (!s.offscreen) {
        // With no display SDL falls back to drivers that show nothing; a window nobody can see would
        // run until killed.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const std::string d = driver ? driver : "";
        if ((d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            error = "no display to show it on (DISPLAY and WAYLAND_DISPLAY are not set)";
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<GameWindow> w(new GameWindow);
    w->window_ =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (s.offscreen ? 0 : SDL_WINDOW_RESIZABLE));
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(0);  // the loop paces itself
    SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
    if (w->width_ <= 0 || w->height_ <= 0) w->width_ = s.width, w->height_ = s.height;
    w->input_.SetWindowSize(w->width_, w->height_);

    w->scene_ = std::make_unique<SceneRenderer>();
    if (!w->scene_->Init(error)) return nullptr;
    w->ui_ = std::make_unique<UiRenderer>();
    if (!w->ui_->Init(BRAMBLETON_FONT_FILE, error)) return nullptr;
    // An offscreen window has no desktop to show a browser on: addresses are logged instead.
    if (!s.offscreen) {
        // SDL hands the address to xdg-open in a process of its own and says it worked even when there
        // is no xdg-open to run: a missing one is a failed hand-off, which the engine reports.
        engine::Application::SetUrlOpener([](std::string_view url) {
            const char* path = std::getenv("PATH");
            return OnSearchPath("xdg-open", path ? path : "") && SDL_OpenURL(std::string(url).c_str()) == 0;
        });
        w->ownsUrlOpener_ = true;
    }
    return w;
}

GameWindow::~GameWindow() {
    if (ownsUrlOpener_) engine::Application::SetUrlOpener({});
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        ui_.reset();
        scene_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GL_GetDrawableSize(window_, &width_, &height_);
            input_.SetWindowSize(width_, height_);
        }
        input_.HandleEvent(e);
    }
    input_.ApplyKeys();
}

void GameWindow::MatchCameras() {
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    for (engine::Camera* c : engine::RenderSystem::Current().cameras()) c->aspect = aspect;
}

void GameWindow::Draw() {
    stats_ = {};
    SDL_GL_MakeCurrent(window_, context_);
    // A camera made during the frame has not been given the aspect yet: give it now and refresh the
    // flags, so that what is drawn and what reads as visible stay one test.
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    bool changed = false;
    for (engine::Camera* c : engine::RenderSystem::Current().cameras())
        if (c->aspect != aspect) c->aspect = aspect, changed = true;
    if (changed) engine::RenderSystem::Current().RefreshVisibility();
    scene_->Draw(width_, height_, stats_);
    ui_->Draw(width_, height_, scene_->camera(), stats_);
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> GameWindow::ReadPixels() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; images go from the top.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> flipped(rows.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride,
                    flipped.data() + static_cast<std::size_t>(y) * stride);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the frame is opaque
    return flipped;
}

bool GameWindow::SavePng(const std::string& path, std::string* error) const {
    std::vector<std::uint8_t> px = ReadPixels();
    // Encoded in memory, then written and closed with every step checked: the library's own file
    // writer does not look at what fwrite and fclose return.
    std::vector<std::uint8_t> png;
    auto append = [](void* sink, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(sink)->insert(
            static_cast<std::vector<std::uint8_t>*>(sink)->end(), bytes, bytes + size);
    };
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    };
    errno = 0;
    if (stbi_write_png_to_func(append, &png, width_, height_, 4, px.data(), width_ * 4) == 0 || png.empty())
        return fail("the picture could not be encoded");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot open it");
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) errno = writeErrno;
    if (!written || !closed) return fail("cannot write it");
    return true;
}

}  // namespace window
