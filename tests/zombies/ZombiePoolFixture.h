#pragma once
// A zombie pool built from active templates kept under an inactive holder, as the loading scene keeps
// them, on top of the zombie test level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zombies/ZombieLevelFixture.h"
#include "zombies/ZombiePool.h"

namespace zombie_test {

class ZombiePoolTest : public ZombieLevelTest {
protected:
    /// The shared pool with `templates` kinds; zombieStats.health tells the kinds apart (1, 2, ...).
    ZombiePool* MakePool(int templates, int poolSize) {
        holder = GameObject::Create("Templates");
        holder->SetActive(false);
        ZombiePool* p = ZombiePool::Instance();
        p->poolSize = poolSize;
        for (int i = 0; i < templates; ++i) {
            GameObject* tpl = BuildTemplate({});
            tpl->set_name("Zombie" + std::to_string(i + 1));
            tpl->transform()->SetParent(holder->transform());
            tpl->SetActive(true);
            tpl->GetComponent<ZombieController>()->zombieStats.health = static_cast<float>(i + 1);
            p->zombieTemplates.push_back(tpl);
        }
        return p;
    }

    /// Runs frames until the build task ends; returns the frames it took after the call.
    int Build(ZombiePool* p, int maxFrames = 5000) {
        Task<> task = p->InitializeZombiePool();
        int frames = 0;
        while (!task.IsCompleted() && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
        return frames;
    }

    static int Kind(const ZombieController* z) { return static_cast<int>(z->zombieStats.health); }

    GameObject* holder = nullptr;
};

}  // namespace zombie_test
