#include "services/AnalyticsInit.h"

#include <gtest/gtest.h>

#include "platform/sdk/GameAnalytics.h"
#include "tests/support/EngineTest.h"

namespace {

class AnalyticsInitTest : public testing_support::EngineTest {};

TEST_F(AnalyticsInitTest, StartsTheGameAnalyticsSdkWhenItsSceneStartsWithoutAsking) {
    auto* init = engine::GameObject::Create("AnalyticsInit")->AddComponent<Managers::AnalyticsInit>();
    EXPECT_FALSE(engine::GameAnalytics::IsInitialized());
    Frames(1);
    EXPECT_EQ(engine::GameAnalytics::RecordedCalls(), std::vector<std::string>{"initialize"});

    // Whatever the user answers where the question is asked, the SDK starts.
    engine::IGameAnalyticsATTListener* listener = init;
    for (auto answer : {&engine::IGameAnalyticsATTListener::GameAnalyticsATTListenerNotDetermined,
                        &engine::IGameAnalyticsATTListener::GameAnalyticsATTListenerRestricted,
                        &engine::IGameAnalyticsATTListener::GameAnalyticsATTListenerDenied,
                        &engine::IGameAnalyticsATTListener::GameAnalyticsATTListenerAuthorized}) {
        engine::GameAnalytics::ResetForTests();
        (listener->*answer)();
        EXPECT_TRUE(engine::GameAnalytics::IsInitialized());
    }
}

}  // namespace
