#include "app/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct Parsed {
    app::ParseResult result;
    std::string out, err;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brambleton");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed p;
    p.result = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

app::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(OptionsTest, DefaultsWithNoArguments) {
    Parsed p = Parse({});
    EXPECT_FALSE(p.result.exit);
    EXPECT_EQ(p.result.options.frames, app::Options::kDefaultFrames);
    EXPECT_EQ(p.result.options.runs, 1);
    EXPECT_FALSE(p.result.options.json);
    EXPECT_EQ(p.result.options.display, app::Display::Auto);
    EXPECT_FALSE(p.result.options.autopilot);
    EXPECT_TRUE(p.result.options.screenshot.empty());
    EXPECT_FALSE(p.result.options.seed.has_value());
    EXPECT_TRUE(p.result.options.dataDir.empty());
    EXPECT_TRUE(p.err.empty());
}

TEST(OptionsTest, RunsJsonAndTheDisplayOptions) {
    struct Case {
        std::vector<std::string> args;
        int runs;
        bool json;
        app::Display display;
        bool autopilot;
        std::string screenshot;
    };
    const std::vector<Case> cases{
        {{"--runs", "3", "--json"}, 3, true, app::Display::Auto, false, ""},
        {{"--headless", "--runs=2"}, 2, false, app::Display::Headless, false, ""},
        {{"--window", "--autopilot", "--screenshot", "/tmp/shot.png"},
         1,
         false,
         app::Display::Window,
         true,
         "/tmp/shot.png"},
        {{"--screenshot=a.png"}, 1, false, app::Display::Auto, false, "a.png"},
    };
    for (const auto& c : cases) {
        Parsed p = Parse(c.args);
        ASSERT_FALSE(p.result.exit) << c.args[0] << ": " << p.err;
        EXPECT_EQ(p.result.options.runs, c.runs) << c.args[0];
        EXPECT_EQ(p.result.options.json, c.json) << c.args[0];
        EXPECT_EQ(p.result.options.display, c.display) << c.args[0];
        EXPECT_EQ(p.result.options.autopilot, c.autopilot) << c.args[0];
        EXPECT_EQ(p.result.options.screenshot, c.screenshot) << c.args[0];
    }
}

TEST(OptionsTest, AcceptsEveryOptionInBothSpellings) {
    Parsed p = Parse({"--frames", "120", "--seed=18446744073709551615", "--data-dir", "/tmp/b",
                      "--remote-config", "/tmp/rc.json"});
    ASSERT_FALSE(p.result.exit) << p.err;
    EXPECT_EQ(p.result.options.frames, 120);
    ASSERT_TRUE(p.result.options.seed.has_value());
    EXPECT_EQ(*p.result.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.result.options.dataDir, "/tmp/b");
    EXPECT_EQ(p.result.options.remoteConfig, "/tmp/rc.json");
}

TEST(OptionsTest, HelpListsEveryOptionAndExitsCleanly) {
    for (const char* flag : {"--help", "-h"}) {
        Parsed p = Parse({flag});
        EXPECT_TRUE(p.result.exit);
        EXPECT_EQ(p.result.exitCode, 0);
        for (const char* option : {"--frames", "--runs", "--json", "--window", "--headless", "--autopilot",
                                   "--screenshot", "--seed", "--data-dir", "--remote-config", "--help"})
            EXPECT_NE(p.out.find(option), std::string::npos) << option << " missing from:\n" << p.out;
        EXPECT_TRUE(p.err.empty());
    }
}

TEST(OptionsTest, RefusesBadCommandLinesWithOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},
        {"stray"},
        {"--frames"},
        {"--frames", "abc"},
        {"--frames", "12x"},
        {"--frames", "-5"},
        {"--frames", "0"},
        {"--frames", "0x10"},
        {"--frames", "99999999999"},
        {"--seed", "-1"},
        {"--seed", "1.5"},
        {"--seed", "18446744073709551616"},
        {"--data-dir"},
        {"--data-dir="},
        {"--remote-config"},
        {"--frames", "10", "--frames", "20"},
        {"--runs", "0"},
        {"--runs", "two"},
        {"--runs"},
        {"--json=maybe"},
        {"--window", "--headless"},
        {"--headless", "--window"},
        {"--screenshot"},
        {"--screenshot="},
        {"--headless", "--screenshot", "a.png"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (auto& a : args) shown += a + " ";
        Parsed p = Parse(args);
        EXPECT_TRUE(p.result.exit) << shown;
        EXPECT_EQ(p.result.exitCode, app::kUsageError) << shown;
        ASSERT_FALSE(p.err.empty()) << shown;
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << shown << "gave: " << p.err;
        EXPECT_TRUE(p.out.empty()) << shown;
    }
}

TEST(OptionsTest, HelpSaysRunsGoThroughTheGameLoop) {
    Parsed p = Parse({"--help"});
    EXPECT_NE(p.out.find("end screens and garage"), std::string::npos) << p.out;
    EXPECT_EQ(p.out.find("reloading"), std::string::npos) << p.out;
}

TEST(OptionsTest, AScreenshotSceneMustBeOneOfTheBuild) {
    struct Case {
        std::vector<std::string> args;
        int sceneCount;
        bool accepted;
    };
    const std::vector<Case> cases{
        {{}, 4, true},
        {{"--screenshot", "a.png"}, 4, true},
        {{"--screenshot", "a.png", "--screenshot-scene", "0"}, 4, true},
        {{"--screenshot", "a.png", "--screenshot-scene", "3"}, 4, true},
        {{"--screenshot", "a.png", "--screenshot-scene", "4"}, 4, false},
        {{"--screenshot", "a.png", "--screenshot-scene", "9"}, 4, false},
        {{"--screenshot", "a.png", "--screenshot-scene", "2147483647"}, 4, false},
        {{"--screenshot", "a.png", "--screenshot-scene", "0"}, 0, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        Parsed p = Parse(c.args);
        ASSERT_FALSE(p.result.exit) << shown << p.err;
        std::ostringstream err;
        EXPECT_EQ(app::CheckAgainstBuild(p.result.options, c.sceneCount, err), c.accepted) << shown;
        if (c.accepted) {
            EXPECT_TRUE(err.str().empty()) << shown << err.str();
        } else {
            EXPECT_EQ(err.str().rfind("brambleton: --screenshot-scene", 0), 0u) << err.str();
            EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
        }
    }
}

TEST(OptionsTest, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/brambleton"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/brambleton"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/brambleton"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/p"}}, "/home/p/.local/share/brambleton"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::DefaultDataDir(Env(c.env)), c.expected);
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("brambleton-options-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataDirTest, CreatesTheDefaultFolderWhenMissing) {
    app::Options options;
    std::ostringstream err;
    ASSERT_TRUE(app::ResolveDataDir(options, Env({{"XDG_DATA_HOME", root.string()}}), err)) << err.str();
    EXPECT_EQ(options.dataDir, (root / "brambleton").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "brambleton"));
}

TEST_F(DataDirTest, KeepsAGivenFolderAndCreatesItsParents) {
    app::Options options;
    options.dataDir = (root / "a" / "b").string();
    std::ostringstream err;
    ASSERT_TRUE(app::ResolveDataDir(options, Env({{"XDG_DATA_HOME", "/nonexistent"}}), err)) << err.str();
    EXPECT_EQ(options.dataDir, (root / "a" / "b").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
}

TEST_F(DataDirTest, RefusesAFolderThatIsAFile) {
    std::filesystem::create_directories(root);
    { std::ofstream(root / "file") << "x"; }
    app::Options options;
    options.dataDir = (root / "file").string();
    std::ostringstream err;
    EXPECT_FALSE(app::ResolveDataDir(options, Env({}), err));
    EXPECT_NE(err.str().find("data folder"), std::string::npos);
}

}  // namespace
