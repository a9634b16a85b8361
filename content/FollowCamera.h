#pragma once
// Keeps the camera behind and above a target, turned with the target's heading, looking a little ahead
// of it so that what lies on the road in front comes into view.

#include "platform/core/GameObject.h"

namespace content {

class FollowCamera final : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 12.0f;        // world units behind the target
    float height = 7.0f;           // world units above it
    float lookAhead = 10.0f;       // world units in front of the target that the camera aims at
    float headingLerpRate = 3.0f;  // share per second by which the camera's heading catches up

    /// Puts the camera at its place at once (scene start, teleports).
    void Snap();

protected:
    void Start() override { Snap(); }
    void LateUpdate() override;

private:
    void Place(engine::Vector3 heading);
    engine::Vector3 heading_{0, 0, 1};
};

}  // namespace content
