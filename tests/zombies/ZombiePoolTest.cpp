#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/PelkUtils.h"
#include "tests/zombies/ZombiePoolFixture.h"
#include "zombies/ZombiePool.h"

namespace zombie_test {

constexpr std::size_t kRagdollBones = 3;  // hips, spine, head
namespace {

bool Below(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

struct SplitCase {
    int templates;
    int poolSize;
    int perTemplate;
};

TEST_F(ZombiePoolTest, BuildSplitsThePoolSizeEvenlyAndDropsTheRemainder) {
    const SplitCase cases[] = {{3, 1000, 333}, {2, 1000, 500}, {0, 1000, 0}, {3, 2, 0}, {1, 5, 5}};
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templates << " templates, poolSize " << c.poolSize);
        engine::Runtime::Reset();
        ZombiePool* pool = MakePool(c.templates, c.poolSize);
        Build(pool);
        ASSERT_EQ(pool->zombiePool.size(), static_cast<size_t>(c.templates * c.perTemplate));
        EXPECT_EQ(pool->cachedZombies.size(), pool->zombiePool.size());
        std::map<int, int> perKind;
        for (ZombieController* z : pool->zombiePool) ++perKind[Kind(z)];
        for (int k = 1; k <= c.templates && c.perTemplate > 0; ++k) EXPECT_EQ(perKind[k], c.perTemplate) << k;
    }
}

TEST_F(ZombiePoolTest, BuildsOneZombiePerFrameInTemplateOrder) {
    ZombiePool* pool = MakePool(2, 6);
    Task<> task = pool->InitializeZombiePool();
    Transform* root = pool->transform();
    EXPECT_EQ(root->childCount(), 1) << "the first zombie is built inside the call";
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(root->childCount(), frame + 1) << "after frame " << frame;
        EXPECT_EQ(pool->cachedZombies.size(), static_cast<size_t>(frame + 1))
            << "listed as each zombie is built";
        EXPECT_EQ(pool->zombiePool.size(), static_cast<size_t>(frame + 1));
        EXPECT_FALSE(task.IsCompleted());
    }
    Frames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(root->childCount(), 6);
    // Children stay in build order: every copy of the first template, then the second's.
    std::vector<int> kinds;
    for (int i = 0; i < root->childCount(); ++i)
        kinds.push_back(Kind(root->GetChild(i)->gameObject()->GetComponent<ZombieController>()));
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

TEST_F(ZombiePoolTest, ZombiesAreCreatedCachedAndPutAwayUnderThePool) {
    ZombiePool* pool = MakePool(2, 4);
    Build(pool);
    ASSERT_EQ(pool->zombiePool.size(), 4u);
    for (ZombieController* z : pool->zombiePool) {
        EXPECT_EQ(z->transform()->parent(), pool->transform());
        EXPECT_FALSE(z->gameObject()->activeSelf());
        EXPECT_TRUE(z->zombieRagdoll) << "CacheComponents ran";
        // The template is active, so the copy's creation work ran inside the instantiation.
        EXPECT_TRUE(z->zombieNavigation);
        EXPECT_EQ(z->isWandering, false);
        // Body parts point into this copy, never into the template it came from.
        ASSERT_TRUE(z->zombieRagdoll->impactRigidbody);
        EXPECT_TRUE(Below(z->zombieRagdoll->impactRigidbody->transform(), z->transform()));
        ASSERT_EQ(z->zombieRagdoll->ragdollRigidbodies.size(), kRagdollBones);
        EXPECT_EQ(z->zombieRagdoll->ragdollRigidbodies[0].get(), z->zombieRagdoll->impactRigidbody.get());
        for (const auto& bone : z->zombieRagdoll->ragdollRigidbodies) {
            EXPECT_TRUE(Below(bone->transform(), z->transform()));
            EXPECT_TRUE(bone->isKinematic());
        }
        ASSERT_TRUE(z->zombieAnimation->animator);
        EXPECT_TRUE(Below(z->zombieAnimation->animator->transform(), z->transform()));
    }
}

TEST_F(ZombiePoolTest, TemplateKeptSwitchedOffBuildsTheSameZombies) {
    ZombiePool* pool = ZombiePool::Instance();
    pool->poolSize = 2;
    pool->zombieTemplates.push_back(BuildTemplate({}));  // an inactive root in the scene
    Build(pool);
    ASSERT_EQ(pool->zombiePool.size(), 2u);
    for (ZombieController* z : pool->zombiePool) {
        EXPECT_FALSE(z->gameObject()->activeSelf());
        EXPECT_EQ(z->zombieRagdoll->ragdollRigidbodies.size(), kRagdollBones)
            << "cached while its model was active";
        int shownHeads = 0;
        Transform* heads = z->transform()->GetChild(0)->GetChild(2);
        for (int i = 0; i < heads->childCount(); ++i)
            shownHeads += heads->GetChild(i)->gameObject()->activeSelf();
        EXPECT_EQ(shownHeads, 1) << "its look was picked when it was created";
    }
}

TEST_F(ZombiePoolTest, CollidersMapToTheirZombiesByRootColliderOnly) {
    ZombiePool* pool = MakePool(3, 9);
    Build(pool);
    ASSERT_EQ(pool->cachedZombies.size(), 9u);
    for (ZombieController* z : pool->zombiePool) {
        auto* root = z->GetComponent<Collider>();
        ASSERT_TRUE(pool->cachedZombies.count(root));
        EXPECT_EQ(pool->cachedZombies.at(root), z);
        std::vector<Collider*> ragdoll;
        z->transform()->GetChild(0)->gameObject()->GetComponentsInChildren(ragdoll, true);
        for (Collider* c : ragdoll)
            EXPECT_EQ(pool->cachedZombies.count(c), 0u) << "ragdoll colliders are not hit shapes";
    }
    // Lending, returning and dying leave the table as it was.
    ZombieController* z = pool->GetZombieFromPool();
    z->gameObject()->SetActive(true);
    pool->ReturnAllZombiesToPool();
    EXPECT_EQ(pool->cachedZombies.size(), 9u);
}

TEST_F(ZombiePoolTest, BuildShufflesOnceWithTheSharedListShuffle) {
    ZombiePool* pool = MakePool(3, 30);
    PelkUtils::Seed(77);
    Build(pool);
    std::vector<ZombieController*> built;
    for (int i = 0; i < pool->transform()->childCount(); ++i)
        built.push_back(pool->transform()->GetChild(i)->gameObject()->GetComponent<ZombieController>());
    ASSERT_EQ(built.size(), 30u);

    std::vector<ZombieController*> expected = built;
    PelkUtils::Seed(77);
    PelkUtils::Shuffle(expected);
    EXPECT_EQ(pool->zombiePool, expected);
    EXPECT_NE(pool->zombiePool, built) << "a seed that leaves 30 items in order would be a broken shuffle";
}

TEST_F(ZombiePoolTest, LendsTheFirstFreeZombieUntilNoneIsLeft) {
    ZombiePool* pool = MakePool(1, 3);
    Build(pool);
    const auto& list = pool->zombiePool;
    ASSERT_EQ(list.size(), 3u);

    EXPECT_EQ(pool->GetZombieFromPool(), list[0]);
    EXPECT_EQ(pool->GetZombieFromPool(), list[0])
        << "getting alone does not lend: a free zombie is an inactive one";
    list[0]->gameObject()->SetActive(true);
    EXPECT_EQ(pool->GetZombieFromPool(), list[1]);
    list[1]->gameObject()->SetActive(true);
    list[2]->gameObject()->SetActive(true);
    EXPECT_EQ(pool->GetZombieFromPool(), nullptr);

    list[1]->gameObject()->SetActive(false);  // a zombie that deactivated itself after its death
    EXPECT_EQ(pool->GetZombieFromPool(), list[1]);

    pool->ReturnAllZombiesToPool();
    for (ZombieController* z : list) EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetZombieFromPool(), list[0]);
}

TEST_F(ZombiePoolTest, ReturningKeepsAZombiesStateForItsNextArming) {
    LoadLevel();
    ZombiePool* pool = MakePool(1, 2);
    Build(pool);
    ZombieController* z = pool->GetZombieFromPool();
    Arm(z, {0, 0, 5});
    z->GetShot();
    ASSERT_EQ(z->GetCurrentState(), State::Dead);
    pool->ReturnAllZombiesToPool();
    EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_EQ(z->GetCurrentState(), State::Dead);
}

TEST_F(ZombiePoolTest, PoolAndItsZombiesSurviveSceneLoads) {
    ZombiePool* pool = MakePool(1, 3);
    Build(pool);
    std::vector<Ref<ZombieController>> zombies(pool->zombiePool.begin(), pool->zombiePool.end());
    LoadLevel();
    Frames(2);
    EXPECT_EQ(ZombiePool::Instance(), pool);
    for (auto& z : zombies) EXPECT_TRUE(z);
    EXPECT_TRUE(pool->gameObject()->scene()->isPersistent());
}

TEST_F(ZombiePoolTest, OnDemandPoolHasNoTemplatesAndBuildsNothing) {
    ZombiePool* pool = ZombiePool::Instance();
    Task<> task = pool->InitializeZombiePool();
    EXPECT_TRUE(task.IsCompleted()) << "nothing to wait for";
    EXPECT_TRUE(pool->zombiePool.empty());
    EXPECT_EQ(pool->GetZombieFromPool(), nullptr);
}

TEST_F(ZombiePoolTest, TemplateWithoutControllerOrColliderFaultsTheBuild) {
    for (bool dropController : {true, false}) {
        SCOPED_TRACE(dropController ? "no controller" : "no root collider");
        engine::Runtime::Reset();
        ZombiePool* pool = MakePool(1, 3);
        GameObject* tpl = pool->zombieTemplates[0].get();
        auto* broken = GameObject::Create("Broken", holder->transform());
        if (!dropController) broken->AddComponent<ZombieController>();
        // Without a controller the build stops before touching the copy; a controller needs the template
        // layout for CacheComponents, so the collider case keeps a full template but removes its capsule.
        if (!dropController) {
            Object::Destroy(broken);
            Object::Destroy(tpl->GetComponent<CapsuleCollider>());
            Frames(1);
        } else {
            pool->zombieTemplates[0] = broken;
        }
        Task<> task = pool->InitializeZombiePool();
        Frames(2);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), std::runtime_error);
        EXPECT_TRUE(pool->zombiePool.empty());
    }
}

}  // namespace
}  // namespace zombie_test
