#include <algorithm>
#include <unordered_set>

#include "tests/app/window/WindowFixture.h"

namespace window_test {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST_F(WindowTest, FrameShowsSkyRoadGroundVehicleAndHud) {
    MakeWorld();
    MakeHud(false);
    Render();
    EXPECT_TRUE(Near(At(0.5f, 0.03f), {158, 194, 230}, 30)) << "sky at the top";
    EXPECT_TRUE(Greyish(At(0.5f, 0.95f))) << "road below the camera";
    EXPECT_TRUE(Greenish(At(0.05f, 0.95f))) << "ground beside the road";
    // The vehicle straddles the road ahead of the camera, near the middle of the frame.
    auto vehicleCentre = camera->WorldToViewportPoint(vehicle->transform()->position());
    EXPECT_TRUE(Reddish(At(vehicleCentre.x, 1.0f - vehicleCentre.y)));
    // Gauge: yellow box from (60, 40) to (460, 120) of 1920x1080, with dark label glyphs in it.
    EXPECT_TRUE(Yellowish(At(80.0f / 1920, 50.0f / 1080)));
    int dark = 0;
    for (float fx = 160.0f; fx < 360.0f; fx += 2.0f)
        for (float fy = 60.0f; fy < 100.0f; fy += 2.0f)
            if (auto c = At(fx / 1920, fy / 1080); c.r < 80 && c.g < 80) ++dark;
    EXPECT_GT(dark, 50) << "the label's text is drawn";
    EXPECT_GT(win->stats().glyphs, 5);
}

TEST_F(WindowTest, DrawnRenderersAreExactlyTheVisibleOnes) {
    MakeWorld();
    auto* behind = Solid("Behind", engine::Mesh::Box({1, 1, 1}), {0, 1, -30}, {0, 0, 1, 1});
    auto* offside = Solid("FarLeft", engine::Mesh::Box({1, 1, 1}), {-300, 1, 10}, {0, 0, 1, 1});
    auto* ahead = Solid("Ahead", engine::Mesh::Box({1, 1, 1}), {3, 0.5f, 20}, {0, 0, 1, 1});
    auto check = [&](bool aheadSeen) {
        Render(1);
        std::unordered_set<const engine::Renderer*> drawn(win->scene().drawn().begin(),
                                                          win->scene().drawn().end());
        for (auto* go : {road, vehicle, behind, offside, ahead}) {
            auto* r = go->GetComponent<engine::MeshRenderer>();
            EXPECT_EQ(drawn.count(r) == 1, r->isVisible()) << go->name();
        }
        EXPECT_EQ(behind->GetComponent<engine::MeshRenderer>()->isVisible(), !aheadSeen);
        EXPECT_EQ(ahead->GetComponent<engine::MeshRenderer>()->isVisible(), aheadSeen);
        EXPECT_FALSE(offside->GetComponent<engine::MeshRenderer>()->isVisible());
    };
    check(true);
    // Swapped: the flags and the drawing follow within one frame.
    ahead->transform()->set_position({3, 0.5f, -40});
    behind->transform()->set_position({-3, 0.5f, 15});
    check(false);
}

TEST_F(WindowTest, WindowAspectReachesTheVisibilityTest) {
    // A wide window sees a box at the side that a square view would miss: the flag must follow the window.
    MakeWorld();
    auto* side = Solid("Side", engine::Mesh::Box({0.5f, 0.5f, 0.5f}), {13.5f, 0.5f, 20}, {0, 0, 1, 1});
    camera->aspect = 1.0f;
    Render(1);
    EXPECT_FLOAT_EQ(camera->aspect, static_cast<float>(kW) / kH);
    auto* r = side->GetComponent<engine::MeshRenderer>();
    const auto& drawn = win->scene().drawn();
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), r) != drawn.end(), r->isVisible());
    EXPECT_TRUE(r->isVisible());
}

TEST_F(WindowTest, CrowdSharingAMeshIsDrawnInstanced) {
    MakeWorld();
    auto zombieMesh = engine::Mesh::Box({0.6f, 1.8f, 0.4f});
    auto skin = Mat({0.3f, 0.6f, 0.3f, 1});
    for (int i = 0; i < 400; ++i) {
        auto* z = engine::GameObject::Create("Zombie");
        z->transform()->set_position(
            {static_cast<float>(i % 20) - 10.0f, 0.9f, 15.0f + static_cast<float>(i / 20)});
        auto* smr = z->AddComponent<engine::SkinnedMeshRenderer>();
        smr->sharedMesh = zombieMesh;
        smr->sharedMaterial = skin;
    }
    Render();
    EXPECT_GE(win->stats().renderersDrawn, 400);
    EXPECT_LE(win->stats().drawCalls, 8);
}

TEST_F(WindowTest, CanvasGroupAlphaAndFillAmountShapeWhatIsDrawn) {
    MakeWorld();
    MakeHud(false);
    auto* img = gauge->GetComponent<engine::Image>();
    img->type = engine::ImageType::Filled;
    img->fillMethod = engine::FillMethod::Horizontal;
    img->set_fillAmount(0.5f);
    gauge->transform()->GetChild(0)->gameObject()->SetActive(false);  // no label in the way
    Render();
    EXPECT_TRUE(Yellowish(At(100.0f / 1920, 80.0f / 1080))) << "left half filled";
    EXPECT_FALSE(Yellowish(At(420.0f / 1920, 80.0f / 1080))) << "right half empty";

    auto* group = gauge->AddComponent<engine::CanvasGroup>();
    group->set_alpha(0.0f);
    Render(1);
    EXPECT_FALSE(Yellowish(At(100.0f / 1920, 80.0f / 1080))) << "faded out by its group";

    group->set_alpha(1.0f);
    gauge->transform()->set_localScale({0, 0, 1});
    Render(1);
    EXPECT_FALSE(Yellowish(At(100.0f / 1920, 80.0f / 1080))) << "scaled to nothing";
}

TEST_F(WindowTest, ProgressBarShowsItsValue) {
    MakeWorld();
    MakeHud(false);
    gauge->transform()->GetChild(0)->gameObject()->SetActive(false);
    auto* back = gauge->GetComponent<engine::Image>();
    back->color = {0.1f, 0.1f, 0.1f, 1};
    auto* bar = gauge->AddComponent<engine::PercentProgressBar>();
    struct Case {
        float value;
        float x;
        bool filled;
    };
    // Bar spans x 60..460 of 1920.
    for (Case c :
         {Case{0.25f, 120, true}, Case{0.25f, 300, false}, Case{0.9f, 300, true}, Case{0.0f, 80, false}}) {
        bar->set_value(c.value);
        Render(1);
        EXPECT_EQ(Greenish(At(c.x / 1920, 80.0f / 1080)), c.filled) << c.value << " at " << c.x;
    }
    // A Filled image in the bar's subtree is drawn at the bar's value instead.
    auto* fillGo = UiChild(gauge, "Fill", {0.5f, 0.5f}, {0, 0}, {400, 80});
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->color = {1.0f, 0.85f, 0.0f, 1};
    bar->set_value(0.5f);
    Render(1);
    EXPECT_TRUE(Yellowish(At(100.0f / 1920, 80.0f / 1080)));
    EXPECT_FALSE(Yellowish(At(420.0f / 1920, 80.0f / 1080)));
}

TEST_F(WindowTest, TrailsAndParticleStandInsAreDrawn) {
    MakeWorld();
    auto* marker = engine::GameObject::Create("Skid");
    marker->transform()->set_position({-2, 0.1f, 4});
    auto* trail = marker->AddComponent<engine::TrailRenderer>();
    trail->sharedMaterial = Mat({0.05f, 0.05f, 0.05f, 1});
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 20; ++i) {
        marker->transform()->set_position({-2, 0.1f, 4.0f + 0.3f * static_cast<float>(i)});
        Render(1);
    }
    EXPECT_EQ(win->stats().trails, 1);
    auto* burst = engine::GameObject::Create("BloodBurst");
    burst->transform()->set_position({2, 1, 12});
    burst->AddComponent<engine::ParticleSystem>();
    Render(3);
    EXPECT_EQ(win->stats().particleSystems, 1);
    auto mark = camera->WorldToViewportPoint({-2, 0.1f, 6});
    auto c = At(mark.x, 1.0f - mark.y);
    EXPECT_LT(c.r, 60) << "skid mark darkens the road";
}

}  // namespace
}  // namespace window_test
