/*
 * Checks how a manager type finds, creates and keeps its one registered instance across lookups,
 * scene loads and destruction. A lookup returns the registered manager, else an active one already
 * in a scene, else a new object named after the type. Copies that arrive with a later scene are
 * destroyed together with their object. Loads and destruction take effect as frames run, so the
 * tests step a frame before they look at the result.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Singleton.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Counts its own creation work, which runs once even on a copy that is about to be destroyed.
class PricedManager : public Singleton<PricedManager> {
public:
    // Shared by all instances and kept between tests, so a test that reads it has to set it to
    // zero first.
    inline static int creationWork = 0;
    int prices = 0;  // scene data on a copy, computed state on the registered one

protected:
    void Awake() override {
        // The base call returns normally on a surplus copy too, so the line after it still runs
        // there.
        Singleton::Awake();
        ++creationWork;
    }
};

class OtherManager : public Singleton<OtherManager> {};

// Sits beside a manager copy to show whether the whole object is destroyed or just the manager
// component.
struct Passenger : Component {};

using SingletonTest = EngineTest;

TEST_F(SingletonTest, FirstLookupCreatesObjectNamedAfterTypeThatSurvivesLoads) {
    // Asking whether the manager exists must not create it, so this comes before the first lookup.
    EXPECT_FALSE(PricedManager::IsInitialized());
    PricedManager* first = PricedManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PricedManager::IsInitialized());
    EXPECT_EQ(first->gameObject()->name(), "PricedManager");
    EXPECT_EQ(PricedManager::Instance(), first);

    // A Ref reads false once its object is destroyed, which a raw pointer cannot show.
    Ref<PricedManager> ref(first);
    rt().RegisterScene(1, "Level", [](Scene&) { GameObject::Create("ground"); });
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(first->gameObject()->scene()->isPersistent());
    EXPECT_EQ(PricedManager::Instance(), first);
}

TEST_F(SingletonTest, KindsRegisterApart) {
    PricedManager* priced = PricedManager::Instance();
    EXPECT_FALSE(OtherManager::IsInitialized());
    OtherManager* other = OtherManager::Instance();
    EXPECT_NE(static_cast<Component*>(priced), static_cast<Component*>(other));
    EXPECT_EQ(other->gameObject()->name(), "OtherManager");
    EXPECT_EQ(PricedManager::Instance(), priced);
    EXPECT_EQ(Managers::EventManager::Instance()->gameObject()->name(), "EventManager") << "short type name";
}

TEST_F(SingletonTest, SceneCopyRunsItsCreationWorkOnceAndIsGoneAfterTheFrame) {
    PricedManager* first = PricedManager::Instance();
    first->prices = 7;
    // Set to zero after the first manager has been created, so that the 1 expected below belongs
    // to the copy alone.
    PricedManager::creationWork = 0;

    Ref<PricedManager> copy;
    Ref<Passenger> passenger;
    // The builder runs during the load and writes to these locals by reference, so the load has to
    // finish before the test returns.
    rt().RegisterScene(1, "Level", [&](Scene&) {
        auto* go = GameObject::Create("PricedManager");
        copy = go->AddComponent<PricedManager>();
        // Differs from the registered manager's 7, so the check at the end would show a copy that
        // had overwritten it.
        copy->prices = 99;
        passenger = go->AddComponent<Passenger>();
    });
    SceneManager::LoadScene(1);
    Frames(1);

    EXPECT_EQ(PricedManager::creationWork, 1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(passenger) << "the copy's whole object goes";
    EXPECT_EQ(PricedManager::Instance(), first);
    EXPECT_EQ(first->prices, 7);
    EXPECT_TRUE(PricedManager::IsInitialized());
}

// Looks the hub up from its Awake, before the scene's own hub object (later in the hierarchy) has
// run its Awake.
struct EarlySubscriber : Component {
    Managers::EventManager* seen = nullptr;
    int calls = 0;
    void Awake() override {
        seen = Managers::EventManager::Instance();
        // Never unsubscribed, so the entry stays in the hub's list after this component is
        // destroyed.
        seen->ONLevelStart.Subscribe<&EarlySubscriber::OnLevelStart>(this);
    }
    void OnLevelStart() { ++calls; }
};

struct KeepAlive : Component {
    int calls = 0;
    void OnLevelStart() { ++calls; }
};

TEST_F(SingletonTest, LookupDuringLoadFindsTheScenesObjectBeforeItsAwake) {
    using Managers::EventManager;
    EarlySubscriber* early = nullptr;
    EventManager* sceneHub = nullptr;
    rt().RegisterScene(1, "Loading", [&](Scene&) {
        // Created before the hub so that its Awake comes first. In the other order the hub would
        // already be registered and the lookup would prove nothing.
        early = GameObject::Create("early")->AddComponent<EarlySubscriber>();
        sceneHub = GameObject::Create("EventManager")->AddComponent<EventManager>();
    });
    rt().RegisterScene(2, "Level", [](Scene&) { GameObject::Create("ground"); });
    SceneManager::LoadScene(1);
    Frames(1);

    EXPECT_EQ(early->seen, sceneHub);
    EXPECT_EQ(EventManager::Instance(), sceneHub);
    EXPECT_TRUE(sceneHub->gameObject()->scene()->isPersistent()) << "it kept itself in its own Awake";

    EventManager::Instance()->OnONLevelStart();
    EXPECT_EQ(early->calls, 1);

    // The subscription made on the scene's hub stays in its list across the load (no reset).
    Ref<EventManager> hub(sceneHub);
    // This load destroys the first scene's subscriber while the hub lives on, so `early` must not
    // be read from here on.
    SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_TRUE(hub);
    EXPECT_EQ(EventManager::Instance(), sceneHub);
    // The one entry still counted is the destroyed subscriber's: a raise skips it but does not
    // need it removed.
    EXPECT_EQ(sceneHub->ONLevelStart.Count(), 1u);
    auto* keeper = GameObject::Create("keeper")->AddComponent<KeepAlive>();
    sceneHub->ONLevelStart.Subscribe<&KeepAlive::OnLevelStart>(keeper);
    sceneHub->OnONLevelStart();  // the destroyed subscriber is skipped, the live one runs
    EXPECT_EQ(keeper->calls, 1);
}

TEST_F(SingletonTest, DestroyedManagerReadsAbsentAndNextLookupMakesAnother) {
    PricedManager* first = PricedManager::Instance();
    Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_FALSE(PricedManager::IsInitialized());

    // An active copy in a loaded scene is preferred over a new object.
    auto* placed = GameObject::Create("placed")->AddComponent<PricedManager>();
    // The object is called "placed" and not after the type, and the lookup returns that very
    // component, so nothing new was made.
    EXPECT_EQ(PricedManager::Instance(), placed);

    Object::Destroy(placed->gameObject());
    Frames(1);
    PricedManager* fresh = PricedManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "PricedManager");
    EXPECT_TRUE(PricedManager::IsInitialized());
}

TEST_F(SingletonTest, InactiveObjectsAreNotFound) {
    auto* go = GameObject::Create("hidden");
    // Deactivated before the manager is added, so the manager is never on an active object and the
    // lookup has to make its own.
    go->SetActive(false);
    auto* hidden = go->AddComponent<PricedManager>();
    PricedManager* found = PricedManager::Instance();
    EXPECT_NE(found, hidden);
    EXPECT_EQ(found->gameObject()->name(), "PricedManager");
}

}  // namespace
