// The drawn frame at 1280x720 offscreen (Mesa's software GL): a road scene with a crowd of zombies of
// two parts each (body and head), and the HUD on top. Each iteration draws and waits for the frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "app/window/GameWindow.h"
#include "bench/support/AllocCounter.h"
#include "platform/core/Mesh.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

namespace {

using namespace engine;

std::shared_ptr<Material> Mat(Color c) {
    return std::make_shared<Material>("M", c);
}

void Solid(const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos, Color c, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->set_localPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->sharedMaterial = Mat(c);
}

void BuildScene(int zombies) {
    Solid("Ground", Mesh::Plane(400, 400, 8, 8), {0, 0, 0}, {0.25f, 0.55f, 0.25f, 1});
    Solid("Road", Mesh::Box({10, 0.1f, 400}), {0, 0.05f, 0}, {0.35f, 0.35f, 0.38f, 1});
    Solid("Vehicle", Mesh::Box({2, 1.4f, 4}), {0, 0.8f, 0}, {0.9f, 0.2f, 0.1f, 1});
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 12, -14});
    cam->transform()->LookAt(Vector3{0, 0, 12});
    cam->AddComponent<Camera>()->aspect = 1280.0f / 720.0f;

    auto body = Mesh::Box({0.6f, 1.3f, 0.35f}), head = Mesh::Box({0.35f, 0.35f, 0.35f});
    auto skin = Mat({0.35f, 0.55f, 0.3f, 1}), shirt = Mat({0.3f, 0.3f, 0.6f, 1});
    for (int i = 0; i < zombies; ++i) {
        auto* z = GameObject::Create("Zombie");
        z->transform()->set_position(
            {static_cast<float>(i % 25) - 12.0f, 0, 4.0f + static_cast<float>(i / 25) * 1.5f});
        auto* model = GameObject::Create("Model", z->transform());
        auto* b = GameObject::Create("Body", model->transform());
        b->transform()->set_localPosition({0, 0.65f, 0});
        auto* smr = b->AddComponent<SkinnedMeshRenderer>();
        smr->sharedMesh = body;
        smr->sharedMaterial = shirt;
        auto* h = GameObject::Create("Head", model->transform());
        h->transform()->set_localPosition({0, 1.5f, 0});
        auto* hr = h->AddComponent<SkinnedMeshRenderer>();
        hr->sharedMesh = head;
        hr->sharedMaterial = skin;
    }

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 2; ++i) {
        auto* bar = GameObject::Create("Bar", canvas->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->sizeDelta = {600, 50};
        rt->set_anchoredPosition({i == 0 ? -400.0f : 400.0f, -60});
        bar->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.8f};
        bar->AddComponent<PercentProgressBar>()->set_value(0.6f);
        auto* label = GameObject::Create("Label", bar->transform());
        label->AddComponent<RectTransform>()->sizeDelta = {600, 50};
        auto* t = label->AddComponent<Text>();
        t->text = i == 0 ? "60" : "0%";
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
    }
}

void BM_DrawFrame1280x720(benchmark::State& state) {
    Runtime::Reset();
    window::GameWindow::Settings s;
    s.offscreen = true;
    std::string error;
    auto win = window::GameWindow::Open(s, error);
    if (!win) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene(static_cast<int>(state.range(0)));
    Runtime::Current().Frame(1.0f / 60.0f);
    Runtime::Current().Frame(1.0f / 60.0f);
    win->Draw();
    glFinish();
    bench::AllocScope scope;
    for (auto _ : state) {
        win->Draw();
        glFinish();
    }
    scope.Report(state);
    state.counters["drawCalls"] = win->stats().drawCalls;
    state.counters["renderers"] = win->stats().renderersDrawn;
    win.reset();
    Runtime::Reset();
}
BENCHMARK(BM_DrawFrame1280x720)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
