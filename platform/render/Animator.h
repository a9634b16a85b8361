#pragma once
// The animation controller: parameters by hashed name and the inverse-kinematics pass.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace engine {

/// What an animator skips while none of the renderers below it is visible.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };

/// A component that wants the animator's inverse-kinematics pass (called once per evaluation).
class IKReceiver {
public:
    virtual ~IKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

/// Evaluates once per frame at Stage::PostUpdate while enabled on an active object.
class Animator : public Component {
public:
    ~Animator() override;
    static int StringToHash(std::string_view name);

    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    float speed = 1.0f;

    void SetFloat(int id, float v) { floats_[id] = v; }
    float GetFloat(int id) const;
    void SetBool(int id, bool v) { bools_[id] = v; }
    bool GetBool(int id) const;
    void SetTrigger(int id) { triggers_[id] = true; }
    void ResetTrigger(int id) { triggers_[id] = false; }
    bool IsTriggerSet(int id) const;

    // IK goals, recorded for the pose pass (and for tests)
    void SetIKPositionWeight(AvatarIKGoal g, float w) { ik_[static_cast<int>(g)].positionWeight = w; }
    void SetIKRotationWeight(AvatarIKGoal g, float w) { ik_[static_cast<int>(g)].rotationWeight = w; }
    void SetIKPosition(AvatarIKGoal g, Vector3 p) { ik_[static_cast<int>(g)].position = p; }
    void SetIKRotation(AvatarIKGoal g, Quaternion q) { ik_[static_cast<int>(g)].rotation = q; }
    void SetLookAtWeight(float w) { lookAtWeight_ = w; }
    void SetLookAtPosition(Vector3 p) { lookAtPosition_ = p; }
    float GetIKPositionWeight(AvatarIKGoal g) const { return ik_[static_cast<int>(g)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal g) const { return ik_[static_cast<int>(g)].rotationWeight; }
    Vector3 GetIKPosition(AvatarIKGoal g) const { return ik_[static_cast<int>(g)].position; }
    Quaternion GetIKRotation(AvatarIKGoal g) const { return ik_[static_cast<int>(g)].rotation; }
    float lookAtWeight() const { return lookAtWeight_; }
    Vector3 lookAtPosition() const { return lookAtPosition_; }

    /// Runs the IK pass: every enabled IKReceiver component on this object, in component order.
    void EvaluateIK();
    /// Clears every parameter, trigger and IK goal (back to the controller's defaults).
    void Rebind();
    /// One frame's evaluation: skipped under CullCompletely while no renderer below is visible.
    void Evaluate();
    /// Frames evaluated since the object was created (culled frames not counted).
    int evaluationCount() const { return evaluations_; }
    /// True when some enabled renderer on this object or below was visible at the last rendered frame.
    bool hasVisibleRenderer() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Goal {
        float positionWeight = 0, rotationWeight = 0;
        Vector3 position;
        Quaternion rotation;
    };
    std::unordered_map<int, float> floats_;
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, bool> triggers_;
    Goal ik_[static_cast<int>(AvatarIKGoal::Count)];
    float lookAtWeight_ = 0;
    Vector3 lookAtPosition_;
    /// The renderers on this object and below (inactive ones too: they read as unseen) and the IK receivers
    /// on it, collected again when the object's hierarchyVersion moves. Not carried over when cloned.
    struct RendererCache {
        std::vector<Ref<Renderer>> renderers;
        std::vector<std::pair<Ref<Component>, IKReceiver*>>
            ikReceivers;  // on this object, in component order
        std::uint32_t version = 0;
        bool valid = false;
        RendererCache() = default;
        RendererCache(const RendererCache&) {}
        RendererCache& operator=(const RendererCache&) { return *this; }
    };
    const RendererCache& Cache() const;

    friend class RenderSystem;
    int evaluations_ = 0;
    detail::RenderSlot slot_;
    mutable RendererCache cache_;
};

}  // namespace engine
