// A raise walks neighbouring handlers of one operation together: mixed operations, free functions and
// plain objects still run in subscription order, and a gone component inside a run is skipped alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Managers::Event;
using Managers::EventManager;
using testing_support::EngineTest;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct Sink : Component {
    explicit Sink(std::string n) : name(std::move(n)) {}
    std::string name;
    void Take(int a, int b) {
        Calls().push_back(name + ".Take(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    void Other(int a, int) { Calls().push_back(name + ".Other(" + std::to_string(a) + ")"); }
};
struct Plain {
    std::string name;
    void Take(int a, int b) {
        Calls().push_back(name + ".Take(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
};
void Free(int a, int b) {
    Calls().push_back("Free(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

class EventRunTest : public EngineTest {
protected:
    Sink* Make(const std::string& n) { return GameObject::Create(n)->AddComponent<Sink>(n); }
    // A hub event of two same-typed parameters, so that a swap shows.
    Event<int, int>& event() { return EventManager::Instance()->OnSetAttachmentStats; }
    std::vector<std::string> Raise(int a, int b) {
        Calls().clear();
        EventManager::Instance()->ONOnSetAttachmentStats(a, b);
        return Calls();
    }
};

using Lines = std::vector<std::string>;

TEST_F(EventRunTest, MixedHandlersRunInSubscriptionOrderWithTheirOwnArguments) {
    Event<int, int>& e = event();
    auto* a = Make("a");
    auto* b = Make("b");
    Plain p{"p"};
    e.Subscribe<&Sink::Take>(a);
    e.Subscribe<&Sink::Take>(b);
    e.Subscribe<&Sink::Other>(a);
    e.Subscribe<&Free>();
    e.Subscribe<&Free>();
    e.Subscribe<&Plain::Take>(&p);
    e.Subscribe<&Sink::Take>(a);
    EXPECT_EQ(Raise(1, 2), (Lines{"a.Take(1,2)", "b.Take(1,2)", "a.Other(1)", "Free(1,2)", "Free(1,2)",
                                  "p.Take(1,2)", "a.Take(1,2)"}));
    // Taking one out of the middle of a run leaves its neighbours joined and in order.
    e.Unsubscribe<&Free>();
    e.Unsubscribe<&Sink::Other>(a);
    EXPECT_EQ(Raise(3, 4), (Lines{"a.Take(3,4)", "b.Take(3,4)", "Free(3,4)", "p.Take(3,4)", "a.Take(3,4)"}));
}

TEST_F(EventRunTest, AGoneComponentIsSkippedInsideARunAndOnItsOwn) {
    Event<int, int>& e = event();
    auto* a = Make("a");
    auto* gone = Make("gone");
    auto* b = Make("b");
    e.Subscribe<&Sink::Take>(a);
    e.Subscribe<&Sink::Take>(gone);
    e.Subscribe<&Sink::Take>(b);
    e.Subscribe<&Sink::Other>(gone);  // a run of one
    e.Subscribe<&Sink::Take>(a);
    Object::Destroy(gone->gameObject());
    Frames(1);
    EXPECT_EQ(Raise(5, 6), (Lines{"a.Take(5,6)", "b.Take(5,6)", "a.Take(5,6)"}));
    EXPECT_EQ(e.Count(), 5u);
}

TEST_F(EventRunTest, AHandlerBuiltWithoutARunIsCalledThroughItsDelegate) {
    Event<int, int>& e = event();
    auto* a = Make("a");
    auto* gone = Make("gone");
    using H = Event<int, int>::HandlerType;
    for (Sink* s : {a, gone}) {
        H h = H::Of<&Sink::Take>(s);
        h.run = nullptr;
        e.Subscribe(h);
    }
    e.Subscribe<&Sink::Take>(a);
    Object::Destroy(gone->gameObject());
    Frames(1);
    EXPECT_EQ(Raise(7, 8), (Lines{"a.Take(7,8)", "a.Take(7,8)"}));
}

}  // namespace
