#pragma once
// Drawable components: materials, renderers with world bounds and the per-frame visibility flag.
// Visibility is refreshed once per frame at Stage::Render, so isVisible() describes the last
// rendered frame: a renderer that was just activated reads false until a frame has rendered it.
// The pass keeps the box of a renderer whose transform has not changed since it last looked (and its
// flag too while the cameras stand still): a box changed in place under a resting renderer (another mesh
// on its filter, other mesh bounds) reaches the flag once the renderer moves or is enabled again. bounds()
// itself always reads the box afresh.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/core/detail/ListSlot.h"

namespace engine {

class RenderSystem;

namespace detail {
using RenderSlot = ListSlot<RenderSystem>;
}  // namespace detail

/// Surface settings shared by every renderer that holds the same object.
struct Material {
    std::string name;
    Color color = Color::white();
    explicit Material(std::string n = "Material", Color c = Color::white()) : name(std::move(n)), color(c) {}
};

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override;

    /// World-space box around what the renderer draws.
    virtual Bounds bounds() const;
    /// True when an enabled camera's view held this renderer at the last rendered frame.
    bool isVisible() const { return visible_; }

    /// The shared material (may be null). Changing it changes every renderer that shares it.
    std::shared_ptr<Material> sharedMaterial;
    /// This renderer's own material: copied from the shared one on first use, then kept.
    Material* material();

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Box in the object's local space; the base class draws nothing and reports its position.
    virtual Bounds localBounds() const { return {}; }

private:
    friend class RenderSystem;
    detail::RenderSlot slot_;
    bool visible_ = false;
    bool tested_ = false;                    // the visibility pass has looked at it since it was enabled
    std::uint32_t testedStamp_ = 0;          // the box it looked at (BoundsCache::stamp)
    const Material* ownMaterial_ = nullptr;  // the copy material() made, while still assigned
    // The last world box, kept while the pose (transform version) and the local box stay the same: most
    // renderers stand still between frames. A copy starts empty (not listed in the copy constructor).
    struct BoundsCache {
        bool valid = false;
        std::uint32_t version = 0;
        std::uint32_t stamp = 0;  // counts the world boxes worked out
        Bounds local, world;
    };
    mutable BoundsCache boundsCache_;
};

/// Draws the mesh of the MeshFilter on its own object.
class MeshRenderer : public Renderer {
protected:
    Bounds localBounds() const override;

private:
    /// The filter found on the object, looked up again when the object's hierarchyVersion moves (a filter
    /// added or destroyed); its mesh is read at each use. Not carried over when the renderer is cloned.
    struct FilterCache {
        Ref<MeshFilter> filter;
        std::uint32_t version = 0;
        bool valid = false;
        FilterCache() = default;
        FilterCache(const FilterCache&) {}
        FilterCache& operator=(const FilterCache&) { return *this; }
    };
    const MeshFilter* Filter() const;
    mutable FilterCache cache_;
};

/// Draws a skinned mesh; localBounds stands for the pose's box (the skeleton is not simulated).
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// Box in local space; when zero the mesh's own bounds are used.
    Bounds localBoundsOverride;
    /// Keep skinning while off screen (costly; zombie templates turn it off).
    bool updateWhenOffscreen = false;

protected:
    Bounds localBounds() const override;
};

/// Converts world bounds of a local box through a transform (the box of the transformed corners).
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // world units, point and spot lights
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::None;
};

}  // namespace engine
