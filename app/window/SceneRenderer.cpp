#include "app/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "app/window/GlProgram.h"
#include "app/window/SceneWalk.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace window {

using namespace engine;

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform vec4 uFog;  // rgb, distance where it is full
out vec4 outColor;
void main() {
    float len = length(vNormal);
    vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;  // meshes of either winding light from the side we see
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(vec3(0.30, 0.28, 0.26), vec3(0.50, 0.55, 0.62), n.y * 0.5 + 0.5);
    vec3 c = vColor.rgb * (ambient + diffuse * uLightColor * 0.7);
    float fog = clamp((length(toEye) - uFog.w * 0.5) / (uFog.w * 0.5), 0.0, 1.0);
    outColor = vec4(mix(c, uFog.rgb, fog * 0.7), vColor.a);
}
)";

constexpr Color kSky{0.62f, 0.76f, 0.90f, 1.0f};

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

// The main camera from the enabled cameras; with several tagged ones the engine's own order decides.
Camera* MainCamera() {
    Camera* found = nullptr;
    int tagged = 0;
    for (Camera* c : RenderSystem::Current().cameras())
        if (c->gameObject()->tag == "MainCamera") found = c, ++tagged;
    return tagged <= 1 ? found : Camera::main();
}

void SetInstanceAttribs(GLsizeiptr base) {
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<const void*>(base + i * 16));
        glVertexAttribDivisor(2 + i, 1);
    }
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

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (trailVbo_) glDeleteBuffers(1, &trailVbo_);
    if (trailVao_) glDeleteVertexArrays(1, &trailVao_);
}

bool SceneRenderer::Init(std::string& error) {
    program_ = std::make_unique<GlProgram>();
    if (!program_->Build(kVertex, kFragment, error)) return false;
    uViewProj_ = program_->Uniform("uViewProj");
    uLightDir_ = program_->Uniform("uLightDir");
    uLightColor_ = program_->Uniform("uLightColor");
    uEye_ = program_->Uniform("uEye");
    uFog_ = program_->Uniform("uFog");
    cube_ = Mesh::Box({1, 1, 1});
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glBindVertexArray(0);
    return true;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    auto held = g.source.lock();
    bool fresh = held.get() == mesh.get() && g.vertexData == mesh->vertices.data() &&
                 g.vertexCount == mesh->vertices.size() && g.indexCount == mesh->indices.size();
    if (fresh) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    g.vertexData = mesh->vertices.data();
    g.vertexCount = mesh->vertices.size();
    g.indexCount = mesh->indices.size();

    // Positions and normals interleaved; a mesh without normals gets smooth ones here (the shared
    // mesh is left as the content made it).
    std::vector<Vector3> normals = mesh->normals;
    if (normals.size() != mesh->vertices.size()) {
        Mesh copy;
        copy.vertices = mesh->vertices;
        copy.indices = mesh->indices;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 6);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3& p = mesh->vertices[i];
        const Vector3& n = normals[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    for (std::uint32_t i : mesh->indices)
        if (i < mesh->vertices.size()) indices.push_back(i);
    g.indexCount = indices.size() - indices.size() % 3;

    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &g;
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
    auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&ps) >> 4);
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

void SceneRenderer::DrawBuckets(std::vector<Bucket>& buckets, FrameStats& stats) {
    for (Bucket& b : buckets) {
        if (b.items.empty()) continue;
        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.items.size() * sizeof(Instance)),
                     b.items.data(), GL_STREAM_DRAW);
        SetInstanceAttribs(0);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indexCount), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(b.items.size()));
        stats.instances += static_cast<int>(b.items.size());
        ++stats.drawCalls;
        b.items.clear();
    }
}

void SceneRenderer::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    opaque_.clear(), transparent_.clear();
    opaqueIndex_.clear(), transparentIndex_.clear();
}

void SceneRenderer::Draw(int width, int height, FrameStats& stats) {
    drawn_.clear();
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* cam = MainCamera();
    camera_ = cam;
    if (!cam) return;
    // Meshes that died since the last sweep must not leave buckets pointing at their buffers.
    if (++frames_ % 120 == 0) Sweep();

    const Frustum frustum = cam->frustum();
    const Vector3 eye = cam->transform()->position();
    Vector3 lightDir = Vector3{0.35f, -1.0f, 0.45f}.normalized();
    Color lightColor = Color::white();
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
        Color color = r->sharedMaterial ? r->sharedMaterial->color : Color::white();
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        if (kind == Kind::Mesh) {
            auto* filter = r->GetComponent<MeshFilter>();
            if (!filter || !filter->mesh) continue;
            Add(Upload(filter->mesh), model, color);
        } else {
            auto* sr = static_cast<SkinnedMeshRenderer*>(r);
            // Without a mesh (or with a pose box only) a box of the pose's size stands in.
            if (sr->sharedMesh && sr->localBoundsOverride.extents == Vector3::zero()) {
                Add(Upload(sr->sharedMesh), model, color);
            } else {
                Bounds b = sr->localBoundsOverride;
                if (b.extents == Vector3::zero()) continue;
                Add(Upload(sr->sharedMesh ? sr->sharedMesh : cube_),
                    model * Matrix4x4::TRS(b.center, Quaternion::identity(),
                                           sr->sharedMesh ? Vector3::one() : b.size()),
                    color);
            }
        }
        drawn_.push_back(r);
        ++stats.renderersDrawn;
    }
    for (ParticleSystem* ps : system.particleSystems()) {
        if (ps->isPlaying() && frustum.Contains(ps->transform()->position())) {
            AddParticles(*ps);
            ++stats.particleSystems;
        }
    }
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
    if (sun && sun->isActiveAndEnabled()) {
        lightDir = sun->transform()->forward().normalized();
        lightColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                      sun->color.b * sun->intensity, 1.0f};
    }

    Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    glUseProgram(program_->id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform3f(uLightDir_, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(uLightColor_, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform4f(uFog_, kSky.r, kSky.g, kSky.b, std::max(cam->farClipPlane, 1.0f) * 0.5f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawBuckets(opaque_, stats);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!trailRanges_.empty()) {
        // Ground marks: drawn over the road without writing depth, so they never hide what stands on them.
        glDepthMask(GL_FALSE);
        glBindVertexArray(trailVao_);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailVerts_.size() * sizeof(float)),
                     trailVerts_.data(), GL_STREAM_DRAW);
        for (int i = 0; i < 4; ++i) glDisableVertexAttribArray(2 + i);
        glDisableVertexAttribArray(6);
        glVertexAttrib4f(2, 1, 0, 0, 0);
        glVertexAttrib4f(3, 0, 1, 0, 0);
        glVertexAttrib4f(4, 0, 0, 1, 0);
        glVertexAttrib4f(5, 0, 0, 0, 1);
        for (const TrailRange& t : trailRanges_) {
            glVertexAttrib4f(6, t.color.r, t.color.g, t.color.b, t.color.a);
            glDrawArrays(GL_TRIANGLE_STRIP, t.first, t.count);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
    }
    glDepthMask(GL_FALSE);
    DrawBuckets(transparent_, stats);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace window
