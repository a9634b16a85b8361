#include "platform/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "platform/tasks/Dispatcher.h"

using engine::PublisherSdk;

namespace {

class PublisherSdkTest : public sdk_test::SdkTest {};

TEST_F(PublisherSdkTest, ReadyArrivesOnceOnTheMainThreadAfterTheStartingFrame) {
    int heard = 0;
    bool onMain = false;
    PublisherSdk::AddReadyListener([&] {
        ++heard;
        onMain = engine::MainThreadDispatcher::IsMainThread();
    });
    PublisherSdk::Initialize();
    EXPECT_EQ(heard, 0) << "never inside the call that starts it";
    EXPECT_FALSE(PublisherSdk::IsInitialized());
    Frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(PublisherSdk::IsInitialized());

    PublisherSdk::Initialize();
    Frames(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(engine::AnalyticsLog::Calls("publisher").size(), 1u) << "one initialisation";

    // Nobody who comes late waits for ever.
    int late = 0;
    PublisherSdk::AddReadyListener([&] { ++late; });
    EXPECT_EQ(late, 0);
    Frames(1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(heard, 1);
}

TEST_F(PublisherSdkTest, ANoticeRunsItsCompletionAtTheNextFrame) {
    int done = 0;
    PublisherSdk::LevelCompleted(engine::PublisherLevelType::Regular, 2, [&] { ++done; });
    PublisherSdk::LevelStarted(engine::PublisherLevelType::Regular, 2);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    const auto calls = engine::AnalyticsLog::Calls("publisher");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "level_completed");
    EXPECT_EQ(calls[1].name, "level_started");
    EXPECT_EQ(nlohmann::json::parse(calls[1].parameters).at("level"), 2);
}

}  // namespace
