#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/window/Window.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Time.h"
#include "tests/app/window/WindowFixture.h"

namespace window_test {
namespace {

using engine::Vector2;
using engine::Vector3;

void PushMouse(Uint32 type, Vector2 windowPoint) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(windowPoint.x);
        e.motion.y = static_cast<Sint32>(windowPoint.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(windowPoint.x);
        e.button.y = static_cast<Sint32>(windowPoint.y);
    }
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

class InputTest : public WindowTest {
protected:
    StickDriver* Drive() {
        auto* d = vehicle->AddComponent<StickDriver>();
        d->joystick = joystick;
        return d;
    }
    /// A press and drag of `drag` screen points from `from`, held for `frames` frames.
    void Drag(Vector2 from, Vector2 drag, int frames) {
        PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint(from));
        Render(1);
        PushMouse(SDL_MOUSEMOTION, WindowPoint(from + drag));
        Render(frames);
    }
};

TEST_F(InputTest, PressOnStartOverlayClicksItAndHidesIt) {
    MakeWorld();
    MakeHud();
    Drive();
    Render(1);
    Vector3 before = vehicle->transform()->position();
    // The overlay covers the joystick area too: the first press is the overlay's, not the stick's.
    Vector2 press{960, 200};
    PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint(press));
    PushMouse(SDL_MOUSEMOTION, WindowPoint(press + Vector2{0, 120}));
    Render(1);
    EXPECT_EQ(joystick->Direction(), Vector2{}) << "blocked by the overlay";
    PushMouse(SDL_MOUSEBUTTONUP, WindowPoint(press + Vector2{0, 120}));
    Render(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(vehicle->transform()->position(), before);

    // With the overlay gone, a drag anywhere on the lower screen drives the stick from the press point.
    Drag({1500, 300}, {0, 90}, 20);
    EXPECT_NEAR(joystick->Vertical(), 90.0f / 120.0f, 0.02f);
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 0.02f);
    EXPECT_GT(vehicle->transform()->position().z, before.z + 1.0f);
    EXPECT_EQ(starts, 1);
    PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({1500, 390}));
    Render(1);
    EXPECT_EQ(joystick->Direction(), Vector2{});
}

TEST_F(InputTest, StickReadsTheKnobOffsetWithinItsRadius) {
    MakeWorld();
    MakeHud(false);
    struct Case {
        Vector2 drag;
        Vector2 expected;
    };
    for (Case c : {Case{{60, 0}, {0.5f, 0}}, Case{{-120, 0}, {-1, 0}}, Case{{0, -300}, {0, -1}},
                   Case{{90, 90}, {0.75f, 0.75f}}}) {
        Drag({400, 250}, c.drag, 1);
        Vector2 d = joystick->Direction();
        float len = c.expected.magnitude();
        Vector2 want = len > 1 ? c.expected / len : c.expected;
        EXPECT_NEAR(d.x, want.x, 0.02f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(d.y, want.y, 0.02f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(joystick->handle->anchoredPosition().x, want.x * 120.0f, 1.0f) << "knob follows";
        PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({400, 250}));
        Render(1);
    }
    // A press on the upper screen is not the stick's.
    Drag({400, 900}, {100, 0}, 1);
    EXPECT_EQ(joystick->Direction(), Vector2{});
}

TEST_F(InputTest, PressOnTheJoystickItselfIsDeliveredToIt) {
    MakeWorld();
    MakeHud(false);
    // The stick's own pointer-down: the offset from its centre (960, 200), radius 120.
    PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint({1020, 200}));
    Render(1);
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 0.03f);
    PushMouse(SDL_MOUSEMOTION, WindowPoint({960, 80}));
    Render(1);
    EXPECT_NEAR(joystick->Vertical(), -1.0f, 0.03f);
    PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({960, 80}));
    Render(1);
    EXPECT_EQ(joystick->Direction(), Vector2{});
}

TEST_F(InputTest, RaycastBlockingPanelBlocksTheStickBeneath) {
    MakeWorld();
    MakeHud(false);
    auto* panel = UiChild(canvasGo, "Panel", {0.5f, 0}, {0, 270}, {1920, 540});
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.2f};
    Drag({300, 300}, {100, 0}, 2);
    EXPECT_EQ(joystick->Direction(), Vector2{});
    PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({400, 300}));
    Render(1);
    // A group that lets raycasts through frees the stick again.
    panel->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Drag({300, 300}, {120, 0}, 2);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 0.02f);
}

TEST_F(InputTest, ArrowKeysAndWasdFeedTheSameAxes) {
    MakeWorld();
    MakeHud(false);
    auto* driver = Drive();
    (void)driver;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    Render(1);
    EXPECT_EQ(joystick->Direction(), (Vector2{1, 1}).normalized());
    PushKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    Render(1);
    EXPECT_EQ(joystick->Direction(), (Vector2{-1, 1}).normalized());
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    Render(1);
    EXPECT_EQ(joystick->Direction(), Vector2{});
    // While no key is held, the keyboard leaves a drag alone.
    Drag({300, 300}, {60, 0}, 3);
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 0.02f);
}

class QuitProbe : public engine::Component {
public:
    int* quits = nullptr;
    void OnApplicationQuit() override { ++*quits; }
};

TEST_F(InputTest, EscapeAndTheCloseButtonQuitThroughTheApplication) {
    for (bool escape : {true, false}) {
        engine::Runtime::Reset();
        int quits = 0;
        engine::GameObject::Create("Probe")->AddComponent<QuitProbe>()->quits = &quits;
        Render(1);
        if (escape) {
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        } else {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        win->PumpEvents();
        EXPECT_TRUE(engine::Application::isQuitting()) << escape;
        EXPECT_EQ(quits, 1) << escape;
    }
}

// ---- the program's entry points ----

class RunTest : public testing_support::EngineTest {};

TEST_F(RunTest, ScreenshotRunsTheFramesOffscreenAndWritesThePng) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    auto path = std::filesystem::temp_directory_path() / "brambleton-window-shot.png";
    std::filesystem::remove(path);
    ASSERT_EQ(window::Screenshot(path.string(), 30, 320, 180), 0);
    EXPECT_EQ(rt().clock().frameCount, 30);
    ASSERT_TRUE(std::filesystem::exists(path));
    // A PNG of the asked size: signature and IHDR width/height.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char head[24];
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 320);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 180);
    std::filesystem::remove(path);
}

TEST_F(RunTest, DrawnRunKeepsTheHeadlessClock) {
    // The same frames, the same game time: drawing does not change what the logic sees.
    window::WindowRunOptions o;
    o.offscreen = true;
    o.paced = false;
    o.frames = 45;
    o.width = 320, o.height = 180;
    ASSERT_EQ(window::Run(o), 0);
    const double drawnTime = rt().clock().time, drawnFixed = rt().clock().fixedTime;
    engine::Runtime::Reset();
    engine::FrameDriver::RunHeadless(45);
    EXPECT_EQ(rt().clock().time, drawnTime);
    EXPECT_EQ(rt().clock().fixedTime, drawnFixed);
}

}  // namespace
}  // namespace window_test
