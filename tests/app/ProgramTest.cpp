// The shipped program run as a user would run it: what it was asked to write and could not is reported
// with one line and a failing status; broken or read-only stores do not stop it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Ran {
    bool ended = false;  // false: still running at the time limit, then killed
    int status = -1;     // exit status when it ended normally
    std::string out, err;
};

struct Invocation {
    std::vector<std::string> args;
    std::string stdoutTo;            // a file; empty: captured
    bool withoutDisplay = false;     // no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER
    bool withoutPrivileges = false;  // root runs it as nobody, so that permissions hold
    std::chrono::seconds limit{60};
};

Invocation With(std::vector<std::string> args, std::string stdoutTo = {}, bool withoutDisplay = false,
                bool withoutPrivileges = false) {
    Invocation i;
    i.args = std::move(args);
    i.stdoutTo = std::move(stdoutTo);
    i.withoutDisplay = withoutDisplay;
    i.withoutPrivileges = withoutPrivileges;
    return i;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "brambleton-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        chmod(dir.c_str(), 0755);
        data = dir / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    Ran Start(const Invocation& r) {
        const fs::path outFile = r.stdoutTo.empty() ? dir / "stdout" : fs::path(r.stdoutTo);
        const fs::path errFile = dir / "stderr";
        pid_t child = fork();
        if (child == 0) {
            int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || in < 0) _exit(120);
            dup2(out, 1), dup2(err, 2), dup2(in, 0);
            if (r.withoutDisplay)
                for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(v);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // Mesa keeps its allocations to the end
            if (r.withoutPrivileges && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                 setresuid(65534, 65534, 65534) != 0))
                _exit(121);
            std::vector<char*> argv{const_cast<char*>(BRAMBLETON_PROGRAM)};
            for (const std::string& a : r.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(BRAMBLETON_PROGRAM, argv.data());
            _exit(122);
        }
        Ran ran;
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + r.limit;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ran.err = ReadAll(errFile);
                return ran;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ran.ended = WIFEXITED(status);
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ran.out = r.stdoutTo.empty() ? ReadAll(outFile) : std::string();
        ran.err = ReadAll(errFile);
        return ran;
    }

    /// The lines of `text` that start with the program's name: its own reports, not the libraries'.
    static std::vector<std::string> Reports(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (line.rfind("brambleton:", 0) == 0) lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }

    /// The vehicle's gas when level 1 starts, from the timeline's first line.
    static std::optional<int> StartingGas(const std::string& out) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("level 1 starts: gas ([0-9]+)"))) return std::nullopt;
        return std::stoi(m[1]);
    }

    fs::path dir, data;
};

TEST_F(ProgramTest, OutputThatCannotBeWrittenEndsWithOneLineAndAFailingStatus) {
    struct Case {
        const char* name;
        Invocation run;
        const char* says;
    };
    const std::string dataDir = data.string();
    const Case cases[] = {
        {"screenshot to a full disk",
         With({"--data-dir", dataDir, "--screenshot", "/dev/full", "--frames", "5"}),
         "cannot write the screenshot /dev/full"},
        {"screenshot into a missing folder",
         With({"--data-dir", dataDir, "--screenshot", (dir / "missing" / "shot.png").string(), "--frames",
               "5"}),
         "cannot write the screenshot"},
        {"timeline to a full disk", With({"--data-dir", dataDir, "--headless", "--frames", "5"}, "/dev/full"),
         "cannot write the standard output"},
        {"summaries to a full disk",
         With({"--data-dir", dataDir, "--headless", "--json", "--frames", "5"}, "/dev/full"),
         "cannot write the standard output"},
        {"window without a display", With({"--data-dir", dataDir, "--window", "--frames", "5"}, "", true),
         "no window: no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ran ran = Start(c.run);
        ASSERT_TRUE(ran.ended) << "still running after its time: " << ran.err;
        EXPECT_EQ(ran.status, 1) << ran.err;
        auto reports = Reports(ran.err);
        ASSERT_EQ(reports.size(), 1u) << ran.err;
        EXPECT_NE(reports[0].find(c.says), std::string::npos) << reports[0];
    }
    // The same screenshot where it can be written is a PNG, and the program succeeds.
    Ran ok =
        Start(With({"--data-dir", dataDir, "--screenshot", (dir / "shot.png").string(), "--frames", "5"}));
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ReadAll(dir / "shot.png").substr(1, 3), "PNG");
}

TEST_F(ProgramTest, AStoreWhoseTypeMayBeNullIsMovedAsideAndThePlayGoesOn) {
    fs::create_directories(data);
    {
        std::ofstream(dir / "make.sql") << "CREATE TABLE entries(key TEXT PRIMARY KEY, type, value);"
                                           "INSERT INTO entries VALUES('StatGas', NULL, 5);";
    }
    ASSERT_EQ(
        std::system(("sqlite3 " + (data / "save.db").string() + " < " + (dir / "make.sql").string()).c_str()),
        0);
    Ran ran = Start(With({"--data-dir", data.string(), "--headless", "--frames", "10"}));
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find("not-a-store"), std::string::npos) << ran.err;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data))
        aside += e.path().filename().string().rfind("save.db.not-a-store-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(ProgramTest, AReadOnlyDataFolderStillPlaysWithTheSavedProgress) {
    // A first run makes the stores; the saved gas level is then set as the sqlite3 tool would.
    Ran first = Start(With({"--data-dir", data.string(), "--headless", "--frames", "5"}));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::optional<int> levelZeroGas = StartingGas(first.out);
    ASSERT_TRUE(levelZeroGas);
    ASSERT_EQ(std::system(("sqlite3 " + (data / "save.db").string() +
                           " \"INSERT INTO entries VALUES('StatGas', 'int', 3)\"")
                              .c_str()),
              0);
    Ran writable = Start(With({"--data-dir", data.string(), "--headless", "--frames", "5"}));
    const std::optional<int> levelThreeGas = StartingGas(writable.out);
    ASSERT_TRUE(levelThreeGas);
    ASSERT_NE(*levelThreeGas, *levelZeroGas);

    if (geteuid() == 0) {
        // Root ignores permissions; its stand-in owns the folder, so that its mode means what it says.
        for (const auto& e : fs::recursive_directory_iterator(data))
            ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
    }
    chmod(data.c_str(), 0555);
    const auto before = ReadAll(data / "save.db");
    Ran readOnly = Start(With({"--data-dir", data.string(), "--headless", "--frames", "5"}, "", false, true));
    EXPECT_EQ(readOnly.status, 0) << readOnly.err;
    EXPECT_EQ(StartingGas(readOnly.out), levelThreeGas) << readOnly.out;
    EXPECT_NE(readOnly.err.find("progress in this run will not be saved"), std::string::npos) << readOnly.err;
    EXPECT_EQ(ReadAll(data / "save.db"), before);
}

TEST_F(ProgramTest, FailuresAreSaidOnceOnStandardErrorThoughTheLogIsOff) {
    fs::create_directories(data / "analytics.jsonl");  // a folder: the analytics cannot be written
    const fs::path published = dir / "published.json";
    { std::ofstream(published) << R"({"CostMultiplier": 50})"; }
    Ran ran = Start(With({"--data-dir", data.string(), "--headless", "--remote-config", published.string(),
                          "--runs", "2", "--frames", "200", "--seed", "1"}));
    ASSERT_TRUE(ran.ended) << ran.err;
    EXPECT_EQ(ran.status, 0) << ran.err;
    auto count = [&](const std::string& text) {
        int n = 0;
        for (std::size_t at = ran.err.find(text); at != std::string::npos; at = ran.err.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Remote value 50 of \"CostMultiplier\" refused"), 1) << ran.err;
    EXPECT_EQ(count("Analytics are not being written"), 1) << ran.err;
    // Headless has every sound the window has, unheard: nothing is missing to warn about.
    EXPECT_EQ(count("has no source or clip"), 0) << ran.err;
    EXPECT_EQ(count("Marlow Initialized"), 0) << "ordinary lines stay silent: " << ran.err;
}

TEST_F(ProgramTest, AScreenshotSceneOutsideTheBuildIsRefused) {
    Ran ran = Start(With({"--data-dir", data.string(), "--screenshot", (dir / "shot.png").string(),
                          "--screenshot-scene", "9"}));
    ASSERT_TRUE(ran.ended) << ran.err;
    EXPECT_EQ(ran.status, 2) << ran.err;
    auto reports = Reports(ran.err);
    ASSERT_EQ(reports.size(), 1u) << ran.err;
    EXPECT_NE(reports[0].find("--screenshot-scene"), std::string::npos) << reports[0];
    EXPECT_TRUE(ran.out.empty()) << ran.out;
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST_F(ProgramTest, ASeededScreenshotIsTheSamePictureEveryTime) {
    // The run's smoke and dust are in view by then: their scatter must not come from memory addresses.
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = dir / ("data" + std::to_string(i)),
                       shot = dir / ("shot" + std::to_string(i) + ".png");
        Ran ran = Start(With({"--data-dir", folder.string(), "--seed", "1", "--screenshot", shot.string(),
                              "--frames", "240"}));
        ASSERT_EQ(ran.status, 0) << ran.err;
        pictures[i] = ReadAll(shot);
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs of one seed drew different pictures";
}

}  // namespace
