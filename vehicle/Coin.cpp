#include "vehicle/Coin.h"

#include "economy/ResourceManager.h"
#include "platform/core/Time.h"
#include "platform/motion/Motion.h"

using namespace engine;

void Coin::Drop() {
    Collectible::Drop();
    Invoke("Rotate", kSpinDelay, [this] { Rotate(); });
}

void Coin::Rotate() {
    isRotating = true;
    StartCoroutine(MoveToPlayer());
}

Routine Coin::MoveToPlayer() {
    co_await WaitForSeconds{kHopDelay};
    Transform* t = transform();
    const Vector3 from = t->position();
    Motion::Create(from, from + Vector3::up() * kHopHeight, kHopSeconds).BindToPosition(t);
    co_await WaitForSeconds{kHopSeconds};
    isDraggingToPlayer = true;
}

void Coin::Update() {
    if (isCollected) return;
    const float dt = Time::deltaTime();
    Transform* t = transform();
    if (isRotating) t->Rotate(Vector3::up(), dt * kSpinSpeed);
    if (!isDraggingToPlayer) return;
    Transform* vehicle = player.get();
    if (!vehicle) return;  // nothing to fly to yet
    const Vector3 goal = vehicle->position() + Vector3::up();
    t->set_position(Vector3::MoveTowards(t->position(), goal, kFlightSpeed * dt));
    if (Vector3::Distance(t->position(), goal) <= kCollectDistance) GetCollected();
}

void Coin::GetCollected() {
    if (isCollected) return;
    Collectible::GetCollected();
    ++collectedCount_;
    ResourceManager::Instance()->AddCoin(1);
}
