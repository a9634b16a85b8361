// The layer check over small trees of its own: a README with a layer table, a few sources and CMake lists.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Three rows: top/; left/ and right/, peers with one edge; low/. Then the folders beside them.
constexpr const char* kReadme = R"(# A tree

## Layout

Each layer may use the layers below it.

| layer | holds | peer edges |
|---|---|---|
| `top/` | the program | |
| `left/`, `right/` | two peers | `left/` → `right/` |
| `low/` | the base | |

Beside the layers:

| folder | holds |
|---|---|
| `tests/` | the tests |

## Data

| `nothing/` | not a layer: another section |
)";

struct Ran {
    int status = -1;
    std::string out;
};

class CheckLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("README.md", kReadme);
        for (const char* dir : {"top", "left", "right", "low", "tests"}) {
            fs::create_directories(root() / dir);
            Write(std::string(dir) + "/CMakeLists.txt", "");
        }
        Write("low/Base.h", "#pragma once\n");
    }

    const fs::path& root() const { return dir_.path(); }

    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = root() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    Ran Check() {
        Ran r;
        const std::string command =
            std::string("bash '") + BRAMBLETON_CHECK_LAYERS + "' '" + root().string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot run " << command;
            return r;
        }
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        const int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    }

private:
    testing_support::TempDir dir_{"brambleton-layers"};
};

TEST_F(CheckLayersTest, ATreeWithinItsTablePasses) {
    const Ran r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

struct Source {
    const char* name;
    const char* file;
    const char* text;
    const char* report;  // the start of a line expected in the output; nullptr: the tree passes
};
void PrintTo(const Source& c, std::ostream* os) {
    *os << c.name;
}

class IncludeCase : public CheckLayersTest, public ::testing::WithParamInterface<Source> {};

TEST_P(IncludeCase, IsReportedOnlyWhenTheTableRefusesIt) {
    const Source& c = GetParam();
    Write(c.file, c.text);
    const Ran r = Check();
    if (!c.report) {
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        return;
    }
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
}

const Source kSources[] = {
    {"Downwards", "top/App.cpp", "#include \"low/Base.h\"\n#include \"right/R.h\"\n", nullptr},
    {"WithinItsFolder", "low/Base.cpp", "#include \"low/Base.h\"\n", nullptr},
    {"AlongAPeerEdge", "left/L.cpp", "#include \"right/R.h\"\n", nullptr},
    {"SystemHeader", "low/Base.cpp", "#include <vector>\n#include <sys/stat.h>\n", nullptr},
    {"CommentedOut", "low/Base.cpp", "// #include \"top/App.h\"\n", nullptr},
    {"DetailFromItsOwnFolder", "low/mod/Part.cpp", "#include \"low/mod/detail/Inner.h\"\n", nullptr},
    {"DetailFromASubfolderOfItsOwner", "low/mod/sub/Part.cpp", "#include \"low/mod/detail/Inner.h\"\n",
     nullptr},
    {"Upwards", "low/Base.cpp", "#include <vector>\n\n#include \"top/App.h\"\n",
     "low/Base.cpp:3: low/ -> top/ is not in the layer table (#include \"top/App.h\")"},
    {"UpwardsInAngleBrackets", "low/Base.cpp", "#include <left/L.h>\n",
     "low/Base.cpp:1: low/ -> left/ is not in the layer table (#include <left/L.h>)"},
    {"AgainstThePeerEdge", "right/R.cpp", "#include \"left/L.h\"\n",
     "right/R.cpp:1: right/ -> left/ is not in the layer table (#include \"left/L.h\")"},
    {"IndentedDirective", "right/R.cpp", "#if X\n  #  include \"top/App.h\"\n#endif\n",
     "right/R.cpp:2: right/ -> top/ is not in the layer table (#include \"top/App.h\")"},
    {"FromANestedFolder", "low/deep/er/Part.h", "#include \"left/L.h\"\n",
     "low/deep/er/Part.h:1: low/ -> left/ is not in the layer table (#include \"left/L.h\")"},
    {"NotFromTheRoot", "top/App.cpp", "#include \"Local.h\"\n",
     "top/App.cpp:1: #include \"Local.h\" names no layer folder"},
    {"IntoAFolderBesideTheLayers", "top/App.cpp", "#include \"tests/Fake.h\"\n",
     "top/App.cpp:1: #include \"tests/Fake.h\" names no layer folder"},
    {"DetailFromAnotherFolder", "low/other/Part.cpp", "#include \"low/mod/detail/Inner.h\"\n",
     "low/other/Part.cpp:1: #include \"low/mod/detail/Inner.h\" reaches into low/mod/detail/ from outside "
     "low/mod/"},
    {"AFolderInNoTable", "stray/CMakeLists.txt", "",
     "stray/: has a CMakeLists.txt but is in no row of README.md's Layout tables"},
};

INSTANTIATE_TEST_SUITE_P(Sources, IncludeCase, ::testing::ValuesIn(kSources),
                         [](const auto& param) { return std::string(param.param.name); });

// The CMake lists that define the libraries the link cases use.
class LinkTest : public CheckLayersTest {
protected:
    void SetUp() override {
        CheckLayersTest::SetUp();
        Write("top/CMakeLists.txt", "add_library(top_lib STATIC App.cpp)\n");
        Write("left/CMakeLists.txt", "brambleton_library(left_lib DEPS right_lib low_lib)\n");
        Write("right/CMakeLists.txt", "brambleton_library(right_lib DEPS low_lib)\n");
    }
};

TEST_F(LinkTest, LinksDownwardsAndAlongPeerEdgesPass) {
    Write("top/CMakeLists.txt",
          "add_library(top_lib STATIC App.cpp)\ntarget_link_libraries(top_lib left_lib)\n");
    const Ran r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(LinkTest, ALinkAgainstThePeerEdgeIsReported) {
    Write("right/CMakeLists.txt", "brambleton_library(right_lib DEPS left_lib low_lib)\n");
    const Ran r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find("right/CMakeLists.txt:1: right/ -> left/ is not in the layer table (links left_lib)"),
        std::string::npos)
        << r.out;
}

TEST_F(LinkTest, ALinkUpwardsIsReported) {
    Write("low/CMakeLists.txt",
          "# top_lib named in a comment only\nadd_library(low_lib STATIC Base.cpp)\n"
          "target_link_libraries(low_lib\n  PRIVATE top_lib)\n");
    const Ran r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("low/CMakeLists.txt:4: low/ -> top/ is not in the layer table (links top_lib)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("low/CMakeLists.txt:1:"), std::string::npos) << r.out;
}

struct Table {
    const char* name;
    const char* readme;
    const char* report;
};
void PrintTo(const Table& c, std::ostream* os) {
    *os << c.name;
}

class TableCase : public CheckLayersTest, public ::testing::WithParamInterface<Table> {};

TEST_P(TableCase, ATableTheCheckCannotUseFailsIt) {
    Write("README.md", GetParam().readme);
    const Ran r = Check();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(GetParam().report), std::string::npos) << r.out;
}

constexpr const char* kNoLayout = R"(# A tree

| `top/` | x |
)";
constexpr const char* kNested = R"(## Layout

| layer | holds |
|---|---|
| `top/sub/` | x |
)";
constexpr const char* kGone = R"(## Layout

| layer | holds |
|---|---|
| `top/` | x |
| `gone/` | x |
| `left/`, `right/` | x |
| `low/` | x |

| folder | holds |
|---|---|
| `tests/` | x |
)";
constexpr const char* kAcrossRows = R"(## Layout

| layer | holds | peer edges |
|---|---|---|
| `top/` | x | |
| `left/`, `right/` | x | |
| `low/` | x | `low/` → `top/` |
)";

const Table kTables[] = {
    {"NoLayoutSection", kNoLayout, "README.md has no layer table"},
    {"NotATopLevelFolder", kNested, "`top/sub/` in the Layout table is not a top-level folder"},
    {"AMissingFolder", kGone, "the layer table names gone/, which is not a folder here"},
    {"APeerEdgeAcrossRows", kAcrossRows, "the peer edge low/ → top/ joins folders of different rows"},
};

INSTANTIATE_TEST_SUITE_P(Tables, TableCase, ::testing::ValuesIn(kTables),
                         [](const auto& param) { return std::string(param.param.name); });

// Peers without an edge in the table do not use each other.
TEST_F(CheckLayersTest, PeersWithoutAnEdgeDoNotUseEachOther) {
    Write("README.md", R"(## Layout

| layer | holds | peer edges |
|---|---|---|
| `top/` | x | |
| `left/`, `right/` | x | |
| `low/` | x | |

| folder | holds |
|---|---|
| `tests/` | x |
)");
    Write("left/L.cpp", "#include \"right/R.h\"\n");
    const Ran r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("left/L.cpp:1: left/ -> right/ is not in the layer table"), std::string::npos)
        << r.out;
}

}  // namespace
