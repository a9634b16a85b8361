#include "vehicle/SkidMarks.h"

namespace Torvik {

namespace {
constexpr float kSmokeSpeed = 10.0f;  // units per second
}

void SkidMarks::Awake() {
    smoke = GetComponent<engine::ParticleSystem>();
    skidMark = GetComponent<engine::TrailRenderer>();
    if (skidMark && carController) skidMark->startWidth = carController->skidWidth;
}

void SkidMarks::OnEnable() {
    if (skidMark) skidMark->emitting = true;
}

void SkidMarks::OnDisable() {
    if (skidMark) skidMark->emitting = false;
}

void SkidMarks::FixedUpdate() {
    if (!carController->grounded()) return;  // in the air the smoke keeps its state
    float speed = carController->carVelocity.magnitude();
    if (speed > kSmokeSpeed && !smoke->isEmitting())
        smoke->Play();
    else if (speed <= kSmokeSpeed && smoke->isEmitting())
        smoke->Stop();
}

}  // namespace Torvik
