// Level 1 drawn offscreen at 1280x720: the road under the vehicle, the vehicle, the HUD's gauge and
// route bar, the start overlay; a tap on the overlay starts the level and a drag drives the vehicle.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/GameWindow.h"
#include "app/window/Window.h"
#include "content/Scenes.h"
#include "core/EventManager.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreKeys.h"
#include "ui/ShineMovement.h"
#include "ui/StartButton.h"
#include "vehicle/PlayerHealthBar.h"
#include "vehicle/PlayerVehicleController.h"

// Mesa's driver keeps allocations to the end of the process (see tests/app/window/AsanOptions.cpp).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using engine::Vector2;
using engine::Vector3;

engine::GameObject* FindNamed(const char* name) {
    engine::GameObject* found = nullptr;
    engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
        if (dynamic_cast<engine::Transform*>(c) && c->gameObject()->name() == name) found = c->gameObject();
        return !found;
    });
    return found;
}

struct Rgb {
    int r, g, b;
};

class StartProbe : public engine::Component {
public:
    int starts = 0;
    void OnLevelStart() { ++starts; }

protected:
    void Awake() override {
        Managers::EventManager::Instance()->ONLevelStart.Subscribe<&StartProbe::OnLevelStart>(this);
    }
};

class LevelOneWindowTest : public testing_support::EngineTest {
protected:
    static constexpr int kW = 1280, kH = 720;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();
        window::GameWindow::Settings s;
        s.width = kW, s.height = kH, s.offscreen = true;
        std::string error;
        win = window::GameWindow::Open(s, error);
        ASSERT_TRUE(win) << error;
        LoadLevel();
    }
    /// A fresh engine with the level loaded and 30 frames run.
    void LoadLevel() {
        content::RegisterScenes();
        start = content::StartWithoutLoadingScene();
        Frames(5000, 1.0f / 60.0f, LevelActive);
        ASSERT_TRUE(LevelActive());
        Frames(30);
    }
    void TearDown() override {
        win.reset();
        EngineTest::TearDown();
        engine::Storage::Close();
    }
    static bool LevelActive() {
        const engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->buildIndex() == content::kLevelOneBuildIndex;
    }
    void Render(int frames) {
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
    Rgb At(float fx, float fy) const {
        int x = static_cast<int>(fx * (kW - 1)), y = static_cast<int>(fy * (kH - 1));
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    /// The pixel where a world point lands.
    Rgb AtWorld(Vector3 p) const {
        Vector3 v = engine::Camera::main()->WorldToViewportPoint(p);
        return At(v.x, 1.0f - v.y);
    }
    void Push(Uint32 type, Vector2 screen) {
        Vector2 p = win->input().ToWindow(screen);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(p.x), e.motion.y = static_cast<Sint32>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(p.x), e.button.y = static_cast<Sint32>(p.y);
        }
        SDL_PushEvent(&e);
    }

    std::unique_ptr<window::GameWindow> win;
    engine::Task<> start;
    std::vector<std::uint8_t> pixels;
};

/// A point inside the object's rectangle that is also on the screen (the middle of their overlap).
Vector2 OnScreenPoint(const engine::GameObject* go) {
    Vector3 c[4];
    go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    float x0 = std::max(0.0f, std::min(c[0].x, c[2].x)), x1 = std::min(1920.0f, std::max(c[0].x, c[2].x));
    float y0 = std::max(0.0f, std::min(c[0].y, c[2].y)), y1 = std::min(1080.0f, std::max(c[0].y, c[2].y));
    return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
}

TEST_F(LevelOneWindowTest, FrameShowsRoadVehicleHudAndStartOverlay) {
    Render(1);
    auto* vehicle = engine::FindObjectOfType<PlayerVehicleController>();
    ASSERT_TRUE(vehicle);
    const auto& drawn = win->scene().drawn();
    std::vector<engine::Renderer*> own;
    vehicle->GetComponentsInChildren(own);
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](engine::Renderer* r) {
        return std::find(drawn.begin(), drawn.end(), r) != drawn.end();
    })) << "the vehicle is drawn";
    EXPECT_GT(win->stats().renderersDrawn, 3);
    EXPECT_GT(win->stats().glyphs, 10) << "labels drawn";
    // The road under the vehicle's nose: dark grey; the sky at the top centre: light blue.
    Vector3 ahead = vehicle->transform()->position() + vehicle->transform()->forward() * 6.0f;
    Rgb road = AtWorld({ahead.x, 0.0f, ahead.z});
    EXPECT_LT(std::abs(road.r - road.b), 40) << "grey road";
    EXPECT_LT(road.r, 150);
    Rgb sky = At(0.5f, 0.2f);  // shaded by the start overlay
    EXPECT_GT(sky.b, 100);
    EXPECT_GT(sky.b, sky.r + 20);
    // The gas gauge's icon at the top left, yellow through the start overlay's shade.
    engine::GameObject* gauge = FindNamed("GasBar");
    ASSERT_TRUE(gauge);
    Vector2 icon = OnScreenPoint(gauge->transform()->GetChild(0)->gameObject());
    EXPECT_LT(icon.x, 480.0f);
    EXPECT_GT(icon.y, 800.0f);
    Rgb yellow = At(icon.x / 1920.0f, 1.0f - icon.y / 1080.0f);
    EXPECT_GT(yellow.r, 120);
    EXPECT_GT(yellow.r, yellow.b + 60);
}

TEST_F(LevelOneWindowTest, TapOnOverlayStartsTheLevelAndADragDrivesTheVehicle) {
    auto* probe = engine::GameObject::Create("StartProbe")->AddComponent<StartProbe>();
    Render(1);
    auto* overlay = engine::FindObjectOfType<StartButton>();
    ASSERT_TRUE(overlay);
    engine::GameObject* overlayGo = overlay->gameObject();
    Vector2 tap = OnScreenPoint(overlayGo);
    Push(SDL_MOUSEBUTTONDOWN, tap);
    Push(SDL_MOUSEBUTTONUP, tap);
    Render(1);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_FALSE(overlayGo->activeInHierarchy());

    auto* vehicle = engine::FindObjectOfType<PlayerVehicleController>();
    ASSERT_TRUE(vehicle);
    Render(30);
    const Vector3 before = vehicle->transform()->position();
    // A press on free ground on the lower right, dragged upwards: full throttle ahead.
    Push(SDL_MOUSEBUTTONDOWN, {1500, 250});
    Render(1);
    Push(SDL_MOUSEMOTION, {1500, 450});
    Render(90);
    auto* stick = engine::FindObjectOfType<engine::Joystick>();
    ASSERT_TRUE(stick);
    EXPECT_GT(stick->Vertical(), 0.9f);
    EXPECT_GT(Vector3::Distance(vehicle->transform()->position(), before), 2.0f);
    if (const char* out = std::getenv("BRAMBLETON_LEVEL1_PNG")) win->SavePng(out);  // the README's picture
    Push(SDL_MOUSEBUTTONUP, {1500, 450});
    Render(1);
    EXPECT_EQ(stick->Direction(), Vector2{});
}

}  // namespace

namespace {

/// Starts the level and holds the stick at a fixed slant: the same input, drawn or not.
PlayerVehicleController* StartDriving() {
    if (auto* b = engine::FindObjectOfType<StartButton>()) b->GetComponent<engine::Button>()->Click();
    if (auto* stick = engine::FindObjectOfType<engine::Joystick>()) stick->SetInput({0.35f, 1.0f});
    return engine::FindObjectOfType<PlayerVehicleController>();
}

TEST_F(LevelOneWindowTest, DrivenRunEndsWhereTheHeadlessRunEnds) {
    auto replay = [&](bool drawn) {
        engine::Runtime::Reset();
        engine::Storage::Close();
        engine::Random::InitState(20261226);
        LoadLevel();
        PlayerVehicleController* vehicle = StartDriving();
        if (!vehicle) return Vector3{};
        engine::Ref<PlayerVehicleController> ref(vehicle);
        const Vector3 from = vehicle->transform()->position();
        if (drawn) {
            window::WindowRunOptions o;
            o.offscreen = true, o.paced = false, o.frames = 240;
            EXPECT_EQ(window::Run(o), 0);
        } else {
            engine::FrameDriver::RunHeadless(240);
        }
        if (!ref) return Vector3{};
        EXPECT_GT(Vector3::Distance(ref->transform()->position(), from), 5.0f)
            << (drawn ? "drawn" : "headless");
        return ref->transform()->position();
    };
    Vector3 headless = replay(false), drawn = replay(true);
    EXPECT_EQ(drawn, headless);
}

}  // namespace

namespace {

// The bars over the vehicle, drawn in the world through the level's camera: health green and shield
// blue, each shorter once damage lands (the shield first), the spent shield's bar gone.
TEST_F(LevelOneWindowTest, HealthAndShieldBarsFloatOverTheVehicleAndShrink) {
    engine::Runtime::Reset();
    engine::Storage::Close();
    engine::Random::InitState(20261226);
    engine::SaveStore::Save(testing_support::KeyOf(StatType::Shield), 1);  // a shield to show
    LoadLevel();
    if (auto* b = engine::FindObjectOfType<StartButton>()) b->GetComponent<engine::Button>()->Click();
    Render(30);
    auto* bars = engine::FindObjectOfType<PlayerHealthBar>();
    ASSERT_TRUE(bars);
    EXPECT_GE(win->stats().worldCanvases, 1);
    // The colour at a fraction of a bar's length, half way up (the label sits in the middle).
    auto along = [&](int bar, float u) {
        auto* rect = bars->transform()->GetChild(bar)->gameObject()->GetComponent<engine::RectTransform>();
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return AtWorld(c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * 0.5f);
    };
    auto green = [](Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; };
    auto blue = [](Rgb c) { return c.b > 180 && c.b > c.r + 80; };
    for (float u : {0.08f, 0.92f}) {
        EXPECT_TRUE(green(along(0, u))) << "full health at " << u;
        EXPECT_TRUE(blue(along(1, u))) << "full shield at " << u;
    }
    auto* hub = Managers::EventManager::Instance();
    hub->ONOnPlayerTakeDamage(20);  // 30 shield to 10
    Render(2);
    EXPECT_TRUE(green(along(0, 0.92f)));
    EXPECT_TRUE(blue(along(1, 0.08f)));
    EXPECT_FALSE(blue(along(1, 0.8f))) << "a third of the shield left";
    hub->ONOnPlayerTakeDamage(50);  // the shield's 10, then 40 of the 140 health
    Render(2);
    EXPECT_TRUE(green(along(0, 0.08f)));
    EXPECT_FALSE(green(along(0, 0.92f))) << "100 of 140 health left";
    EXPECT_FALSE(blue(along(1, 0.08f))) << "the spent shield's bar is gone";
}

// The fail screen's upgrade button: its shine lights the button as it sweeps over it, and leaves no
// trace where it rests, past the button's right edge.
TEST_F(LevelOneWindowTest, FailScreenShineShowsOnlyOverItsButton) {
    if (auto* b = engine::FindObjectOfType<StartButton>()) b->GetComponent<engine::Button>()->Click();
    Render(5);
    Managers::EventManager::Instance()->ONOnOutOfGas();
    engine::GameObject* upgrade = FindNamed("UpgradeButton");
    for (int i = 0; i < 1200 && !upgrade; ++i) Render(1), upgrade = FindNamed("UpgradeButton");
    ASSERT_TRUE(upgrade) << "the fail screen shows its upgrade button";
    auto* shine = upgrade->GetComponentInChildren<ShineMovement>();
    ASSERT_TRUE(shine);
    auto* image = shine->GetComponent<engine::Image>();
    auto* buttonRect = upgrade->GetComponent<engine::RectTransform>();
    // The pixel under the shine's middle with the shine drawn, then with it hidden.
    auto withAndWithout = [&] {
        Vector2 c = shine->GetComponent<engine::RectTransform>()->screenCenter();
        Rgb shown = At(c.x / 1920.0f, 1.0f - c.y / 1080.0f);
        image->set_enabled(false);
        win->Draw();
        pixels = win->ReadPixels();
        Rgb hidden = At(c.x / 1920.0f, 1.0f - c.y / 1080.0f);
        image->set_enabled(true);
        return std::abs(shown.r - hidden.r) + std::abs(shown.g - hidden.g) + std::abs(shown.b - hidden.b);
    };
    auto over = [&] {
        return buttonRect->ContainsScreenPoint(shine->GetComponent<engine::RectTransform>()->screenCenter());
    };
    for (int i = 0; i < 600 && !(image->enabled() && over()); ++i) Render(1);
    ASSERT_TRUE(image->enabled() && over()) << "the shine sweeps over the button";
    EXPECT_GT(withAndWithout(), 60) << "lit over the button";
    for (int i = 0; i < 120 && over(); ++i) Render(1);
    Render(10);
    ASSERT_TRUE(image->enabled());
    ASSERT_FALSE(over()) << "resting past the button's edge";
    EXPECT_EQ(withAndWithout(), 0) << "nothing of it shows there";
}

}  // namespace
