#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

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

TEST_F(OpenUrlTest, OfLocalFilesOnlyAPageThatIsThereReachesTheBrowser) {
    Application::SetUrlOpener([this](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    testing_support::TempDir dir("open-url");
    std::filesystem::create_directories(dir.path() / "a b");
    std::ofstream(dir.path() / "a b" / "policy.html") << "<html>";
    std::ofstream(dir.path() / "notes.txt") << "text";
    const std::string base = "file://" + dir.path().string();
    struct Case {
        std::string url;
        bool passed;
    };
    const std::vector<Case> cases{
        {base + "/a%20b/policy.html", true},
        {base + "/a%20b/../a%20b/policy.html", true},
        {base + "/a b/policy.html", false},        // unencoded space
        {base + "/a%20b/missing.html", false},     // not there
        {base + "/notes.txt", false},              // not a page
        {base + "/a%20b", false},                  // a folder
        {base + "/a%20b/policy.html?x=1", false},  // no query
        {base + "/a%20b/policy.html#top", false},  // no fragment
        {base + "/a%2/policy.html", false},        // a broken escape
        {base + "/a%00b/policy.html", false},      // no NUL
        {"file://localhost" + dir.path().string() + "/a%20b/policy.html", false},
        {"file:" + dir.path().string() + "/a%20b/policy.html", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        Application::OpenURL(c.url);
        EXPECT_EQ(opened.size(), c.passed ? 1u : 0u) << c.url;
    }
}

}  // namespace
