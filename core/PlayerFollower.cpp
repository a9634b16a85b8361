#include "core/PlayerFollower.h"

#include "core/PlayerFollowerLayout.h"
#include "platform/core/Time.h"

namespace Utilities {

void PlayerFollower::Start() {
    // Without a parent there is nothing to follow; the follower then stays where it is.
    if (engine::Transform* parent = transform()->parent())
        _playerTransform = parent->GetChild(PlayerFollowerLayout::kPlayer);
}

void PlayerFollower::Update() {
    if (!smoothFollow || !_playerTransform) return;
    transform()->set_position(engine::Vector3::SmoothDamp(transform()->position(),
                                                          _playerTransform->position(), _velocity, smoothTime,
                                                          _maxSpeed, engine::Time::deltaTime()));
}

void PlayerFollower::LateUpdate() {
    if (smoothFollow || !_playerTransform) return;
    transform()->set_position(_playerTransform->position());
}

}  // namespace Utilities
