#include "ui/VersionCatcher.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace {

using VersionCatcherTest = testing_support::EngineTest;

TEST_F(VersionCatcherTest, ShowsTheProjectVersionAfterVDot) {
    auto* go = engine::GameObject::Create("Version");
    auto* label = go->AddComponent<engine::Text>();
    go->AddComponent<VersionCatcher>();
    Frames(1);
    // The build passes the top-level project's version to this test as well.
    EXPECT_STREQ(engine::Application::version(), BRAMBLETON_PROJECT_VERSION);
    EXPECT_EQ(label->text, "v." BRAMBLETON_PROJECT_VERSION);
}

}  // namespace
