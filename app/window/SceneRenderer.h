#pragma once
// Draws the 3D scene from the engine's state through the main camera: meshes of mesh and skinned
// renderers (one instanced draw per mesh, so a crowd of zombies costs a few calls), trails as ribbons
// on the ground, and small stand-ins for particle systems. A renderer is drawn exactly when the
// render stage flagged it visible and it lies in the main camera's frustum, the same test with the
// same matrices. Its camera is also the one that world-space canvases are drawn through.

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace window {

struct FrameStats {
    int renderersDrawn = 0;  // mesh and skinned renderers
    int instances = 0;       // instances drawn, stand-ins included
    int drawCalls = 0;
    int trails = 0;
    int particleSystems = 0;
    int uiQuads = 0;
    int glyphs = 0;
    int icons = 0;          // images drawn as their sprite's shape
    int worldCanvases = 0;  // canvases drawn (in part at least) where they stand in the world
};

class GlProgram;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Makes the GL objects; needs a current GL 3.3 context.
    bool Init(std::string& error);
    /// Clears the viewport and draws the scene; with no main camera only the clear happens.
    void Draw(int width, int height, FrameStats& stats);
    /// The renderers the last Draw drew (valid until the next frame).
    const std::vector<const engine::Renderer*>& drawn() const { return drawn_; }
    /// The camera the last Draw looked through, or null (valid until the next frame).
    const engine::Camera* camera() const { return camera_.get(); }

private:
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> source;
        const void* vertexData = nullptr;
        std::size_t vertexCount = 0, indexCount = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    struct Instance {
        float m[16];
        float color[4];
    };
    struct Bucket {
        GpuMesh* mesh = nullptr;
        std::vector<Instance> items;
    };
    enum class Kind : unsigned char { Other, Trail, Mesh, Skinned };
    struct Lighting {
        engine::Vector3 direction;
        engine::Color color;
    };
    Kind KindOf(engine::Renderer* r);
    GpuMesh* Upload(const std::shared_ptr<engine::Mesh>& mesh);

    // Collecting what the camera sees (SceneRendererCollect.cpp): into the buckets, the trails and drawn_.
    void Collect(const engine::Frustum& frustum, engine::Vector3 eye, FrameStats& stats);
    /// False when the renderer draws nothing (no mesh, no pose box).
    bool AddRenderer(engine::Renderer* r, Kind kind);
    void Add(GpuMesh* mesh, const engine::Matrix4x4& model, engine::Color color);
    void AddTrail(const engine::TrailRenderer& trail, engine::Vector3 eye);
    void AddParticles(const engine::ParticleSystem& system);
    /// The scene's directional light, else a white light from above.
    Lighting SunLight();

    // Drawing the frame.
    void SetFrameUniforms(const engine::Camera& cam, engine::Vector3 eye, const Lighting& light);
    void DrawBuckets(std::vector<Bucket>& buckets, FrameStats& stats);
    void DrawTrails(FrameStats& stats);
    void Sweep();

    std::unique_ptr<GlProgram> program_;
    int uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uEye_ = -1, uFog_ = -1;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::shared_ptr<engine::Mesh> cube_;
    unsigned instanceVbo_ = 0, trailVao_ = 0, trailVbo_ = 0;
    std::vector<Bucket> opaque_, transparent_;
    std::unordered_map<const GpuMesh*, std::size_t> opaqueIndex_, transparentIndex_;
    std::vector<float> trailVerts_;  // x y z, nx ny nz
    struct TrailRange {
        int first, count;
        engine::Color color;
    };
    std::vector<TrailRange> trailRanges_;
    std::vector<const engine::Renderer*> drawn_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    engine::Ref<engine::Light> sun_;
    engine::Ref<engine::Camera> camera_;
    int sunSearch_ = 0;
    int frames_ = 0;
};

}  // namespace window
