#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Managers::Event;
using Managers::EventManager;
using testing_support::EngineTest;
using testing_support::Journal;

namespace {

struct Listener : Component {
    Listener(Journal* j, std::string name) : journal(j), who(std::move(name)) {}
    Journal* journal;
    std::string who;
    std::function<void()> during;  // extra work inside the handler
    void OnLevelEnd(bool) {
        journal->Add(who, "OnLevelEnd");
        if (during) during();
    }
    void OnLevelComplete() { journal->Add(who, "OnLevelComplete"); }
};

class HubTest : public EngineTest {
protected:
    EventManager* hub() { return EventManager::Instance(); }
    Listener* Make(const std::string& who) {
        return GameObject::Create(who)->AddComponent<Listener>(&journal, who);
    }
    void Sub(Listener* l) { hub()->ONLevelEnd.Subscribe<&Listener::OnLevelEnd>(l); }
    void Unsub(Listener* l) { hub()->ONLevelEnd.Unsubscribe<&Listener::OnLevelEnd>(l); }
    std::vector<std::string> Raise() {
        journal.Clear();
        hub()->OnONLevelEnd(true);
        return journal.lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(HubTest, DuplicatesRunOncePerAppearanceAndOneUnsubscribeRemovesTheLastOne) {
    auto* a = Make("a");
    auto* b = Make("b");
    Sub(a);
    Sub(b);
    Sub(a);
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "b:OnLevelEnd", "a:OnLevelEnd"}));
    Unsub(a);
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "b:OnLevelEnd"}));
    Unsub(a);
    Unsub(a);  // not subscribed any more: nothing
    EXPECT_EQ(Raise(), (Lines{"b:OnLevelEnd"}));
    Unsub(b);
    EXPECT_EQ(hub()->ONLevelEnd.Count(), 0u);
    EXPECT_TRUE(Raise().empty());
}

TEST_F(HubTest, FreshHandlerOfTheSameOperationAndObjectIsEqual) {
    auto* a = Make("a");
    auto* b = Make("b");
    Sub(a);
    hub()->ONLevelEnd.Unsubscribe<&Listener::OnLevelEnd>(b);  // same operation, other object
    EXPECT_EQ(hub()->ONLevelEnd.Count(), 1u);
    using H = Event<bool>::HandlerType;
    EXPECT_EQ(H::Of<&Listener::OnLevelEnd>(a), H::Of<&Listener::OnLevelEnd>(a));
    EXPECT_FALSE(H::Of<&Listener::OnLevelEnd>(a) == H::Of<&Listener::OnLevelEnd>(b));
    Unsub(a);
    EXPECT_TRUE(Raise().empty());
}

TEST_F(HubTest, SelfUnsubscribeDuringRaiseFinishesThatRaise) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    b->during = [&] { Unsub(b); };
    Sub(a);
    Sub(b);
    Sub(c);
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "b:OnLevelEnd", "c:OnLevelEnd"}));
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "c:OnLevelEnd"}));
}

TEST_F(HubTest, HandlerSubscribedDuringRaiseWaitsForTheNextRaise) {
    auto* a = Make("a");
    auto* late = Make("late");
    a->during = [&] {
        Sub(late);
        a->during = nullptr;
    };
    Sub(a);
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd"}));
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "late:OnLevelEnd"}));
}

TEST_F(HubTest, HandlersRunInTheOrderTheirComponentsWereActivated) {
    struct Subscriber : Listener {
        using Listener::Listener;
        void Start() override { EventManager::Instance()->ONLevelEnd.Subscribe<&Listener::OnLevelEnd>(this); }
    };
    rt().RegisterScene(1, "Level", [&](Scene&) {
        auto* root = GameObject::Create("root");
        auto* first = GameObject::Create("first", root->transform());
        GameObject::Create("second", root->transform());
        GameObject::Create("inner", first->transform())->AddComponent<Subscriber>(&journal, "inner");
        root->transform()->GetChild(1)->gameObject()->AddComponent<Subscriber>(&journal, "second");
        root->AddComponent<Subscriber>(&journal, "root");
        GameObject::Create("last")->AddComponent<Subscriber>(&journal, "last");
    });
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(Raise(),
              (Lines{"root:OnLevelEnd", "inner:OnLevelEnd", "second:OnLevelEnd", "last:OnLevelEnd"}));
}

TEST_F(HubTest, HandlerOfADestroyedComponentIsSkippedAndKeptUntilReset) {
    auto* a = Make("a");
    auto* gone = Make("gone");
    auto* b = Make("b");
    Sub(a);
    Sub(gone);
    Sub(b);
    Object::Destroy(gone->gameObject());
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "gone:OnLevelEnd", "b:OnLevelEnd"}))
        << "present until frame end";
    Frames(1);
    EXPECT_EQ(Raise(), (Lines{"a:OnLevelEnd", "b:OnLevelEnd"}));
    EXPECT_EQ(hub()->ONLevelEnd.Count(), 3u);

    // A new component at the freed address is another object: the stale entry does not match it.
    for (int i = 0; i < 8; ++i) {
        auto* fresh = Make("fresh");
        Unsub(fresh);
        EXPECT_EQ(hub()->ONLevelEnd.Count(), 3u);
    }
    hub()->NextLevelReset();
    EXPECT_EQ(hub()->ONLevelEnd.Count(), 0u);
}

TEST_F(HubTest, HandlerFailureReachesTheRaiserAndStopsThatRaise) {
    auto* a = Make("a");
    auto* b = Make("b");
    a->during = [] { throw std::runtime_error("boom"); };
    Sub(a);
    Sub(b);
    journal.Clear();
    EXPECT_THROW(hub()->OnONLevelEnd(false), std::runtime_error);
    EXPECT_EQ(journal.lines, (Lines{"a:OnLevelEnd"}));
}

TEST_F(HubTest, ApplicationQuitEmptiesEveryEvent) {
    auto* a = Make("a");
    Sub(a);
    hub()->ONLevelComplete.Subscribe<&Listener::OnLevelComplete>(a);
    Application::Quit();
    for (auto* e : hub()->AllEvents()) EXPECT_EQ(e->Count(), 0u);
    EXPECT_TRUE(Raise().empty());
}

// ---- every event: its raise operation reaches it alone with its payload, and the reset empties it ----

// One payload value as text: distinct values in each raise show a swapped or dropped parameter.
std::string Show(bool v) {
    return v ? "true" : "false";
}
std::string Show(int v) {
    return std::to_string(v);
}
std::string Show(float v) {
    return std::to_string(v);
}
std::string Show(const Vector3& v) {
    return "(" + Show(v.x) + " " + Show(v.y) + " " + Show(v.z) + ")";
}
std::string Show(SlotType v) {
    return "slot " + std::to_string(static_cast<int>(v));
}
std::string Show(ProjectileType v) {
    return "projectile " + std::to_string(static_cast<int>(v));
}
template <class T>
std::string Show(T* v) {
    return "@" + std::to_string(reinterpret_cast<std::uintptr_t>(v));
}
template <class... A>
std::string Payload(const A&... a) {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + Show(a)), ...);
    return out;
}

std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}
template <int I, class... A>
void Record(A... a) {
    Seen().push_back(std::to_string(I) + ": " + Payload(a...));
}
template <int I, class... A>
void Hook(Event<A...>& e) {
    e.template Subscribe<&Record<I, A...>>();
}
// Stand-ins for objects a raise only passes along; never dereferenced.
template <class T>
T* Fake(std::uintptr_t address) {
    return reinterpret_cast<T*>(address);
}

TEST_F(HubTest, EachRaiseOperationReachesItsOwnEventWithItsPayloadAndResetEmptiesAll) {
    EventManager* h = hub();
    Hook<0>(h->ONLevelEnd);
    Hook<1>(h->ONLevelStart);
    Hook<2>(h->ONLevelReload);
    Hook<3>(h->ONLevelComplete);
    Hook<4>(h->ONRevive);
    Hook<5>(h->ONPrivacyPolicyAccepted);
    Hook<6>(h->ONResumeGamePlay);
    Hook<7>(h->ONGarageBlendCompleted);
    Hook<8>(h->ONPlayParticleHere);
    Hook<9>(h->ONSettingsButtonPressed);
    Hook<10>(h->ONSettingsPanelOpened);
    Hook<11>(h->ONReloadButtonPressed);
    Hook<12>(h->OnSetCosts);
    Hook<13>(h->OnSetCurrentCoin);
    Hook<14>(h->ONPlayerMakeAMove);
    Hook<15>(h->ONAddMoves);
    Hook<16>(h->ONRefillMoves);
    Hook<17>(h->ONRanOutOfMoves);
    Hook<18>(h->ONHeartTimerCompleted);
    Hook<19>(h->ONHeartDecrease);
    Hook<20>(h->ONRanOutOfHeart);
    Hook<21>(h->ONHeartsRefilled);
    Hook<22>(h->OnBroadcastPlayer);
    Hook<23>(h->OnPlayerTakeDamage);
    Hook<24>(h->OnSetAttachmentStats);
    Hook<25>(h->OnOutOfLife);
    Hook<26>(h->OnUpgradeAttachment);
    Hook<27>(h->OnSetGas);
    Hook<28>(h->OnSpendGas);
    Hook<29>(h->OnOutOfGas);
    Hook<30>(h->OnCacheZombie);
    Hook<31>(h->OnZombieDeath);
    Hook<32>(h->OnSetTotalZombie);
    Hook<33>(h->OnPlayParticle);
    Hook<34>(h->OnCacheCollectible);
    Hook<35>(h->OnSetPlayerProjector);
    Hook<36>(h->OnSetDestinationProjector);
    Hook<37>(h->OnCloseMoveTutorial);
    Hook<38>(h->ONRemoteConfigFetchComplete);

    auto* collider = Fake<Collider>(0x1000);
    auto* zombie = Fake<ZombieController>(0x2000);
    auto* collectible = Fake<Collectible>(0x3000);
    auto* playerProjector = Fake<SplineProjector>(0x4000);
    auto* destinationProjector = Fake<SplineProjector>(0x5000);
    struct Case {
        std::function<void()> raise;
        std::string payload;  // what the handler must receive, in order
    };
    const std::vector<Case> cases{
        {[h] { h->OnONLevelEnd(true); }, Payload(true)},
        {[h] { h->OnONLevelStart(); }, ""},
        {[h] { h->OnONLevelReload(); }, ""},
        {[h] { h->OnONLevelComplete(); }, ""},
        {[h] { h->OnONRevive(); }, ""},
        {[h] { h->OnONPrivacyPolicyAccepted(); }, ""},
        {[h] { h->OnONResumeGamePlay(); }, ""},
        {[h] { h->OnONGarageBlendCompleted(); }, ""},
        {[h] {
             h->OnONPlayParticleHere({1, 2, 3});
         },
         Payload(Vector3{1, 2, 3})},
        {[h] { h->OnONSettingsButtonPressed(); }, ""},
        {[h] { h->OnONSettingsPanelOpened(true); }, Payload(true)},
        {[h] { h->OnONReloadButtonPressed(); }, ""},
        {[h] { h->ONOnSetCosts(); }, ""},
        {[h] { h->ONOnSetCurrentCoin(5, true); }, Payload(5, true)},
        {[h] { h->OnONPlayerMakeAMove(); }, ""},
        {[h] { h->OnONAddMoves(3); }, Payload(3)},
        {[h] { h->OnONRefillMoves(); }, ""},
        {[h] { h->OnONRanOutOfMoves(); }, ""},
        {[h] { h->OnONHeartTimerCompleted(); }, ""},
        {[h] { h->OnONHeartDecrease(); }, ""},
        {[h] { h->OnONRanOutOfHeart(); }, ""},
        {[h] { h->OnONHeartsRefilled(); }, ""},
        {[h] { h->ONOnBroadcastPlayer(h->transform()); }, Payload(h->transform())},
        {[h] { h->ONOnPlayerTakeDamage(10); }, Payload(10)},
        {[h] { h->ONOnSetAttachmentStats(1, 2); }, Payload(1, 2)},  // health, shield
        {[h] { h->ONOnOutOfLife(); }, ""},
        {[h] { h->ONOnUpgradeAttachment(SlotType::Top); }, Payload(SlotType::Top)},
        {[h] { h->ONOnSetGas(1.0f); }, Payload(1.0f)},
        {[h] { h->ONOnSpendGas(0.5f); }, Payload(0.5f)},
        {[h] { h->ONOnOutOfGas(); }, ""},
        {[=] { h->ONOnCacheZombie(collider, zombie); }, Payload(collider, zombie)},
        {[h] { h->ONOnZombieDeath(); }, ""},
        {[h] { h->ONOnSetTotalZombie(4); }, Payload(4)},
        {[h] {
             h->ONOnPlayParticle(ProjectileType::Laser, {4, 5, 6});
         },
         Payload(ProjectileType::Laser, Vector3{4, 5, 6})},
        {[=] { h->ONOnCacheCollectible(collider, collectible); }, Payload(collider, collectible)},
        {[=] { h->ONOnSetPlayerProjector(playerProjector); }, Payload(playerProjector)},
        {[=] { h->ONOnSetDestinationProjector(destinationProjector); }, Payload(destinationProjector)},
        {[h] { h->ONOnCloseMoveTutorial(); }, ""},
        {[h] { h->OnONRemoteConfigFetchComplete(); }, ""},
    };
    ASSERT_EQ(cases.size(), EventManager::kEventCount);

    auto all = h->AllEvents();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->Count(), 1u) << "event " << i + 1;
        if (i > 0) {
            EXPECT_LT(reinterpret_cast<std::uintptr_t>(all[i - 1]), reinterpret_cast<std::uintptr_t>(all[i]))
                << "declaration order at event " << i + 1;
        }
    }
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        Seen().clear();
        cases[i].raise();
        EXPECT_EQ(Seen(), std::vector<std::string>{std::to_string(i) + ": " + cases[i].payload})
            << "raise operation of event " << i + 1;
    }

    h->NextLevelReset();
    Seen().clear();
    for (auto& c : cases) c.raise();
    EXPECT_TRUE(Seen().empty());
    for (auto* e : all) EXPECT_EQ(e->Count(), 0u);
}

// Two parameters of one type: only their values tell them apart, so each must arrive in its place.
TEST_F(HubTest, SameTypedParametersArriveInTheirOwnPlaces) {
    struct Stats {
        std::vector<std::pair<int, int>> seen;
        void OnStats(int health, int shield) { seen.emplace_back(health, shield); }
    } stats;
    hub()->OnSetAttachmentStats.Subscribe<&Stats::OnStats>(&stats);
    hub()->ONOnSetAttachmentStats(70, 30);
    hub()->ONOnSetAttachmentStats(5, 9);
    EXPECT_EQ(stats.seen, (std::vector<std::pair<int, int>>{{70, 30}, {5, 9}}));
    hub()->OnSetAttachmentStats.Unsubscribe<&Stats::OnStats>(&stats);
}

// ---- concurrent changes ----

struct Plain {
    int hits = 0;
    void OnGas(float) { ++hits; }
};

TEST_F(HubTest, ConcurrentSubscribeAndUnsubscribeLoseNoChange) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 300;
    std::vector<Plain> targets(kThreads * kPerThread);
    Event<float>& e = hub()->OnSpendGas;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) e.Subscribe<&Plain::OnGas>(&targets[t * kPerThread + i]);
            for (int i = 0; i < kPerThread; i += 2)
                e.Unsubscribe<&Plain::OnGas>(&targets[t * kPerThread + i]);
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(e.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    hub()->ONOnSpendGas(0.1f);
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i].hits, i % 2 == 0 ? 0 : 1) << i;
}

}  // namespace
