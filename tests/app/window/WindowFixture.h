#pragma once
// An offscreen window over a small scene of our own: a green ground, a grey road, a red box for the
// vehicle, a camera behind it, and a HUD canvas (a yellow gauge with a label at the top left, a
// tap-to-start overlay over the whole screen, a joystick). Colours are checked with a tolerance, as
// frames are tied to the Mesa build.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/GameWindow.h"
#include "platform/core/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace window_test {

struct Rgb {
    int r, g, b;
};

/// Moves its object by the joystick's axes, as the vehicle's input does.
class StickDriver : public engine::Component {
public:
    engine::Ref<engine::Joystick> joystick;
    float speed = 6.0f;

protected:
    void Update() override {
        engine::Joystick* j = joystick.get();
        if (!j) return;
        float dt = engine::Runtime::Current().clock().deltaTime;
        transform()->Translate({j->Horizontal() * speed * dt, 0, j->Vertical() * speed * dt}, true);
    }
};

class WindowTest : public testing_support::EngineTest {
protected:
    static constexpr int kW = 640, kH = 360;

    void SetUp() override {
        EngineTest::SetUp();
        window::GameWindow::Settings s;
        s.width = kW, s.height = kH, s.offscreen = true;
        std::string error;
        win = window::GameWindow::Open(s, error);
        ASSERT_TRUE(win) << error;
    }
    void TearDown() override {
        win.reset();
        EngineTest::TearDown();
    }

    static std::shared_ptr<engine::Material> Mat(engine::Color c) {
        return std::make_shared<engine::Material>("M", c);
    }

    engine::GameObject* Solid(const char* name, std::shared_ptr<engine::Mesh> mesh, engine::Vector3 pos,
                              engine::Color c) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->set_position(pos);
        go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
        go->AddComponent<engine::MeshRenderer>()->sharedMaterial = Mat(c);
        return go;
    }

    /// Ground, road and vehicle, seen from behind and above.
    void MakeWorld() {
        Solid("Ground", engine::Mesh::Plane(200, 200), {0, 0, 0}, {0.2f, 0.7f, 0.2f, 1});
        road = Solid("Road", engine::Mesh::Box({8, 0.1f, 200}), {0, 0.05f, 0}, {0.4f, 0.4f, 0.4f, 1});
        vehicle = Solid("Vehicle", engine::Mesh::Box({2, 1.5f, 4}), {0, 0.85f, 10}, {0.9f, 0.1f, 0.1f, 1});
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->set_position({0, 6, -2});
        cam->transform()->LookAt(engine::Vector3{0, 0.5f, 12});
        camera = cam->AddComponent<engine::Camera>();
    }

    engine::GameObject* UiChild(engine::GameObject* parent, const char* name, engine::Vector2 anchor,
                                engine::Vector2 pos, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        rt->set_anchoredPosition(pos);
        return go;
    }

    /// The HUD on a 1920x1080 canvas: gauge top left, joystick bottom centre, start overlay on top.
    void MakeHud(bool withOverlay = true) {
        canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::RectTransform>();
        canvasGo->AddComponent<engine::Canvas>();
        gauge = UiChild(canvasGo, "Gauge", {0, 1}, {260, -80}, {400, 80});
        auto* img = gauge->AddComponent<engine::Image>();
        img->color = {1.0f, 0.85f, 0.0f, 1};
        img->raycastTarget = false;
        auto* label = UiChild(gauge, "Label", {0.5f, 0.5f}, {0, 0}, {400, 80})->AddComponent<engine::Text>();
        label->text = "GAS 100";
        label->fontSize = 56;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->color = {0.05f, 0.05f, 0.05f, 1};
        label->raycastTarget = false;

        auto* stickGo = UiChild(canvasGo, "Joystick", {0.5f, 0}, {0, 200}, {240, 240});
        auto* stickImg = stickGo->AddComponent<engine::Image>();
        stickImg->sprite = "JoystickCircle";
        stickImg->color = {1, 1, 1, 0.3f};
        joystick = stickGo->AddComponent<engine::Joystick>();
        auto* knob = UiChild(stickGo, "Knob", {0.5f, 0.5f}, {0, 0}, {100, 100});
        knob->AddComponent<engine::Image>()->raycastTarget = false;
        joystick->handle = knob->GetComponent<engine::RectTransform>();

        if (withOverlay) {
            overlay = UiChild(canvasGo, "StartOverlay", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
            overlay->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
            auto* button = overlay->AddComponent<engine::Button>();
            button->onClick.AddListener([this] {
                ++starts;
                overlay->SetActive(false);
            });
        }
    }

    /// Runs frames and draws the last one.
    void Render(int frames = 2) {
        engine::FrameDriver driver = testing_support::TestDriver();
        driver.settings().before = [&] {
            win->PumpEvents();
            win->MatchCameras();
            return true;
        };
        driver.Run(frames);
        win->Draw();
        pixels = win->ReadPixels();
    }

    /// The pixel at fractions of the frame's width and height from the top left.
    Rgb At(float fx, float fy) const {
        int x = static_cast<int>(fx * (kW - 1)), y = static_cast<int>(fy * (kH - 1));
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b, int tol = 40) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    static bool Reddish(Rgb c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; }
    static bool Greenish(Rgb c) { return c.g > 60 && c.g > c.r + 25 && c.g > c.b + 25; }
    static bool Greyish(Rgb c) {
        return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20 && c.r > 40 && c.r < 200;
    }
    static bool Yellowish(Rgb c) { return c.r > 180 && c.g > 150 && c.b < 90; }

    /// Window pixel of a UI screen point.
    engine::Vector2 WindowPoint(engine::Vector2 screen) { return win->input().ToWindow(screen); }

    std::unique_ptr<window::GameWindow> win;
    std::vector<std::uint8_t> pixels;
    engine::GameObject *road = nullptr, *vehicle = nullptr, *canvasGo = nullptr, *gauge = nullptr,
                       *overlay = nullptr;
    engine::Camera* camera = nullptr;
    engine::Joystick* joystick = nullptr;
    int starts = 0;
};

}  // namespace window_test
