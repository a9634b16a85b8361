/*
 * Builds pools and turrets in a known state and measures what the shots do with them. Pools and
 * turrets are put together while inactive and switched on last, so their components wake with the
 * setup complete. Create the projectile pool before a turret, because the turret copies the pool's
 * table when it starts. Impact effects announced through the shared EventManager end up in
 * particles, while Free and InFlight work out a pool's use by emptying it for a moment.
 */
#pragma once
// Hand-built zombies (ZombieHitFixture) with the arsenal around them: a vehicle transform, projectile and
// impact-effect pools of given sizes, and turrets built like the content's, each with its targeting.

#include <vector>

#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/vehicle/ZombieHitFixture.h"
#include "vehicle/AttachmentTargeting.h"
#include "vehicle/ImpactParticle.h"
#include "vehicle/OffensiveAttachment.h"
#include "vehicle/ParticlePool.h"
#include "vehicle/Projectile.h"
#include "vehicle/ProjectilePool.h"

namespace vehicle_test {

class ArsenalTest : public ZombieHitTest {
public:
    // Stores the events in the order raised, so a test can check their number, type and place.
    void CountParticle(ProjectileType type, Vector3 at) { particles.push_back({type, at}); }

protected:
    struct Particle {
        ProjectileType type;
        Vector3 at;
    };

    void SetUp() override {
        ZombieHitTest::SetUp();
        Log::set_enabled(false);                          // zombies without a nav mesh complain as they die
        LayerMask::SetLayerName(kZombieLayer, "Zombie");  // projectiles find their layer by name
        hub = Managers::EventManager::Instance();
        hub->OnPlayParticle.Subscribe<&ArsenalTest::CountParticle>(this);
        player = GameObject::Create("Player")->transform();
        // The parent stays inactive, which keeps the templates below it from acting in the scene
        // themselves; only the copies made by the pools do.
        templates = GameObject::Create("Templates");
        templates->SetActive(false);
    }

    void TearDown() override {
        // The switch is global, so logging left off here would stay off for the tests that follow.
        Log::set_enabled(true);
        ZombieHitTest::TearDown();
    }

    Projectile* ShotTemplate(ProjectileType type) {
        auto* go = GameObject::Create("Shot", templates->transform());
        auto* p = go->AddComponent<Projectile>();
        p->projectileType = type;
        // The trail sits on a child of the shot and not on the shot itself.
        GameObject::Create("Trail", go->transform())->AddComponent<TrailRenderer>();
        return p;
    }

    /// A pool of `size` copies of each of `types`' templates.
    ProjectilePool* Projectiles(std::vector<ProjectileType> types, int size) {
        auto* go = GameObject::Create("ProjectilePool");
        go->SetActive(false);
        auto* pool = go->AddComponent<ProjectilePool>();
        pool->poolSize = size;
        for (ProjectileType t : types) pool->projectileTemplates.emplace_back(ShotTemplate(t));
        // Switched on last, so that the pool wakes with its size and its templates already set.
        go->SetActive(true);
        return pool;
    }

    // Makes a pool of impact effects, with size copies for each type. Each template plays once for
    // the given seconds and does not loop, so an effect comes to an end by itself.
    ParticlePool* Effects(std::vector<ProjectileType> types, int size, float seconds = 0.5f) {
        auto* go = GameObject::Create("ParticlePool");
        go->SetActive(false);
        auto* pool = go->AddComponent<ParticlePool>();
        pool->poolSize = size;
        for (ProjectileType t : types) {
            auto* effect = GameObject::Create("Effect", templates->transform());
            auto* ps = effect->AddComponent<ParticleSystem>();
            ps->main.duration = seconds;
            ps->main.loop = false;
            effect->AddComponent<ImpactParticle>()->projectileType = t;
            pool->particleTemplates.emplace_back(effect->GetComponent<ImpactParticle>());
        }
        go->SetActive(true);
        return pool;
    }

    /// A turret at `at` facing +z with `muzzles` muzzles; its targeting knows the vehicle at once.
    OffensiveAttachment* Turret(Vector3 at, AttachmentData data, int muzzles = 1, bool inGarage = false) {
        auto* go = GameObject::Create("Turret");
        go->SetActive(false);
        go->transform()->set_position(at);
        auto* head = GameObject::Create("Head", go->transform());
        auto* turret = go->AddComponent<OffensiveAttachment>();
        // A turret made here attacks whatever the caller passed. The data is a copy, so the
        // caller's own stays as it was.
        data.isAttacking = true;
        turret->attachmentData = data;
        turret->rotationPart = head->transform();
        turret->isInGarage = inGarage;
        for (int i = 0; i < muzzles; ++i) {
            auto* muzzle = GameObject::Create("Muzzle", head->transform());
            // Muzzles stand one unit ahead of the head and 0.3 apart, so three of them have x at
            // 0, 0.3 and 0.6. They hang on the head and turn with it.
            muzzle->transform()->set_localPosition({0.3f * static_cast<float>(i), 0, 1});
            turret->barrelParts.emplace_back(muzzle->transform());
        }
        auto* targeting = go->AddComponent<AttachmentTargeting>();
        targeting->zombieLayer = kZombieMask;
        go->SetActive(true);
        Frames(1);  // started: it copied the pool's table
        // Called after the frame, so the targeting has started before it is handed the vehicle.
        targeting->CachePlayer(player);
        return turret;
    }

    // The defaults describe a turret with one target; a test names only the leading values it
    // cares about.
    static AttachmentData Data(int targets = 1, float rate = 0.5f, float range = 20.0f, float speed = 30.0f) {
        AttachmentData d;
        d.targetCount = targets;
        d.attackRate = rate;
        d.attackRange = range;
        d.projectileSpeed = speed;
        return d;
    }

    // Counts the zombies now marked as targets. The list must hold no null, since each entry is
    // used directly.
    static int Marked(const std::vector<ZombieController*>& zs) {
        int n = 0;
        for (auto* z : zs) n += z->IsTargeted();
        return n;
    }

    /// Free copies of the type (taken one by one, then handed back).
    static int Free(ProjectilePool* pool, ProjectileType type) {
        std::vector<Projectile*> taken;
        while (Projectile* p = pool->GetProjectile(type)) {
            taken.push_back(p);
            // Being active is what marks a copy as taken. Without this the pool could hand out the
            // same one again and the loop would not end.
            p->gameObject()->SetActive(true);
        }
        // Only the copies taken here are switched off again, so shots already in flight are not
        // touched.
        for (Projectile* p : taken) p->gameObject()->SetActive(false);
        return static_cast<int>(taken.size());
    }
    // The size must be the one the pool was made with: a pool of 5 with 3 free copies has 2 in
    // flight.
    static int InFlight(ProjectilePool* pool, ProjectileType type, int size) {
        return size - Free(pool, type);
    }

    // These plain pointers refer to objects of the running engine and are set again by SetUp for
    // each test; the fixture does not delete them.
    Managers::EventManager* hub = nullptr;
    Transform* player = nullptr;
    GameObject* templates = nullptr;
    std::vector<Particle> particles;
};

}  // namespace vehicle_test
