#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void TearDown() override { Application::SetUrlOpener({}); }
    testing_support::LogCapture log;
    std::vector<std::string> opened;
};

TEST_F(OpenUrlTest, OnlyWebAddressesReachTheBrowser) {
    Application::SetUrlOpener([this](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool passed;
    };
    for (Case c : {Case{"https://brambleton.example/index.php/privacy-policy", true},
                   Case{"http://host.example/a?b=c", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"https:///path", false},
                   Case{"https://host.example/a b", false}, Case{"https://host.example/\"; rm -rf ~", false},
                   Case{"ftp://host.example/", false}}) {
        opened.clear();
        Application::OpenURL(c.url);
        EXPECT_EQ(opened.size(), c.passed ? 1u : 0u) << c.url;
    }
}

TEST_F(OpenUrlTest, WithoutABrowserTheAddressIsLoggedAndAFailedHandOffSaysSo) {
    Application::OpenURL("https://brambleton.example/");
    Application::SetUrlOpener([](std::string_view) { return false; });
    Application::OpenURL("https://brambleton.example/");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "OpenURL https://brambleton.example/",
                               "OpenURL: the browser could not be started for https://brambleton.example/"}));
}

}  // namespace
