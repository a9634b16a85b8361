#include "platform/sdk/SocialSdk.h"

#include <gtest/gtest.h>

#include "SdkFixture.h"

using engine::SocialSdk;

namespace {

class SocialSdkTest : public sdk_test::SdkTest {};

TEST_F(SocialSdkTest, InitialisationCompletesAtTheNextFrameWhetherItWorkedOrNot) {
    struct Case {
        bool fail;
        bool initialised;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.fail ? "failing" : "working");
        engine::Runtime::Reset();
        if (c.fail) SocialSdk::FailNextInitForTests();
        int completed = 0;
        SocialSdk::Init([&] { ++completed; });
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(SocialSdk::IsInitialized(), c.initialised);
        EXPECT_FALSE(SocialSdk::AdvertiserTrackingEnabled());
    }
    // The failure was for one attempt only.
    SocialSdk::Init({});
    Frames(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

}  // namespace
