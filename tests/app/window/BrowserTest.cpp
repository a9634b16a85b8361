#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/GameWindow.h"
#include "tests/support/TempDir.h"

namespace {

TEST(BrowserTest, TheHandOffIsThereOnlyWhenThePathHoldsAProgramToRun) {
    testing_support::TempDir root("browser");
    const std::filesystem::path runnable = root.path() / "runnable", plain = root.path() / "plain",
                                folder = root.path() / "folder";
    for (const auto& dir : {runnable, plain, folder / "xdg-open"}) std::filesystem::create_directories(dir);
    std::ofstream(runnable / "xdg-open") << "#!/bin/sh\n";
    std::ofstream(plain / "xdg-open") << "#!/bin/sh\n";
    ASSERT_EQ(chmod((runnable / "xdg-open").c_str(), 0755), 0);
    ASSERT_EQ(chmod((plain / "xdg-open").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool found;
    };
    const std::vector<Case> cases{
        {runnable.string(), true},
        {plain.string() + ":" + folder.string() + "::" + runnable.string(), true},
        {plain.string(), false},   // not executable
        {folder.string(), false},  // a folder of that name
        {"", false},
        {(root.path() / "missing").string(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(window::OnSearchPath("xdg-open", c.path), c.found) << c.path;
}

}  // namespace
