#include "app/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/window/GlProgram.h"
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

    const Vector3 eye = cam->transform()->position();
    Collect(cam->frustum(), eye, stats);
    SetFrameUniforms(*cam, eye, SunLight());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawBuckets(opaque_, stats);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTrails(stats);
    glDepthMask(GL_FALSE);
    DrawBuckets(transparent_, stats);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::SetFrameUniforms(const Camera& cam, Vector3 eye, const Lighting& light) {
    Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    glUseProgram(program_->id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform3f(uLightDir_, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(uLightColor_, light.color.r, light.color.g, light.color.b);
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform4f(uFog_, kSky.r, kSky.g, kSky.b, std::max(cam.farClipPlane, 1.0f) * 0.5f);
}

// Ground marks: drawn over the road without writing depth, so they never hide what stands on them.
void SceneRenderer::DrawTrails(FrameStats& stats) {
    if (trailRanges_.empty()) return;
    glDepthMask(GL_FALSE);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailVerts_.size() * sizeof(float)),
                 trailVerts_.data(), GL_STREAM_DRAW);
    // One model matrix, the identity, for every vertex; the colour per ribbon.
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

}  // namespace window
