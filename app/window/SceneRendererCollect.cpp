// What a frame draws: the renderers and particle systems the camera sees, gathered into per-mesh
// buckets of instances and trail ribbons, and the light they are lit by.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

#include "app/window/SceneRenderer.h"
#include "app/window/SceneWalk.h"
#include "platform/render/RenderSystem.h"

namespace window {

using namespace engine;

namespace {

// Stable pseudo-random numbers for stand-ins: the same particle lands in the same place each frame.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

bool NameHas(const std::string& name, const char* word) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

SceneRenderer::Kind SceneRenderer::KindOf(Renderer* r) {
    // One type test per renderer class, not per renderer: a crowd holds thousands.
    const std::type_info* type = &typeid(*r);
    for (const auto& [t, k] : kinds_)
        if (t == type) return k;
    Kind k = Kind::Other;
    if (dynamic_cast<TrailRenderer*>(r))
        k = Kind::Trail;
    else if (dynamic_cast<MeshRenderer*>(r))
        k = Kind::Mesh;
    else if (dynamic_cast<SkinnedMeshRenderer*>(r))
        k = Kind::Skinned;
    kinds_.emplace_back(type, k);
    return k;
}

void SceneRenderer::Collect(const Frustum& frustum, Vector3 eye, FrameStats& stats) {
    trailVerts_.clear();
    trailRanges_.clear();
    RenderSystem& system = RenderSystem::Current();
    for (Renderer* r : system.renderers()) {
        Kind kind = KindOf(r);
        if (kind == Kind::Trail) {
            auto* trail = static_cast<TrailRenderer*>(r);
            if (trail->isVisible() && frustum.Intersects(trail->bounds())) {
                AddTrail(*trail, eye);
                ++stats.trails;
            }
            continue;
        }
        if (kind != Kind::Mesh && kind != Kind::Skinned) continue;
        if (!r->isVisible() || !frustum.Intersects(r->bounds())) continue;
        if (!AddRenderer(r, kind)) continue;
        drawn_.push_back(r);
        ++stats.renderersDrawn;
    }
    for (ParticleSystem* ps : system.particleSystems()) {
        if (ps->isPlaying() && frustum.Contains(ps->transform()->position())) {
            AddParticles(*ps);
            ++stats.particleSystems;
        }
    }
}

bool SceneRenderer::AddRenderer(Renderer* r, Kind kind) {
    Color color = r->sharedMaterial ? r->sharedMaterial->color : Color::white();
    const Matrix4x4& model = r->transform()->localToWorldMatrix();
    if (kind == Kind::Mesh) {
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) return false;
        Add(Upload(filter->mesh), model, color);
        return true;
    }
    auto* sr = static_cast<SkinnedMeshRenderer*>(r);
    // Without a mesh (or with a pose box only) a box of the pose's size stands in.
    if (sr->sharedMesh && sr->localBoundsOverride.extents == Vector3::zero()) {
        Add(Upload(sr->sharedMesh), model, color);
        return true;
    }
    Bounds b = sr->localBoundsOverride;
    if (b.extents == Vector3::zero()) return false;
    Add(Upload(sr->sharedMesh ? sr->sharedMesh : cube_),
        model * Matrix4x4::TRS(b.center, Quaternion::identity(), sr->sharedMesh ? Vector3::one() : b.size()),
        color);
    return true;
}

void SceneRenderer::Add(GpuMesh* mesh, const Matrix4x4& model, Color color) {
    if (!mesh || color.a <= 0.0f) return;
    bool clear = color.a < 0.999f;
    auto& buckets = clear ? transparent_ : opaque_;
    auto& index = clear ? transparentIndex_ : opaqueIndex_;
    auto [it, inserted] = index.try_emplace(mesh, buckets.size());
    if (inserted) buckets.push_back({mesh, {}});
    Instance inst;
    std::memcpy(inst.m, &model.m[0][0], sizeof inst.m);
    inst.color[0] = color.r, inst.color[1] = color.g, inst.color[2] = color.b, inst.color[3] = color.a;
    buckets[it->second].items.push_back(inst);
}

void SceneRenderer::AddTrail(const TrailRenderer& trail, Vector3 eye) {
    int n = trail.positionCount();
    if (n < 2) return;
    Color color = trail.sharedMaterial ? trail.sharedMaterial->color : Color{0.1f, 0.1f, 0.1f, 0.8f};
    int first = static_cast<int>(trailVerts_.size() / 6);
    // A flat ribbon: across the path on the ground plane, lifted a little so it does not flicker.
    for (int i = 0; i < n; ++i) {
        Vector3 p = trail.GetPosition(i);
        Vector3 a = trail.GetPosition(std::max(0, i - 1)), b = trail.GetPosition(std::min(n - 1, i + 1));
        Vector3 along = b - a;
        Vector3 side = Vector3::Cross(Vector3::up(), along).normalized();
        if (side == Vector3::zero()) side = Vector3::Cross(eye - p, Vector3::up()).normalized();
        float t = static_cast<float>(i) / static_cast<float>(n - 1);  // 0 tail (oldest) .. 1 head
        float half =
            0.5f * trail.widthMultiplier * (trail.endWidth + (trail.startWidth - trail.endWidth) * t);
        Vector3 l = p - side * half + Vector3{0, 0.02f, 0}, r = p + side * half + Vector3{0, 0.02f, 0};
        trailVerts_.insert(trailVerts_.end(), {l.x, l.y, l.z, 0, 1, 0, r.x, r.y, r.z, 0, 1, 0});
    }
    trailRanges_.push_back({first, n * 2, color});
}

void SceneRenderer::AddParticles(const ParticleSystem& ps) {
    const GameObject* go = ps.gameObject();
    Color color{1.0f, 0.6f, 0.2f, 0.9f};
    float speed = 1.5f, size = 0.18f, rise = 0.3f;
    bool grows = false;
    // The colour of a renderer beside it, else a look chosen by what the effect is: explosions, sparks and
    // blood by name, smoke by name or when it rides along a trail (tyre smoke over skid marks).
    auto* beside = go->GetComponent<Renderer>();
    const bool onTrail = go->GetComponent<TrailRenderer>() != nullptr;
    if (beside && !onTrail && beside->sharedMaterial) {
        color = beside->sharedMaterial->color;
    } else if (NameHas(go->name(), "explosion")) {
        color = {1.0f, 0.42f, 0.08f, 0.95f}, speed = 2.2f, size = 0.2f, rise = 0.9f, grows = true;
    } else if (NameHas(go->name(), "spark")) {
        color = {1.0f, 0.92f, 0.45f, 1.0f}, speed = 3.2f, size = 0.1f, rise = 0.3f;
    } else if (NameHas(go->name(), "blood")) {
        color = {0.55f, 0.02f, 0.02f, 1.0f}, speed = 2.5f, rise = -0.6f;
    } else if (onTrail || NameHas(go->name(), "smoke") || NameHas(go->name(), "dust") ||
               NameHas(go->name(), "skid")) {
        color = {0.72f, 0.72f, 0.70f, 0.55f}, speed = 0.6f, size = 0.35f, rise = 1.2f, grows = true;
    }
    int count = std::clamp(ps.emission.burstCount + static_cast<int>(ps.emission.rateOverTime * 0.5f), 6, 24);
    float life = std::max(ps.main.startLifetime, 0.05f);
    Vector3 origin = ps.transform()->position();
    float scale = std::max(ps.transform()->lossyScale().y, 0.01f);
    // From the object's id, not its address, so that a seeded run draws the same picture every time.
    auto seed = static_cast<std::uint32_t>(ps.instanceId() * 2654435761u);
    GpuMesh* cube = Upload(cube_);
    for (int i = 0; i < count; ++i) {
        std::uint32_t k = seed * 131u + static_cast<std::uint32_t>(i) * 7919u;
        float age = std::fmod(ps.time() / std::min(life, 2.0f) + Hash01(k), 1.0f);
        float yaw = Hash01(k + 1) * 2.0f * Mathf::PI, up = Hash01(k + 2);
        Vector3 dir{std::cos(yaw) * (1.0f - up * 0.5f), up + 0.2f, std::sin(yaw) * (1.0f - up * 0.5f)};
        Vector3 p = origin + (dir * speed + Vector3{0, rise, 0}) * (age * scale);
        float s = size * scale * (grows ? 0.5f + age : 1.0f - 0.7f * age);
        Add(cube, Matrix4x4::TRS(p, Quaternion::Euler(age * 90.0f, yaw * 57.0f, 0), {s, s, s}), color);
    }
}

SceneRenderer::Lighting SceneRenderer::SunLight() {
    // The sun: looked up again only when it went away, and then not every frame.
    Light* sun = sun_.get();
    if ((!sun || !sun->isActiveAndEnabled()) && (sunSearch_++ % 60 == 0)) {
        sun = nullptr;
        ForEachActiveComponent([&](Component* c) {
            if (auto* l = dynamic_cast<Light*>(c);
                !sun && l && l->isActiveAndEnabled() && l->type == LightType::Directional)
                sun = l;
        });
        sun_ = sun;
    }
    if (!sun || !sun->isActiveAndEnabled())
        return {Vector3{0.35f, -1.0f, 0.45f}.normalized(), Color::white()};
    return {
        sun->transform()->forward().normalized(),
        {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1.0f}};
}

}  // namespace window
